#pragma once

// The game's sounds on its moments. The match's events play the effects of data/sounds (AudioClips.h)
// through the sound-effect group; the music loops play through the music group: "music" from the start,
// faded in, cross-faded to "music_battle" when the final battle starts and back when the next match warms
// up. The settings' audio switch mutes both groups (AudioManager).
//
//   auto* sounds = audioObject->AddComponent<AppSounds>();
//   sounds->Setup(controller, audioManager);      // once, before the first frame: decodes every clip
//
//   validate      the player validates            circle_reach  the death circle confirms a contestant
//   elimination   a contestant is eliminated      flag          a flag is planted
//   pickup        the player catches a pickup     coin          coins are won
//   tap           a tap in the final battle       victory / defeat   the match ends
//
// The radar plays its own beep (Radar::beepSfx); the screens' sounds (click, gacha_hop, gacha_reveal,
// coin_done) are theirs to play by name. Without a sound device every effect still plays silently for its
// length, as the toolkit's audio does headless, so runs behave alike with and without one.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace gr {

class AudioManager;
class AudioSource;
class CoreController;
class SFXInstance;

class AppSounds : public Component {
public:
    static constexpr const char* kSfxGroup = "SFX";      // its volume: the mixer's "SFXVolume"
    static constexpr const char* kMusicGroup = "Music";  // its volume: "MusicVolume"
    static constexpr const char* kMusicClip = "music";
    static constexpr const char* kBattleMusicClip = "music_battle";
    // Every clip played above and the radar's beep, decoded by Setup.
    static constexpr const char* kClips[] = {"validate", "circle_reach", "elimination", "flag",
                                             "pickup",   "coin",         "tap",         "victory",
                                             "defeat",   "beep",         kMusicClip,    kBattleMusicClip};
    static constexpr float kMusicFadeInSeconds = 2.0f;
    static constexpr float kMusicCrossFadeSeconds = 1.0f;

    void Setup(CoreController* core, AudioManager* audio);
    // The effect of that name under this object; nullptr when its clip is missing (an error is logged).
    SFXInstance* Play(std::string_view clip);

    AudioSource* Music() const { return music.Get(); }
    AudioSource* BattleMusic() const { return battleMusic.Get(); }

    void Start() override;

private:
    AudioSource* AddMusic(const char* clip);
    void CrossFadeTo(AudioSource* track, float seconds);

    Ref<AudioManager> audio;
    Ref<AudioSource> music;
    Ref<AudioSource> battleMusic;
    std::vector<Subscription> subscriptions;
};

}  // namespace gr
