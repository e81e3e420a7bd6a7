/*
 * Lays out a centred row of cells for a level's rounds and recolours them as the match moves on.
 * Setup subscribes to the game's events, InitSections rebuilds the cells for the current level,
 * and Refresh, called by both events and at the end of the rebuild, hands every cell its state
 * from the current round index. The start cell is made once in Build and only moved and renumbered
 * afterwards, while the round cells are destroyed and made anew. Each cell remembers its last
 * state in its animator, which is how it notices the moment of completion.
 */
#include "ui/screens/UILevelSectionsProgression.h"

#include <algorithm>
#include <string>

#include "match/CoreController.h"
#include "meta/app/AppController.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIBuild.h"
#include "ui/widgets/UITriggerTween.h"
#include "ui/widgets/UIWidgetBuild.h"

namespace gr {
namespace {

constexpr float kLevelCellWidth = 110.0f;
constexpr float kRoundCellWidth = 76.0f;
constexpr float kGap = 10.0f;
const glm::vec4 kPending{0.13f, 0.14f, 0.22f, 0.55f};

}  // namespace

// Also switches the number's container on, since AddCell leaves it off in round cells.
void UISection::SetLevel(long long level) {
    if (GameObject* cont = levelCont.Get()) cont->SetActive(true);
    if (Text* t = levelTxt.Get()) t->text = std::to_string(level);
}

void UISection::SetState(bool current, bool complete) {
    // Must be read before the booleans are written, or the change to complete could not be seen
    // below.
    const bool wasComplete = Complete();
    if (Animator* a = anim.Get()) {
        a->SetBool(CurrentAnim, current);
        a->SetBool(CompleteAnim, complete);
    }
    // Complete wins over current, so a round just finished turns green while it is still the
    // current one.
    if (Image* bg = background.Get())
        bg->color = complete ? uibuild::Palette::Grass : current ? uibuild::Palette::Sun : kPending;
    // Plays on the change only. A finished round pops at Refresh(true), and stays complete without
    // popping again once the index has moved past it.
    if (complete && !wasComplete)
        if (UITriggerTween* p = pop.Get()) p->Play(UITriggerTween::Kind::Pop);
}

UILevelSectionsProgression* UILevelSectionsProgression::Build(Transform* parent, const RectLayout& layout) {
    RectTransform* rect = uibuild::AddRect(parent, "LevelSections", layout);
    auto* strip = rect->gameObject()->AddComponent<UILevelSectionsProgression>();
    strip->sectionsCont = uibuild::AddRect(rect->transform(), "Sections", uibuild::Full());
    // Placed at 0 for now; InitSections moves it. It hangs beside sectionsCont, not in it, and so
    // survives the clearing there.
    strip->startSection = strip->AddCell(rect->transform(), 0.0f, kLevelCellWidth, true);
    return strip;
}

// `x` is the cell's centre measured from the middle of the parent; the height follows the
// parent's. `level` picks the colour and whether the number shows from the start.
UISection* UILevelSectionsProgression::AddCell(Transform* parent, float x, float width, bool level) {
    using namespace uibuild;
    Image* bg = AddImage(parent, level ? "Level" : "Section",
                         {{0.5f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {x, 0}, {width, 0}},
                         level ? Palette::Grape : kPending);
    bg->raycastTarget = false;
    auto* cell = bg->gameObject()->AddComponent<UISection>();
    cell->background = bg;
    cell->anim = AddAnimator(bg->gameObject(), {{UISection::CurrentAnim, AnimatorParameterType::Bool},
                                                {UISection::CompleteAnim, AnimatorParameterType::Bool}});
    RectTransform* cont = AddRect(bg->transform(), "LevelCont", Full());
    cell->levelCont = cont->gameObject();
    cell->levelTxt = AddText(cont->transform(), "Level", Full(), "", 44, Palette::White);
    cont->gameObject()->SetActive(level);
    cell->pop = bg->gameObject()->AddComponent<UITriggerTween>();
    return cell;
}

void UILevelSectionsProgression::Setup(AppController* app) {
    appController = app;
    // Drops the old subscriptions first, so a repeated Setup doesn't refresh twice per event, and
    // a null app leaves the strip detached.
    subscriptions.clear();
    if (app == nullptr || app->coreGame == nullptr) return;
    // The completed round is still the current index here, so the flag marks it as done; a section
    // change needs no such help.
    subscriptions.push_back(app->coreGame->onRoundCompleted.Subscribe([this] { Refresh(true); }));
    subscriptions.push_back(app->coreGame->onSectionChanged.Subscribe([this] { Refresh(false); }));
}

void UILevelSectionsProgression::InitSections() {
    AppController* app = appController.Get();
    if (app == nullptr) return;
    const long long level = static_cast<long long>(app->GetPlayerLevel());
    if (UISection* start = startSection.Get()) {
        start->SetLevel(level + 1);
        // Set directly and not through SetState, which would repaint the cell from its level
        // colour to the pending one.
        if (Animator* a = start->anim.Get()) {
            a->SetBool(UISection::CurrentAnim, false);
            a->SetBool(UISection::CompleteAnim, false);
        }
    }
    RectTransform* cont = sectionsCont.Get();
    // Loops over a copy of the child list, so destroying children can't disturb the iteration.
    if (cont != nullptr)
        for (Transform* child : std::vector<Transform*>(cont->transform()->Children()))
            Object::Destroy(child->gameObject());
    sections.clear();
    const CoreController* core = app->coreGame.Get();
    // Without a game or level there are no rounds and only the start cell is centred.
    const int rounds =
        core != nullptr && core->CurrentLevelDef != nullptr ? core->CurrentLevelDef->roundCount : 0;
    // The start cell, the rounds, the last of them as wide as a level cell for its number: centred together.
    const float total = kLevelCellWidth + rounds * (kRoundCellWidth + kGap) +
                        (rounds > 0 ? kLevelCellWidth - kRoundCellWidth : 0.0f);
    // Three rounds: 110 + 3 * 86 + 34 = 402, so left starts at -201. The start cell is centred at
    // -146, the rounds at -43, 43 and 146, and the last one ends at 201.
    float left = -total / 2.0f;
    if (UISection* start = startSection.Get())
        RectTransform::Of(start->gameObject())->SetAnchoredPosition({left + kLevelCellWidth / 2.0f, 0.0f});
    left += kLevelCellWidth + kGap;
    for (int i = 0; i < rounds && cont != nullptr; ++i) {
        const bool last = i == rounds - 1;
        const float width = last ? kLevelCellWidth : kRoundCellWidth;
        UISection* cell = AddCell(cont->transform(), left + width / 2.0f, width, false);
        // The start cell shows level + 1, so the end of the row shows the one after it.
        if (last) cell->SetLevel(level + 2);
        sections.emplace_back(cell);
        left += width + kGap;
    }
    // New cells have no state yet; this gives them one without waiting for an event.
    Refresh(false);
}

void UILevelSectionsProgression::Refresh(bool currentComplete) {
    const AppController* app = appController.Get();
    const CoreController* core = app != nullptr ? app->coreGame.Get() : nullptr;
    const int current = core != nullptr ? core->CurrentRoundIndex : 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        UISection* cell = sections[i].Get();
        if (cell == nullptr) continue;
        const int index = static_cast<int>(i);
        // With index 1 current, cell 0 is complete and cell 1 current; with the flag set, cell 1
        // is both.
        cell->SetState(index == current, index < current || (currentComplete && index == current));
    }
}

}  // namespace gr
