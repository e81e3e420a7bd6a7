#pragma once

// The whole application around the match, as one scene: the match (MatchScene.h), the house publisher, the
// A/B features on its cohort, the ambiances, the analytics (analytics.jsonl in the persistent folder), the
// saved record, the audio manager and haptics rule, the settings and the application controller. Every build
// runs it: the window and the web page (Main.cpp) and the headless runner, which adds a bot and a recorder.
//
//   PersistentFolder::SetPath(saveDir);                    // where the save and the preferences live
//   std::string error;
//   std::unique_ptr<AppScene> app = AppScene::Build(scene, options, &error);
//   scene.Tick(1 / 60.f);                                  // Start: the application quits to the menu
//   app->app->Go();
//
// Destroy the Scene before the AppScene: the scene's components point at what the AppScene owns.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/MatchScene.h"
#include "platform/engine/Event.h"
#include "toolkit/audio/AudioSource.h"
#include "ui/screens/GameScreens.h"

namespace gr {

class ABFeaturesController;
class AmbianceController;
class AnalyticsController;
class AppController;
class AppSettings;
class AppSounds;
class AudioManager;
class ChallengeController;
class DailyStatsController;
class GuideMe;
class HousePublisher;
class ITouchInput;
class LocalAnalytics;
class LocalizationManager;
class PauseController;
class RenderSettings;
class SavedDataController;
class Scene;
struct CoreDef;
struct MetaDef;

struct AppSceneOptions {
    std::shared_ptr<const ITouchInput> touches;  // the joystick's feed (the platform, the headless bot)
    // Set: the player's cohort from now on (kept by the publisher across runs); an empty name clears it.
    // It must be a cohort the A/B table names.
    std::optional<std::string> cohort;
};

class AppScene {
public:
    // Nullptr, with the reason in *error, when a definition file is missing or wrong, the city catalogue is
    // empty or the cohort unknown.
    static std::unique_ptr<AppScene> Build(Scene& scene, const AppSceneOptions& options, std::string* error);
    ~AppScene();

    std::shared_ptr<const CoreDef> coreDef;
    std::shared_ptr<const MetaDef> metaDef;
    MatchScene match;
    HousePublisher* publisher = nullptr;
    ABFeaturesController* abFeatures = nullptr;
    AmbianceController* ambiances = nullptr;
    RenderSettings* renderSettings = nullptr;     // the sky box (the current ambiance's) and the light
    LocalizationManager* localization = nullptr;  // the texts, in the device's language from creation
    AnalyticsController* analyticsController = nullptr;
    AudioManager* audio = nullptr;
    AppSounds* sounds = nullptr;  // the effects on the match's moments, and the music
    GuideMe* guide = nullptr;     // the tone and vibrations that lead a player who sees poorly
    AppSettings* settings = nullptr;
    AppController* app = nullptr;
    // Told when the application goes to the background; a match in play is the game it pauses.
    PauseController* pause = nullptr;
    // The day's match, challenge codes and the daily statistics (stats.json, beside the save).
    ChallengeController* challenges = nullptr;
    std::unique_ptr<DailyStatsController> dailyStats;
    // The screens on their canvas, routed by the match's and the application's events.
    GameScreens screens;

    std::unique_ptr<SavedDataController> saves;
    std::unique_ptr<LocalAnalytics> analytics;
    AudioMixer mixer;

    static constexpr const char* kSfxVolumeParam = "SFXVolume";
    static constexpr const char* kMusicVolumeParam = "MusicVolume";

private:
    AppScene();
    std::vector<Subscription> matchNotices;
};

}  // namespace gr
