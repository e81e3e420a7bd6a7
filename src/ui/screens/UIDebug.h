#pragma once

// UIDebug: the developer overlay behind the debug toggle (UIDebugToggle). Shortcuts into the application
// and the match (reset, restart, quit, win a round, end every round, level up, poor, rich, unlock every
// prop, show or hide the props and the UI) and lists that force a level restart, an A/B cohort, an
// ambiance or the next category. Each list entry is a button; choosing one does what its list says.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIMenu.h"

namespace gr {

class ABFeaturesController;
class AmbianceController;

class UIDebug : public UIMenu {
public:
    static constexpr const char* kCohortSeparator = "========================";

    Ref<Text> infos;
    Ref<CanvasGroup> ui;  // the game's UI, whose opacity ToggleUI switches
    Ref<RectTransform> searchResultList;
    Ref<GameObject> searchResultMenu;
    Ref<AmbianceController> ambiances;     // unset: the scene's instance
    Ref<ABFeaturesController> abFeatures;  // unset: the scene's instance

    struct Entry {
        std::string label;
        Button* button = nullptr;  // null for the separator
    };
    const std::vector<Entry>& Entries() const { return entries; }

    void Build();
    void Start() override;
    void WriteInfos();

    void ResetData();
    void RestartLevel();
    void Quit();
    void DebugWinRound();
    void EndAllRounds();
    void LevelUp();
    void ToggleUI(bool value);
    void UnlockAllProps();
    void ToggleProps(bool value);
    void Poor();
    void Rich();
    void OpenLevels();
    void OpenAbCohorts();
    void OpenAmbiances();
    void OpenCategories();

private:
    void ClearList();
    void AddEntry(const std::string& label, std::function<void()> action);
    void HideList();
    std::vector<Entry> entries;
    std::vector<Subscription> entryClicks;
    std::vector<Subscription> clicks;
};

}  // namespace gr
