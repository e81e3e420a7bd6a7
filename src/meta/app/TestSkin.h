#pragma once

// Debug action of a skin definition: wear it in a new match at once, whether the player owns it or not.
//
//   TestSkin(app, *metaDef->FindSkin("Sailor"));   // the next frame restarts the match in that skin
//
// The skin is forced (PlayerSkinController().ForcedValue) until ForcedValue is cleared, owned or not.

namespace gr {

class AppController;
struct PlayerSkinDef;

// Nothing happens without an application controller.
void TestSkin(AppController* app, const PlayerSkinDef& skin);
inline void TestSkin(AppController& app, const PlayerSkinDef& skin) {
    TestSkin(&app, skin);
}

}  // namespace gr
