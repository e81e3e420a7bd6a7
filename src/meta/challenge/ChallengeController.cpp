/*
 * Warms up matches that can be drawn again from a seed, level and category, and carries one daily
 * attempt from its start to its result. Setup hooks the match controller's events. WarmupDaily and
 * WarmupCode note what comes next in `warming` and `scored`, and OnWarmup turns that into the new
 * match's state. Validated guesses gather in two lists, which EndAttempt hands to the statistics
 * with the final rank.
 */
#include "meta/challenge/ChallengeController.h"

#include "actors/contestants/Opponent.h"
#include "actors/ranking/RankData.h"
#include "actors/ranking/RankingController.h"
#include "core/LevelGenerator.h"
#include "core/TextKeys.h"
#include "meta/app/AppController.h"
#include "meta/app/GuideMe.h"
#include "platform/engine/Clipboard.h"
#include "toolkit/localization/LocalizationManager.h"

namespace gr {

namespace {

// FNV-1a: XOR each byte, then multiply, wrapping modulo 2^64. The cast to unsigned char keeps
// bytes above 127 from being sign-extended, so the result does not depend on whether char is
// signed. Another hash here would change the day's match.
std::uint64_t Fnv1a64(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

void ChallengeController::Setup() {
    if (setupDone) return;
    CoreController* core = coreGame.Get();
    if (core == nullptr) {
        Log::Error(this, "ChallengeController needs its match controller");
        return;
    }
    // Set only once the match controller is found, so a call made too early can be repeated.
    // Without the flag, each warm-up would subscribe again and record guesses twice.
    setupDone = true;
    subscriptions.push_back(core->onWarmup.Subscribe([this] { OnWarmup(); }));
    subscriptions.push_back(core->onGameStarted.Subscribe([this] {
        inPlay = true;
        // Before the attempt begins: a match the guide helps from its start leaves the day's attempt open.
        CheckAssisted();
        if (CurrentIsScoredDaily() && stats != nullptr) {
            stats->BeginAttempt(attemptDay);
            onStatsChanged.Invoke();
        }
    }));
    subscriptions.push_back(core->onPlayerValidatePosition.Subscribe([this] {
        CoreController* c = coreGame.Get();
        const Opponent* player = c ? c->PlayerOpponent.Get() : nullptr;
        if (player == nullptr || !c->def) return;
        distances.push_back(player->LastGuessDistance);
        const DistanceStep* step = c->def->GetDistanceStep(player->LastGuessDistance);
        // The band is the step's index, found by pointer subtraction, so GetDistanceStep has to
        // return an element of distancesSteps itself: the third one gives 2.
        bands.push_back(step ? static_cast<int>(step - c->def->distancesSteps.data()) : 0);
    }));
    subscriptions.push_back(core->onGameWon.Subscribe([this] {
        inPlay = false;
        if (CurrentIsScoredDaily()) EndAttempt(true);
    }));
    // A game over may still be revived: the attempt ends when the player leaves it.
    subscriptions.push_back(core->onGameOver.Subscribe([this] {
        inPlay = false;
        pendingLoss = CurrentIsScoredDaily();
    }));
    subscriptions.push_back(core->onRevive.Subscribe([this] {
        inPlay = true;
        // The guesses made before the game over stay in the lists, so a revived match ends as one
        // attempt.
        pendingLoss = false;
        CheckAssisted();
    }));
    if (app != nullptr)
        subscriptions.push_back(app->onGameExited.Subscribe([this] {
            if (pendingLoss) EndAttempt(false);
        }));
}

void ChallengeController::Update() {
    if (inPlay) CheckAssisted();
}

void ChallengeController::CheckAssisted() {
    // One-way until the next warm-up: switching the guide off again undoes nothing, and the match
    // is counted once although Update calls this repeatedly.
    if (assisted || !GuideMe::Enabled()) return;
    assisted = true;
    if (kind != Kind::Daily) return;
    // Begun: the guide joined a scored attempt under way; otherwise this match was never going to be scored.
    const bool begun = scored && stats != nullptr && stats->Attempted(attemptDay);
    // `begun` reads `scored`, so it has to be worked out before this line. From here a win or game
    // over no longer leads to EndAttempt.
    scored = false;
    pendingLoss = false;
    if (stats == nullptr) return;
    stats->MarkAssisted(attemptDay, begun);
    onStatsChanged.Invoke();
}

void ChallengeController::OnDestroy() {
    subscriptions.clear();
}

UtcDay ChallengeController::Today() const {
    return day ? *day : UtcDay::FromTime(utcNow());
}

SealedMatch ChallengeController::DailyMatch(UtcDay day, std::string_view dataVersion) {
    // The hashed text decides the match, so changing even a space in it changes the draw. The seed
    // is taken from bit 1 upwards and the level from bit 40 upwards: a remainder of 5 gives level
    // 2 + 5 = 7, within a range of 2 to 9.
    const std::uint64_t h = Fnv1a64("globerush daily " + day.ToString() + " " + std::string(dataVersion));
    SealedMatch match;
    match.seed = static_cast<std::uint32_t>(h >> 1) & ChallengeCode::kMaxSeed;
    match.level = kDailyFirstLevel + static_cast<std::int64_t>((h >> 40) % kDailyLevelCount);
    return match;
}

void ChallengeController::WarmupDaily() {
    Setup();
    CoreController* core = coreGame.Get();
    if (core == nullptr) return;
    // Fixed at the warm-up, so a match that runs past midnight UTC still counts for the day it was
    // drawn for.
    attemptDay = Today();
    scored = stats == nullptr || !stats->Attempted(attemptDay);
    warming = Kind::Daily;
    core->WarmupSealed(DailyMatch(attemptDay, dataVersion));
}

ChallengeCode::Problem ChallengeController::Check(std::string_view code) const {
    const CoreController* core = coreGame.Get();
    if (core == nullptr || !core->def) return ChallengeCode::Problem::Foreign;
    return ChallengeCode::Decode(code, dataVersion, static_cast<int>(core->def->categories.size())).problem;
}

ChallengeCode::Problem ChallengeController::WarmupCode(std::string_view code) {
    Setup();
    CoreController* core = coreGame.Get();
    if (core == nullptr || !core->def) return ChallengeCode::Problem::Foreign;
    const ChallengeCode::Decoded decoded =
        ChallengeCode::Decode(code, dataVersion, static_cast<int>(core->def->categories.size()));
    // Returning before `scored` and `warming` are touched leaves the current match as it was.
    if (decoded.problem != ChallengeCode::Problem::None) return decoded.problem;
    SealedMatch match;
    match.seed = decoded.match.seed;
    match.level = decoded.match.level;
    // A code names its category by position, a sealed match by id. The order of the categories is
    // therefore part of what a code means.
    match.category = core->def->categories[static_cast<size_t>(decoded.match.categoryIndex)].id;
    scored = false;
    warming = Kind::Code;
    core->WarmupSealed(match);
    return ChallengeCode::Problem::None;
}

std::string ChallengeController::CurrentCode() const {
    const CoreController* core = coreGame.Get();
    return core != nullptr ? CodeOf(*core, dataVersion) : std::string();
}

std::string ChallengeController::CodeOf(const CoreController& core, std::string_view dataVersion) {
    if (!core.def) return std::string();
    ChallengeCode::Match match;
    match.seed = static_cast<std::uint32_t>(core.currentSeed);
    match.level = core.CurrentLevelIdx;
    const auto& categories = core.def->categories;
    // Matched by address, so CurrentCategoryDef must point into this very list. If nothing
    // matches, the index keeps its default and CodeReplays answers false.
    for (size_t i = 0; i < categories.size(); ++i)
        if (&categories[i] == core.CurrentCategoryDef) match.categoryIndex = static_cast<int>(i);
    return ChallengeCode::Encode(match, dataVersion);
}

// Encodes the match, decodes that code and compares the values first. The level is drawn again,
// with a fresh generator, only when seed, level and category survive the round trip.
bool ChallengeController::CodeReplays(const CoreController& core, std::string_view dataVersion) {
    if (!core.def) return false;
    const CoreDef& def = *core.def;
    const ChallengeCode::Decoded decoded = ChallengeCode::Decode(CodeOf(core, dataVersion), dataVersion,
                                                                 static_cast<int>(def.categories.size()));
    if (decoded.problem != ChallengeCode::Problem::None) return false;
    // A seed, level or category the code could not name exactly.
    if (static_cast<int>(decoded.match.seed) != core.currentSeed ||
        decoded.match.level != core.CurrentLevelIdx)
        return false;
    const CategoryDef* category = &def.categories[static_cast<size_t>(decoded.match.categoryIndex)];
    if (category != core.CurrentCategoryDef) return false;
    Random random(decoded.match.seed);
    TargetList targets;
    const CategoryDef* drawn = nullptr;
    {
        // The draw's notes were written once already, by the match's own draw.
        const Log::Sink sink = Log::GetSink();
        // Silent only for the draw: an early return added before the sink is put back would leave
        // logging off.
        Log::SetSink([](LogLevel, std::string_view) {});
        LevelGenerator::GenerateSealedLevel(def, decoded.match.level, random, category, targets, drawn);
        Log::SetSink(sink);
    }
    return drawn == core.CurrentCategoryDef && targets == core.currentLevelTargets &&
           random == core.RandomAfterLevelDraw();
}

void ChallengeController::OnWarmup() {
    // A loss still open is ended first, while the lists cleared below still hold its guesses.
    if (pendingLoss) EndAttempt(false);
    if (const CoreController* core = coreGame.Get()) codeReplays = CodeReplays(*core, dataVersion);
    // A warm-up not requested through this class finds `warming` empty and counts as a level
    // match. The reset below keeps a later one from inheriting this kind.
    kind = warming.value_or(Kind::Level);
    if (kind != Kind::Daily) scored = false;
    warming.reset();
    assisted = false;
    inPlay = false;
    distances.clear();
    bands.clear();
}

void ChallengeController::EndAttempt(bool won) {
    pendingLoss = false;
    if (stats == nullptr) return;
    CoreController* core = coreGame.Get();
    const Opponent* player = core ? core->PlayerOpponent.Get() : nullptr;
    // The place as the ranking sorts it now: its last sort may predate the final blow.
    int rank = 0;
    if (player != nullptr && player->Rank && core->rankingController) {
        std::vector<RankDataPtr> entries = core->rankingController->Ranked();
        // Sorts a local list, then finds the player's own entry by pointer. Places count from 1,
        // so index 2 is place 3; 0 means none was found, and FinishAttempt does not tally it.
        RankingController::GetRanking(entries, player->Rank.get());
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == player->Rank) rank = static_cast<int>(i) + 1;
    }
    stats->FinishAttempt(attemptDay, won, rank, distances, bands);
    onStatsChanged.Invoke();
}

std::string ChallengeController::BandSquares(const std::vector<int>& bands) {
    static constexpr const char* kSquares[] = {"\xF0\x9F\x9F\xA9", "\xF0\x9F\x9F\xA6", "\xF0\x9F\x9F\xA8",
                                               "\xF0\x9F\x9F\xA7", "\xF0\x9F\x9F\xA5", "\xE2\xAC\x9B"};
    constexpr int kLast = static_cast<int>(std::size(kSquares)) - 1;
    std::string out;
    // Negative bands and those beyond the table take the last square: {0, 2, 9} gives the first,
    // third and sixth.
    for (int band : bands) out += kSquares[band < 0 ? kLast : std::min(band, kLast)];
    return out;
}

std::string ChallengeController::ShareText(const LocalizationManager* texts) const {
    if (stats == nullptr) return std::string();
    const DailyResult& last = stats->SavedData().last;
    if (last.day.empty()) return std::string();
    const std::string head = texts != nullptr
                                 ? texts->LocalizeFormat(TextKeys::dailyShareText, last.day, last.rank)
                                 : "Globe Rush daily " + last.day + ": #" + std::to_string(last.rank);
    return head + "\n" + BandSquares(last.bands);
}

}  // namespace gr

namespace gr {

bool ChallengeController::CopyShareText(const LocalizationManager* texts, std::string* error) const {
    const std::string text = ShareText(texts);
    // ShareText is empty both without statistics and before a first result, so the two cases share
    // this message.
    if (text.empty()) {
        if (error) *error = "no daily result to share yet";
        return false;
    }
    return Clipboard::SetText(text, error);
}

}  // namespace gr
