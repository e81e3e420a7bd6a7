/*
 * Shows the contestants of a match as rows ordered by rank and keeps them moving as the ranking
 * changes. UIRanking::Setup makes one row per contestant and subscribes to the ranking's update
 * event; each event runs Refresh, which sorts the rows and hands each one its place, height and
 * target position. Rows store those targets and glide to them in their own Update, so Refresh can
 * run at any moment without a visible jump. The size of the whole panel is a separate matter:
 * SetLook flips booleans on the animator, and UIRankingLook reads the same animator every frame
 * and eases the panel towards the matching look.
 */
#include "ui/screens/UIRanking.h"

#include <algorithm>
#include <cmath>

#include "actors/contestants/Opponent.h"
#include "actors/ranking/RankingController.h"
#include "match/CoreController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "ui/framework/Contrast.h"
#include "ui/framework/UIBuild.h"
#include "ui/widgets/UIUtil.h"
#include "ui/widgets/UIWidgetBuild.h"

namespace gr {

using namespace uibuild;

namespace {

constexpr std::string_view kHuman = "human";
constexpr std::string_view kDead = "Dead";
constexpr std::string_view kDying = "Dying";
constexpr float kPanelWidth = 460.0f;

// Moves at most `step` along the straight line and lands exactly on the target instead of
// overshooting: from (0, 0) to (0, -132) with a step of 30 gives (0, -30), and with a step of 200
// gives (0, -132). The early return also keeps the division away from a zero length.
glm::vec2 MoveTowards(glm::vec2 from, glm::vec2 to, float step) {
    const glm::vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length <= step || length <= 0.0f) return to;
    return from + d * (step / length);
}

glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float step) {
    const glm::vec3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length <= step || length <= 0.0f) return to;
    return from + d * (step / length);
}

}  // namespace

UIRankedPlayer* UIRankedPlayer::Build(Transform* parent) {
    // The row stretches between its anchors with no width of its own, so Refresh can narrow it
    // just by moving the left anchor.
    Image* bg = AddImage(parent, "Row", {{0, 1}, {1, 1}, {1, 1}, {0, 0}, {0, 120}}, Palette::White);
    bg->raycastTarget = false;
    Transform* row = bg->transform();
    auto* player = bg->gameObject()->AddComponent<UIRankedPlayer>();
    player->background = bg;
    player->rank = AddText(row, "Rank", {{0, 0}, {0, 1}, {0, 0.5f}, {16, 0}, {96, 0}}, "", 40, Palette::Ink);
    // Shares the left end of the row with the rank text; Refresh shows one and hides the other.
    Image* dead = AddImage(row, "Dead", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {28, 0}, {64, 64}}, Palette::Coral);
    dead->raycastTarget = false;
    AddText(dead->transform(), "X", Full(), "X", 44, Palette::White);
    player->deadIcon = dead;
    player->name = AddText(row, "Name", {{0, 0}, {1, 1}, {0, 0.5f}, {116, 0}, {-260, 0}}, "", 40,
                           Palette::Ink, TextAnchor::MiddleLeft);
    player->name->wrap = false;
    player->score = AddText(row, "Score", {{1, 0}, {1, 1}, {1, 0.5f}, {-20, 0}, {130, 0}}, "0", 44,
                            Palette::Ink, TextAnchor::MiddleRight);
    Image* crown = AddImage(row, "Crown", {{0, 1}, {0, 1}, {0.5f, 0.5f}, {24, -8}, {56, 40}}, Palette::Sun);
    crown->raycastTarget = false;
    player->crown = crown->gameObject();
    player->anim = AddAnimator(bg->gameObject(), {{kHuman, AnimatorParameterType::Bool},
                                                  {kDead, AnimatorParameterType::Bool},
                                                  {kDying, AnimatorParameterType::Trigger}});
    return player;
}

// Binds the row to a contestant and clears wasDead, so the dying animation can play again for the
// new one. A null contestant gives an empty name and white as the colour.
void UIRankedPlayer::Setup(Opponent* contestant, bool human) {
    Player = contestant;
    wasDead = false;
    const glm::vec4 color = contestant ? contestant->Def.color : Palette::White;
    if (name) name->text = contestant ? contestant->Name : "";
    if (score) score->text = "0";
    if (human) {
        // The player's row wears their colour; the rivals' rows are white with coloured writing, deepened
        // where a pale colour would not stand out on white.
        const glm::vec4 writing = TextOn(color);
        if (background) background->color = color;
        if (name) name->color = writing;
        if (score) score->color = writing;
        if (rank) rank->color = writing;
    } else {
        const glm::vec4 writing = ReadableOn(color, bgAiColor);
        if (background) background->color = bgAiColor;
        if (name) name->color = writing;
        if (score) score->color = writing;
        if (rank) rank->color = Palette::Ink;
    }
    if (anim) anim->SetBool(kHuman, human);
}

// Position and scale are only stored as targets for Update to reach over the next frames, while
// height, anchors, crown and colours change at once.
void UIRankedPlayer::Refresh(float y, float scale, float height, int place, bool dead) {
    targetPos = {0.0f, y, 0.0f};
    targetScale = glm::vec3(scale);
    RectTransform* rt = RectTransform::Of(gameObject());
    // The leader's row fills the panel and the others keep their right edge but start further in:
    // 0.88 puts the left anchor at 0.12, about 405 of the 460 wide panel.
    const float r = place == 1 ? 1.0f : notFirstSizeRatio;
    // Re-anchoring re-places the row's whole tree: only when it changes.
    if (rt->anchorMin().x != 1.0f - r) rt->SetAnchorMin({1.0f - r, rt->anchorMin().y});
    if (rt->sizeDelta().y != height) rt->SetSizeDelta({rt->sizeDelta().x, height});
    if (crown) crown->SetActive(place == 1);
    if (rank) rank->text = UIUtil::AddOrdinal(place);
    if (dead) {
        if (rank) rank->gameObject()->SetActive(false);
        if (deadIcon) deadIcon->gameObject()->SetActive(true);
        if (background) background->color = deadColor;
        // The writing was picked to read on the living background, so it is picked again for
        // deadColor.
        if (name && Player) name->color = ReadableOn(Player->Def.color, deadColor);
        if (score && Player) score->color = ReadableOn(Player->Def.color, deadColor);
        if (anim) {
            anim->SetBool(kDead, true);
            // Refresh runs on every ranking update, so the trigger fires only on the first one
            // that finds the contestant dead; the boolean above holds the state afterwards.
            if (!wasDead) {
                anim->SetTrigger(kDying);
                ++dyingPlayed;
            }
        }
        wasDead = true;
    } else {
        if (deadIcon) deadIcon->gameObject()->SetActive(false);
        if (rank) rank->gameObject()->SetActive(true);
        if (anim) anim->SetBool(kDead, false);
    }
}

void UIRankedPlayer::Update() {
    RectTransform* rt = RectTransform::Of(gameObject());
    const float dt = Time::deltaTime();
    // At 1800 per second a row crosses one 132 high slot in about 0.07 seconds.
    rt->SetAnchoredPosition(MoveTowards(rt->anchoredPosition(), glm::vec2(targetPos), moveSpeed * dt));
    transform()->SetLocalScale(MoveTowards(transform()->localScale(), targetScale, scaleSpeed * dt));
    // Read every frame rather than in Refresh, so the score keeps counting between ranking
    // updates. The cast drops any fraction.
    if (score && Player && Player->Rank)
        score->text = std::to_string(static_cast<long long>(Player->Rank->RankingValue()));
}

UIRanking* UIRanking::Build(Transform* parent) {
    RectTransform* panel = AddRect(parent, "UIRanking", Box({1, 1}, {-24, -626}, {kPanelWidth, 900}));
    // Pivot at the top right corner: positions are measured from that corner, and scaling shrinks
    // the panel towards it.
    panel->SetPivot({1.0f, 1.0f});
    GameObject* go = panel->gameObject();
    auto* ranking = go->AddComponent<UIRanking>();
    ranking->slotsCont = AddRect(panel->transform(), "Slots", Full())->transform();
    ranking->anim = AddAnimator(go, {{BigAnim, AnimatorParameterType::Bool},
                                     {SmallAnim, AnimatorParameterType::Bool},
                                     {FinalBattleAnim, AnimatorParameterType::Bool}});
    auto* look = go->AddComponent<UIRankingLook>();
    look->anim = ranking->anim;
    look->panel = panel;
    return ranking;
}

// Rebuilds the list from nothing, so it can be called again for a new match. A null controller
// leaves the list empty.
void UIRanking::Setup(CoreController* controller) {
    core = controller;
    playerSlots.clear();
    // Walks a copy of the children, so destroying them cannot disturb the loop.
    if (slotsCont)
        for (Transform* child : std::vector<Transform*>(slotsCont->Children()))
            Object::Destroy(child->gameObject());
    if (!controller) return;
    for (const Ref<Opponent>& op : controller->Opponents) {
        if (!op) continue;
        UIRankedPlayer* row = UIRankedPlayer::Build(slotsCont ? slotsCont.Get() : transform());
        row->Setup(op.Get(), op.Get() == controller->PlayerOpponent.Get());
        playerSlots.emplace_back(row);
    }
    // A second Setup with the same controller keeps the subscription it already has.
    if (controller->rankingController && subscribedTo.Get() != controller) {
        subscribedTo = controller;
        rankingSubscription =
            controller->rankingController->onRankingUpdated.Subscribe([this] { Refresh(); });
    }
    // Has to come before the loop below, which places each row at the targetPos computed here.
    Refresh();
    // A new list starts in its slots rather than sliding from the top.
    for (const Ref<UIRankedPlayer>& row : playerSlots)
        if (row) RectTransform::Of(row->gameObject())->SetAnchoredPosition(glm::vec2(row->targetPos));
}

// Clears all three booleans before setting one, so a single look is active at a time. `look` must
// be one of the three animator names.
void UIRanking::SetLook(std::string_view look) {
    if (anim) {
        anim->SetBool(BigAnim, false);
        anim->SetBool(FinalBattleAnim, false);
        anim->SetBool(SmallAnim, false);
        anim->SetBool(look, true);
    }
    Refresh();
}

void UIRanking::Refresh() {
    std::vector<UIRankedPlayer*> rows;
    for (const Ref<UIRankedPlayer>& row : playerSlots)
        if (row && row->Player && row->Player->Rank) rows.push_back(row.Get());
    // The place shown is the index after sorting, not the Rank value itself, so places run 1, 2, 3
    // without gaps. Contestants with equal Rank come out in no particular order.
    std::sort(rows.begin(), rows.end(), [](const UIRankedPlayer* a, const UIRankedPlayer* b) {
        return a->Player->Rank->Rank < b->Player->Rank->Rank;
    });
    // Each row starts where the previous step ended. With the default sizes the first three rows
    // sit at 0, -132 and -264 and are 120 high; the fourth sits at -396, is 96 high, and the fifth
    // follows at -500.
    float y = 0.0f;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool big = static_cast<int>(i) < smallerSlotsIdx;
        rows[i]->Refresh(y, 1.0f, big ? slotsHeight : smallerSlotsHeight, static_cast<int>(i) + 1,
                         !rows[i]->Player->Alive);
        y += big ? deltaY : smallerDeltaY;
    }
    // Remembers the value this layout was made with, so Update refreshes again only once maxSlots
    // changes.
    refreshMaxSlotsCount = maxSlots;
}

void UIRanking::Update() {
    if (maxSlots != refreshMaxSlotsCount) Refresh();
}

// Big wins over FinalBattle if both are set, and small is the fallback, also when there is no
// animator.
const UIRankingLook::Look& UIRankingLook::Current() const {
    if (anim && anim->GetBool(UIRanking::BigAnim)) return big;
    if (anim && anim->GetBool(UIRanking::FinalBattleAnim)) return finalBattle;
    return small;
}

void UIRankingLook::Snap() {
    if (!panel) return;
    const Look& look = Current();
    panel->SetAnchors(look.anchor, look.anchor);
    panel->SetAnchoredPosition(look.position);
    panel->transform()->SetLocalScale(glm::vec3(look.scale));
}

void UIRankingLook::Update() {
    if (!panel) return;
    const Look& look = Current();
    // Anchors jump, the position is carried over so the panel glides rather than teleports.
    if (panel->anchorMin() != look.anchor) {
        // Changing anchors while anchoredPosition stays the same moves the panel. The shift is
        // measured through localPosition and added back: if the new anchor lies 1000 further left,
        // the panel lands 1000 to the left and 1000 is added to its x.
        const glm::vec3 world = panel->transform()->localPosition();
        panel->SetAnchors(look.anchor, look.anchor);
        const glm::vec3 after = panel->transform()->localPosition();
        panel->SetAnchoredPosition(panel->anchoredPosition() + glm::vec2(world - after));
    }
    // Covers a share of the remaining way each frame, fast at first and then slowing: at 60 frames
    // per second k is 0.1, so a scale going from 0.62 to 0.8 first becomes 0.638. The cap at 1
    // stops a long frame from overshooting. Unscaled time keeps the glide independent of the
    // game's time scale.
    const float k = std::min(1.0f, speed * Time::unscaledDeltaTime());
    panel->SetAnchoredPosition(panel->anchoredPosition() + (look.position - panel->anchoredPosition()) * k);
    const float s = panel->transform()->localScale().x;
    panel->transform()->SetLocalScale(glm::vec3(s + (look.scale - s) * k));
}

}  // namespace gr
