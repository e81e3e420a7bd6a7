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
}

SFXInstance* AppSounds::Play(std::string_view clip) {
    SFX effect;
    effect.clip = AudioClips::Load(clip);
    effect.group = kSfxGroup;
    return effect.Play(transform());
}

void AppSounds::Start() {
    AudioClipPtr clip = AudioClips::Load(kMusicClip);
    if (!clip) return;
    GameObject* object = gameObject()->scene()->CreateObject("Music", transform());
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->loop = true;
    source->spatialBlend = 0.0f;
    source->outputAudioMixerGroup = kMusicGroup;
    music = Ref<AudioSource>(source);
    if (AudioManager* manager = audio.Get()) {
        source->SetVolume(0.0f);
        manager->CrossFadeMusic(source, kMusicFadeInSeconds);
    } else {
        source->Play();
    }
}

}  // namespace gr
