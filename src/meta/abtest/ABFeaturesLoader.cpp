/*
 * Turns the A/B feature file into an immutable table, or into a single error message. Parse
 * validates text from anywhere and collects its errors in one JsonReadContext; Load reads the
 * resource, hands it to Parse and then compares the result with the game's own list of ids.
 */
#include "meta/abtest/ABFeaturesLoader.h"

#include <algorithm>

#include "core/ABFeatures.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace gr {

namespace {

// Exact comparison against the game's constants, so a difference in case makes an id unknown.
bool KnownId(std::string_view id) {
    const auto all = ABFeatures::All();
    return std::find(all.begin(), all.end(), id) != all.end();
}

}  // namespace

ABFeaturesDefResult ABFeaturesLoader::Parse(std::string_view json, std::string_view fileName) {
    JsonReadContext ctx{std::string(fileName)};
    const std::optional<nlohmann::json> doc = ParseJsonText(ctx, json);
    if (!doc) return ABFeaturesDefResult::Fail(ctx.error());

    auto def = std::make_shared<ABFeaturesDef>();
    JsonObjectReader root(ctx, *doc, "");
    // A missing list is recorded in ctx and skips the block; the check after root.Finish() then
    // turns it into the failure.
    if (const nlohmann::json* list = root.Field("features", Need::Required, "an array")) {
        ReadArray(
            ctx, *list, root.PointerOf("features"), false,
            [&](const nlohmann::json& item, const std::string& pointer) {
                ABFeature feature;
                JsonObjectReader r(ctx, item, pointer);
                r.String("id", feature.id, Need::Required, false);
                r.Bool("defaultOn", feature.defaultOn);
                if (const nlohmann::json* mods = r.Field("modifierCohort", Need::Optional, "an array")) {
                    ReadArray(ctx, *mods, r.PointerOf("modifierCohort"), false,
                              [&](const nlohmann::json& m, const std::string& mPointer) {
                                  ABCohortDef cohort;
                                  JsonObjectReader mr(ctx, m, mPointer);
                                  mr.String("cohort", cohort.cohort);
                                  mr.Bool("onModifier", cohort.onModifier);
                                  mr.Finish();
                                  feature.modifierCohort.push_back(std::move(cohort));
                                  // False tells ReadArray that this modifier could not be read.
                                  return !ctx.failed();
                              });
                }
                r.Finish();
                // Tested before the id is judged, so a missing or mistyped field is reported as
                // such and not as an unknown feature.
                if (ctx.failed()) return false;
                if (!KnownId(feature.id)) {
                    ctx.Fail(r.PointerOf("id"), "unknown feature \"" + feature.id + "\"");
                    return false;
                }
                // The table holds just the entries accepted so far, so the later of two equal ids
                // is blamed: a third entry repeating the first fails at /features/2/id.
                if (def->Find(feature.id)) {
                    ctx.Fail(r.PointerOf("id"), "feature \"" + feature.id + "\" given twice");
                    return false;
                }
                def->features.push_back(std::move(feature));
                return true;
            });
    }
    root.Finish();
    // Also covers what root.Finish() reports, so a table is handed out only when the whole
    // document was accepted.
    if (ctx.failed()) return ABFeaturesDefResult::Fail(ctx.error());
    return ABFeaturesDefResult::Ok(std::move(def));
}

ABFeaturesDefResult ABFeaturesLoader::Load() {
    std::string readError;
    const std::optional<std::string> text = Resources::ReadText(kFile, &readError);
    if (!text) return ABFeaturesDefResult::Fail(readError);
    ABFeaturesDefResult result = Parse(*text, Resources::FullPath(kFile));
    // Omissions are checked here and not in Parse, so parsing a partial table directly gives no
    // warnings. They never turn the result into a failure.
    if (result) {
        for (std::string_view id : ABFeatures::All())
            if (!result.value()->Find(id))
                Log::Warning("A/B feature {0} is not in {1}: it stays inactive", id, kFile);
    }
    return result;
}

}  // namespace gr
