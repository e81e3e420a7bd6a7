/*
 * Builds the developer panel, whose shortcuts forward to the AppController and its match, and
 * fills one shared list with levels, cohorts, ambiances or categories. Each Open method starts
 * with ClearList, which empties and shows that list, then calls AddEntry for each choice. Actions
 * look their controller up again when pressed, and one that is gone by then is skipped. The info
 * text is written at Start and again after a cohort is chosen.
 */
#include "ui/screens/UIDebug.h"

#include <algorithm>

#include "actors/globe/Earth.h"
#include "match/CoreController.h"
#include "meta/abtest/ABFeaturesController.h"
#include "meta/ambiances/AmbianceController.h"
#include "meta/props/UnlockablePropsController.h"
#include "platform/engine/GameObject.h"
#include "platform/publisher/PublisherSdk.h"
#include "toolkit/util/VersionUtils.h"
#include "ui/framework/UIBuild.h"

namespace gr {

void UIDebug::Build() {
    using namespace uibuild;
    Transform* area = AddSafeArea(transform())->transform();
    Image* back = AddImage(area, "Panel", Box({0.5f, 1.0f}, {0, -560}, {1000, 1080}), Palette::Shade);
    infos = AddText(back->transform(), "Infos", Box({0.5f, 1.0f}, {0, -70}, {960, 120}), "", 34,
                    Palette::White, TextAnchor::MiddleLeft);
    struct Shortcut {
        const char* label;
        std::function<void()> action;
    };
    // The order here is the order on screen, left to right and then down, three to a row.
    const std::vector<Shortcut> shortcuts = {
        {"Reset data", [this] { ResetData(); }},
        {"Restart", [this] { RestartLevel(); }},
        {"Quit", [this] { Quit(); }},
        {"Win round", [this] { DebugWinRound(); }},
        {"End rounds", [this] { EndAllRounds(); }},
        {"Level up", [this] { LevelUp(); }},
        {"Poor", [this] { Poor(); }},
        {"Rich", [this] { Rich(); }},
        {"All props", [this] { UnlockAllProps(); }},
        {"Levels", [this] { OpenLevels(); }},
        {"Cohorts", [this] { OpenAbCohorts(); }},
        {"Ambiances", [this] { OpenAmbiances(); }},
        {"Categories", [this] { OpenCategories(); }},
    };
    for (std::size_t i = 0; i < shortcuts.size(); ++i) {
        // The remainder gives columns -1, 0 and 1, so x is -320, 0 or 320. Index 7 lands in the
        // middle column of the third row, at x 0 and y -520. The cast to int comes before the
        // subtraction because an unsigned 0 - 1 would wrap to a huge number.
        const float x = (static_cast<int>(i % 3) - 1) * 320.0f;
        const float y = -200.0f - static_cast<float>(i / 3) * 160.0f;
        Button* b = AddButton(back->transform(), shortcuts[i].label, Box({0.5f, 1.0f}, {x, y}, {300, 140}),
                              shortcuts[i].label, Palette::Sky, 40);
        clicks.push_back(b->onClick.Subscribe(shortcuts[i].action));
    }
    GameObject* results = AddImage(area, "SearchResults", Full(), Palette::Ink)->gameObject();
    searchResultList =
        AddRect(results->transform(), "List", {{0, 0}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, -80}});
    // Hidden until ClearList shows it for the first list opened.
    results->SetActive(false);
    searchResultMenu = results;
}

void UIDebug::Start() {
    WriteInfos();
}

// The cohort part stays empty when there is no app or no publisher.
void UIDebug::WriteInfos() {
    Text* text = infos.Get();
    if (text == nullptr) return;
    AppController* app = appController.Get();
    const std::string cohort = app && app->publisher ? app->publisher->GetPlayerCohort() : "";
    text->text =
        "Version : " + VersionUtils::GetVersionData().GetFullDebugVersion() + "\n A/B Cohort : " + cohort;
}

void UIDebug::ResetData() {
    if (AppController* app = appController.Get()) app->ResetData();
}
void UIDebug::RestartLevel() {
    if (AppController* app = appController.Get()) app->Restart();
}
void UIDebug::Quit() {
    if (AppController* app = appController.Get()) app->Quit();
}
// Needs a running app with a match object; otherwise the button does nothing. EndAllRounds follows
// the same rule.
void UIDebug::DebugWinRound() {
    if (AppController* app = appController.Get(); app && app->coreGame) app->coreGame->DebugWinRound();
}
void UIDebug::EndAllRounds() {
    if (AppController* app = appController.Get(); app && app->coreGame) app->coreGame->DebugEndGame();
}
void UIDebug::LevelUp() {
    if (AppController* app = appController.Get()) app->DebugNextLevel();
}
// Only the opacity changes. The UI's object is not deactivated, so its components go on running
// while it is invisible.
void UIDebug::ToggleUI(bool value) {
    if (CanvasGroup* group = ui.Get()) group->alpha = value ? 1.0f : 0.0f;
}
void UIDebug::UnlockAllProps() {
    if (AppController* app = appController.Get()) app->PropsController().UnlockAll();
}
// Switches the container that holds the props, not each prop, and only on the Earth that is
// current at the time of the call.
void UIDebug::ToggleProps(bool value) {
    AppController* app = appController.Get();
    if (app == nullptr || app->coreGame == nullptr) return;
    if (Earth* earth = app->coreGame->CurrentEarth.Get())
        if (Transform* props = earth->propsCont.Get()) props->gameObject()->SetActive(value);
}
void UIDebug::Poor() {
    if (AppController* app = appController.Get()) app->DebugPoor();
}
void UIDebug::Rich() {
    if (AppController* app = appController.Get()) app->DebugRich();
}

// Empties the list and also shows it, so a list with nothing to offer still opens, without
// entries.
void UIDebug::ClearList() {
    // Subscriptions and entries go before the buttons do: entries hold raw Button pointers, which
    // would dangle once the children are destroyed.
    entryClicks.clear();
    entries.clear();
    if (RectTransform* list = searchResultList.Get()) {
        // A copy of the children, so that destroying them cannot disturb the loop.
        const std::vector<Transform*> old = list->transform()->Children();
        for (Transform* child : old) Object::Destroy(child->gameObject());
    }
    if (GameObject* menu = searchResultMenu.Get()) menu->SetActive(true);
}

// An empty action makes a row that cannot be pressed, which is how the separator is drawn. If
// there is no list object, the entry is still recorded, with a null button.
void UIDebug::AddEntry(const std::string& label, std::function<void()> action) {
    Entry entry{label, nullptr};
    if (RectTransform* list = searchResultList.Get()) {
        // The position comes from the number of entries so far, so this has to run before the
        // push_back below: the first row is at -70, the third at -330. Rows are 120 high, with a
        // gap of 10.
        const float y = -70.0f - static_cast<float>(entries.size()) * 130.0f;
        entry.button =
            uibuild::AddButton(list->transform(), label, uibuild::Box({0.5f, 1.0f}, {0, y}, {900, 120}),
                               label, action ? uibuild::Palette::Sky : uibuild::Palette::Shade, 40);
        // The action is moved away here, after its last use; the colour above was chosen while it
        // was still set.
        if (action)
            entryClicks.push_back(entry.button->onClick.Subscribe(std::move(action)));
        else
            entry.button->interactable = false;
    }
    entries.push_back(entry);
}

void UIDebug::HideList() {
    if (GameObject* menu = searchResultMenu.Get()) menu->SetActive(false);
}

void UIDebug::OpenLevels() {
    ClearList();
    AppController* app = appController.Get();
    // Finds the app again on each press and does not capture the pointer read above, which may no
    // longer be valid by then.
    auto restart = [this] {
        if (AppController* a = appController.Get(); a && a->coreGame) a->coreGame->Restart();
    };
    AddEntry("DEFAULT LEVELS", restart);
    // The default row is already in place, so it is offered even without a level definition.
    if (app == nullptr || app->coreGame == nullptr || app->coreGame->def == nullptr) return;
    for (const Section& section : app->coreGame->def->sections) AddEntry(section.name, restart);
}

// Lists the choice of no cohort, then the tests the publisher reports as running, a separator, and
// the defined cohorts that were not reported. With A reported and A and B defined, the rows are NO
// COHORT, A, the separator and [OFF]B.
void UIDebug::OpenAbCohorts() {
    ClearList();
    AppController* app = appController.Get();
    if (app == nullptr) return;
    AddEntry("NO COHORT", [this] {
        if (AppController* a = appController.Get()) a->SetPlayerCohort(std::nullopt);
        WriteInfos();
    });
    std::vector<std::string> reported =
        app->publisher ? app->publisher->GetRunningAbTests() : std::vector<std::string>{};
    // The name is captured by copy, because the list of reported names is gone when the button is
    // pressed.
    for (const std::string& name : reported)
        AddEntry(name, [this, name] {
            if (AppController* a = appController.Get()) a->SetPlayerCohort(name);
            WriteInfos();
        });
    AddEntry(kCohortSeparator, nullptr);
    ABFeaturesController* ab = abFeatures.Get() ? abFeatures.Get() : ABFeaturesController::Instance();
    if (ab == nullptr || ab->def == nullptr) return;
    for (const std::string& name : ab->def->Cohorts()) {
        // Already listed above the separator.
        if (std::find(reported.begin(), reported.end(), name) != reported.end()) continue;
        // The prefix is only part of the label; the plain name is what gets set.
        AddEntry("[OFF]" + name, [this, name] {
            if (AppController* a = appController.Get()) a->SetPlayerCohort(name);
            WriteInfos();
        });
    }
}

void UIDebug::OpenAmbiances() {
    ClearList();
    AmbianceController* controller = ambiances.Get() ? ambiances.Get() : AmbianceController::Instance();
    if (controller == nullptr || controller->ambiancesDef == nullptr) return;
    // Held as a Ref so that the action can tell when the controller no longer exists.
    Ref<AmbianceController> owner = controller;
    for (const auto& ambiance : controller->ambiancesDef->ambiances)
        AddEntry(ambiance->name, [this, owner, ambiance] {
            if (AmbianceController* c = owner.Get()) c->ForceAmbiance(ambiance);
            HideList();
        });
}

void UIDebug::OpenCategories() {
    ClearList();
    AppController* app = appController.Get();
    if (app == nullptr || app->coreGame == nullptr || app->coreGame->def == nullptr) return;
    for (const CategoryDef& category : app->coreGame->def->categories) {
        // Points into the match definition's own list, so that list must stay alive and unchanged
        // for as long as these buttons can be pressed.
        const CategoryDef* chosen = &category;
        AddEntry(category.id, [this, chosen] {
            AppController* a = appController.Get();
            if (a == nullptr || a->coreGame == nullptr) return;
            // The category is forced before Quit, so the choice is already stored when the app
            // leaves the match.
            a->coreGame->ForceCategory(chosen);
            a->Quit();
        });
    }
}

}  // namespace gr
