#include "app/AppSounds.h"

#include "actors/battle/TapGameController.h"
#include "match/CoreController.h"
#include "platform/engine/AudioClips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/AudioSource.h"
#include "toolkit/audio/SFX.h"

namespace gr {

void AppSounds::Setup(CoreController* core, AudioManager* manager) {
    audio = Ref<AudioManager>(manager);
    // Every clip is decoded here, before the first frame, rather than on its first play: the two music
    // loops alone take milliseconds, a frame's whole budget.
    for (const char* clip : kClips) AudioClips::Load(clip);
    music = Ref<AudioSource>(AddMusic(kMusicClip));
    battleMusic = Ref<AudioSource>(AddMusic(kBattleMusicClip));
    if (core == nullptr) return;
    auto on = [this](auto& event, const char* clip) {
        subscriptions.push_back(event.Subscribe([this, clip](auto&&...) { Play(clip); }));
    };
    on(core->onPlayerValidatePosition, "validate");
    on(core->onOpponentConfirmed, "circle_reach");
    on(core->onOpponentEliminating, "elimination");
    on(core->onFlagPlanted, "flag");
    on(core->onPickupCaught, "pickup");
    on(core->currenciesController.onWinCurrencies, "coin");
    on(core->onGameWon, "victory");
    on(core->onGameOver, "defeat");
    if (TapGameController* tapGame = core->finalBattleTapGame.Get()) on(tapGame->OnTap, "tap");
    subscriptions.push_back(core->onFinalBattleStart.Subscribe(
        [this] { CrossFadeTo(battleMusic.Get(), kMusicCrossFadeSeconds); }));
    subscriptions.push_back(
        core->onWarmup.Subscribe([this] { CrossFadeTo(music.Get(), kMusicCrossFadeSeconds); }));
}

SFXInstance* AppSounds::Play(std::string_view clip) {
    SFX effect;
    effect.clip = AudioClips::Load(clip);
    effect.group = kSfxGroup;
    return effect.Play(transform());
}

AudioSource* AppSounds::AddMusic(const char* clipName) {
    AudioClipPtr clip = AudioClips::Load(clipName);
    if (!clip) return nullptr;
    GameObject* object = gameObject()->scene()->CreateObject(clipName, transform());
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->loop = true;
    source->spatialBlend = 0.0f;
    source->outputAudioMixerGroup = kMusicGroup;
    return source;
}

// A track already playing as the music goes on as it is. The new one starts silent: it would otherwise sound
// at the volume it was left at for the moment before the fade takes it over.
void AppSounds::CrossFadeTo(AudioSource* track, float seconds) {
    AudioManager* manager = audio.Get();
    if (track == nullptr || manager == nullptr || manager->CurrentMusic() == track) return;
    track->SetVolume(0.0f);
    manager->CrossFadeMusic(track, seconds);
}

void AppSounds::Start() {
    if (audio.Get() == nullptr) {
        if (AudioSource* track = music.Get()) track->Play();
        return;
    }
    CrossFadeTo(music.Get(), kMusicFadeInSeconds);
}

}  // namespace gr
