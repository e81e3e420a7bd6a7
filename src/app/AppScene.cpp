/*
 * Assembles the whole application in one pass: it loads and checks all the data, then creates the
 * services, the match, the audio, the application controller and the screens, and wires them with
 * raw pointers, hooks and event subscriptions. The order matters, because each step hands objects
 * made earlier to the ones made later. Components belong to the scene, while the saves, the
 * analytics, the mixer and the daily statistics belong to the AppScene and are only borrowed by
 * them.
 */
#include "app/AppScene.h"

#include <algorithm>

#include "app/AppSounds.h"
#include "core/DefinitionsLoader.h"
#include "match/CoreController.h"
#include "match/MatchTemplates.h"
#include "meta/abtest/ABFeaturesController.h"
#include "meta/abtest/ABFeaturesLoader.h"
#include "meta/abtest/PellisaABCohortProvider.h"
#include "meta/ambiances/AmbianceController.h"
#include "meta/ambiances/AmbianceTemplates.h"
#include "meta/ambiances/AmbiancesLoader.h"
#include "meta/app/AppController.h"
#include "meta/app/AppSettings.h"
#include "meta/app/GuideMe.h"
#include "meta/challenge/ChallengeController.h"
#include "meta/challenge/DailyStats.h"
#include "meta/customizables/MetaDefLoader.h"
#include "meta/save/SavedDataController.h"
#include "meta/services/AnalyticsController.h"
#include "meta/services/CohortSwitch.h"
#include "meta/services/MatchAds.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/engine/AudioClips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Scene.h"
#include "platform/globe/CitiesProvider.h"
#include "platform/publisher/HousePublisher.h"
#include "platform/publisher/PublisherConfig.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/VibrationManager.h"
#include "toolkit/localization/LocalesLoader.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/util/Accessibility.h"
#include "toolkit/util/ApplicationEvents.h"
#include "toolkit/util/PauseController.h"
#include "toolkit/util/VersionUtils.h"
#include "ui/widgets/UIUtils.h"

namespace gr {

AppScene::AppScene() = default;

// Undoes the InstallAsGameService done near the end of Build.
AppScene::~AppScene() {
    VibrationManager::UninstallAsGameService();
}

// Each failing return comes before the first scene object is created, so a refused build leaves no
// objects behind, only the templates already registered. A new check that can fail belongs in that
// first part too.
std::unique_ptr<AppScene> AppScene::Build(Scene& scene, const AppSceneOptions& options, std::string* error) {
    // Fills in the reason only when the caller gave somewhere to put it, so a null error is
    // accepted. The null pointer it returns converts to Build's empty result.
    auto fail = [error](std::string message) {
        if (error) *error = std::move(message);
        return nullptr;
    };
    // The constructor is private, so std::make_unique could not call it. Being on the heap also
    // keeps the members at fixed addresses: &out->mixer, taken below, stays valid when the
    // unique_ptr is returned.
    std::unique_ptr<AppScene> out(new AppScene());

    // The definitions environment below is handed these templates, so both sets are registered
    // before any definition is loaded.
    RegisterMatchTemplates(scene.templates());
    RegisterAmbianceTemplates(scene.templates());
    const DefinitionsEnvironment env = DefinitionsEnvironment::FromResources(&scene.templates());
    CoreDefResult core = DefinitionsLoader::LoadCoreDef(env);
    if (!core) return fail(core.error());
    out->coreDef = core.value();
    MetaDefResult meta = MetaDefLoader::LoadMetaDef(env);
    if (!meta) return fail(meta.error());
    out->metaDef = meta.value();
    DefResult<AmbiancesFile> ambiances = AmbiancesLoader::Load(env);
    if (!ambiances) return fail(ambiances.error());
    LocalesListResult locales =
        LocalesLoader::Load({env.readText, [&env](const std::string& rel) { return env.FileName(rel); }});
    if (!locales) return fail(locales.error());
    ABFeaturesDefResult table = ABFeaturesLoader::Load();
    if (!table) return fail(table.error());
    PublisherConfigResult publisherConfig = PublisherConfigLoader::Read();
    if (!publisherConfig.config) return fail(publisherConfig.error);
    if (CitiesProvider::Instance().Cities().empty()) return fail("the city catalogue is empty or missing");
    // The rivals' first guesses would build the index in the first frame's warm-up: build it now.
    CitiesProvider::Instance().Index();

    // An empty name skips this check, as it asks to clear the cohort and need not be in the table.
    // Any other name must match a known one exactly; otherwise the message lists them all,
    // separated by commas.
    if (options.cohort && !options.cohort->empty()) {
        const std::vector<std::string> known = table.value()->Cohorts();
        if (std::find(known.begin(), known.end(), *options.cohort) == known.end()) {
            std::string list;
            for (const std::string& name : known) list += (list.empty() ? "" : ", ") + name;
            return fail("unknown cohort \"" + *options.cohort + "\" (data/abfeatures.json names: " + list +
                        ")");
        }
    }

    // The services first: the match asks the A/B features from its first warm-up on.
    GameObject* services = scene.CreateObject("Services");
    // The configuration is moved into the publisher, so publisherConfig must not be read after
    // this line.
    out->publisher = services->AddComponent<HousePublisher>(std::move(*publisherConfig.config));
    // Applied before the features controller and its cohort provider exist, so features are looked
    // up with the cohort of this run and not the one kept from the last. Without the option the
    // kept cohort stands.
    if (options.cohort) CohortSwitch::Apply(*out->publisher, *options.cohort);
    out->abFeatures = services->AddComponent<ABFeaturesController>();
    out->abFeatures->def = table.value();
    out->abFeatures->cohortProvider = std::make_unique<PellisaABCohortProvider>(out->publisher);
    out->ambiances = services->AddComponent<AmbianceController>(ambiances.value());
    out->localization = services->AddComponent<LocalizationManager>(locales.value());

    // The player's text size and reduced motion reach the engine before anything is laid out or emitted.
    Accessibility::Apply();
    // Logged only when a setting differs from the ordinary 100 % text and full motion.
    if (Accessibility::TextSizePercent() != 100 || Accessibility::ReduceMotion())
        Log::Info("Accessibility: text at {0} %, reduced motion {1}", Accessibility::TextSizePercent(),
                  Accessibility::ReduceMotion() ? "on" : "off");
    out->match = BuildMatchScene(scene, out->coreDef, options.touches);
    CoreController* controller = out->match.controller;
    MatchAds::Install(controller->hooks, out->publisher);
    AmbianceController* ambianceController = out->ambiances;
    // The hook captures the component's own pointer and not the AppScene, so the match can change
    // the ambiance without knowing either of them.
    controller->hooks.setAmbianceLevel = [ambianceController](int level, bool onFire, bool forceReload) {
        ambianceController->SetLevelIdx(level, onFire, forceReload);
    };
    // The sky box is the ambiance's working material: it is recoloured in place, but pointing at it again on
    // every change keeps the sky right should the controller ever hand out a new one.
    out->renderSettings = scene.CreateObject("RenderSettings")->AddComponent<RenderSettings>();
    RenderSettings* renderSettings = out->renderSettings;
    // Set once by hand, since the subscription below answers only to later changes and the first
    // frame needs a sky too.
    renderSettings->skybox = ambianceController->SkyMat();
    out->matchNotices.push_back(ambianceController->OnAmbianceChange.Subscribe(
        [renderSettings, ambianceController] { renderSettings->skybox = ambianceController->SkyMat(); }));

    // Owned here, while the component below gets a bare pointer. The lambdas capture that pointer
    // as well; matchNotices is the last member declared, so it is destroyed before the analytics
    // its subscriptions use.
    out->analytics = std::make_unique<LocalAnalytics>();
    out->analyticsController = services->AddComponent<AnalyticsController>();
    out->analyticsController->coreGame = controller;
    out->analyticsController->publisher = out->publisher;
    out->analyticsController->analytics = out->analytics.get();
    // Its lines are appended off the frame: what is on its way reaches the disk on pause and at the end.
    LocalAnalytics* analytics = out->analytics.get();
    // The event also reports the return from the background (paused is false), when nothing needs
    // writing.
    out->matchNotices.push_back(ApplicationEvents::onApplicationPause.Subscribe([analytics](bool paused) {
        if (paused) analytics->Flush();
    }));
    out->matchNotices.push_back(
        ApplicationEvents::onApplicationQuit.Subscribe([analytics] { analytics->Flush(); }));

    out->saves = std::make_unique<SavedDataController>();
    // Said at start, before the player makes progress that would be lost.
    out->saves->CheckSavesCanBeKept();

    GameObject* audioObject = scene.CreateObject("Audio");
    // Both volume parameters are exposed under the same names the audio manager is given below; a
    // name changed in one place only would cut a volume setting off from the mixer.
    out->mixer.Expose(kSfxVolumeParam);
    out->mixer.Expose(kMusicVolumeParam);
    out->audio = audioObject->AddComponent<AudioManager>();
    out->audio->mixer = &out->mixer;
    out->audio->sfxVolumeParamName = kSfxVolumeParam;
    out->audio->musicVolumeParamName = kMusicVolumeParam;
    out->audio->listener = audioObject->AddComponent<AudioListener>();
    out->sounds = audioObject->AddComponent<AppSounds>();
    // The manager already has its mixer, parameter names and listener by now. This call decodes
    // the clips and subscribes to the match's events.
    out->sounds->Setup(controller, out->audio);
    out->guide = audioObject->AddComponent<GuideMe>();
    // The guide's tone goes through the sound-effect group, so it follows the effects' volume and
    // not the music's.
    out->guide->Setup(controller, AudioClips::Load(GuideMe::kClip), AppSounds::kSfxGroup);
    VibrationManager::InstallAsGameService();

    GameObject* appObject = scene.CreateObject("App");
    // The settings take both the saved data and the audio manager, so this has to come after those
    // two.
    out->settings = appObject->AddComponent<AppSettings>(out->saves.get(), out->audio);
    out->app = appObject->AddComponent<AppController>();
    out->app->coreGame = controller;
    out->app->savedDataController = out->saves.get();
    out->app->metaDef = out->metaDef;
    out->app->publisher = out->publisher;
    out->app->features = out->abFeatures;
    // Runs once all the fields above are filled in. The challenges and the screens below are given
    // this controller, so they follow it.
    out->app->Setup();

    out->dailyStats = std::make_unique<DailyStatsController>();
    out->challenges = appObject->AddComponent<ChallengeController>();
    out->challenges->coreGame = controller;
    out->challenges->app = out->app;
    out->challenges->stats = out->dailyStats.get();
    out->challenges->dataVersion = VersionUtils::GetVersionData().GetVersionLongName();
    // Like the application's Setup, this comes after its fields are assigned, the version name of
    // the data among them.
    out->challenges->Setup();

    out->pause = appObject->AddComponent<PauseController>();
    PauseController* pause = out->pause;
    // A start and a revive both open a game that can be paused, and a win and a defeat both close
    // it. Without the revive line, a player brought back after a defeat would play on with the
    // pause controller still stopped.
    out->matchNotices.push_back(controller->onGameStarted.Subscribe([pause] { pause->StartGame(); }));
    out->matchNotices.push_back(controller->onRevive.Subscribe([pause] { pause->StartGame(); }));
    out->matchNotices.push_back(controller->onGameWon.Subscribe([pause] { pause->StopGame(); }));
    out->matchNotices.push_back(controller->onGameOver.Subscribe([pause] { pause->StopGame(); }));

    out->screens = GameScreens::Build(scene, out->app);
    // A touch that begins over a button or a blocker is the UI's, never the globe's: in the window and for
    // the headless bot alike.
    UIUtils::BlockGlobeInput(*out->match.input);
    return out;
}

}  // namespace gr
