/*
 * Keeps the skin's address, not a copy, so the definition must outlive its use.
 */
#include "meta/app/TestSkin.h"

#include "meta/app/AppController.h"

namespace gr {

void TestSkin(AppController* app, const PlayerSkinDef& skin) {
    if (app == nullptr) return;
    app->PlayerSkinController().ForcedValue = &skin;
    app->needRestart = true;
}

}  // namespace gr
