/*
 * Turns the text of the meta definition into a checked, read-only MetaDef, or into an error
 * report. Loading from a file and parsing a given text go through the same parser, so both apply
 * the same checks. The parser walks the document from the top object down and fills the definition
 * in place, while one shared context records a failure. That context decides at the end whether
 * the definition is handed out or dropped.
 */
#include "meta/customizables/MetaDefLoader.h"

#include <set>
#include <string>

#include "core/DataReferences.h"

namespace gr {

using nlohmann::json;

namespace {

// Serves as the expectation text for a rarity, so it must list the same names as
// ParsePlayerSkinRarity accepts.
constexpr const char* kRarityNames = "one of COMMON, RARE, LEGENDARY, CHEST_ROOM";

// Parses one document: the context and the set of skin names carry over from one entry to the
// next, so a second document needs a new parser.
class MetaDefParser {
public:
    MetaDefParser(const DefinitionsEnvironment& env, std::string_view file)
        : env_(env), ctx_(env.FileName(file)) {}

    MetaDefResult Parse(std::string_view text) {
        auto def = std::make_shared<MetaDef>();
        // Without a document there is nothing to read, and the context test below gives the
        // outcome.
        if (const auto doc = ParseJsonText(ctx_, text)) ReadMetaDef(*doc, *def);
        if (ctx_.failed()) return MetaDefResult::Fail(ctx_.error());
        return MetaDefResult::Ok(std::move(def));
    }

private:
    bool Rarity(const json& v, const std::string& pointer, PlayerSkinRarity& out) {
        std::string name;
        if (!ReadString(ctx_, v, pointer, name)) return false;
        const std::optional<PlayerSkinRarity> r = ParsePlayerSkinRarity(name);
        if (!r) {
            ctx_.Fail(pointer, std::string("expected ") + kRarityNames);
            return false;
        }
        out = *r;
        return true;
    }

    void ReadMetaDef(const json& doc, MetaDef& d) {
        JsonObjectReader r(ctx_, doc, "");
        r.Int("freeCoinsRv", d.freeCoinsRv, IntRange::AtLeast(0));
        if (const json* g = r.Field("gachaDef", Need::Required, "an object")) {
            ReadGacha(*g, r.PointerOf("gachaDef"), d.gachaDef);
        }
        if (const json* skins = r.Field("playerSkins", Need::Required, "a non-empty array")) {
            const std::string pointer = r.PointerOf("playerSkins");
            ReadArray(ctx_, *skins, pointer, true, [&](const json& e, const std::string& p) {
                // The entry is appended first and filled in place, so a failure can leave it half
                // read; Parse then discards the whole definition.
                ReadSkin(e, p, d.playerSkins.emplace_back());
                return !ctx_.failed();
            });
            // The failure test comes first: an empty array has already been refused, so front()
            // has a skin to look at.
            if (!ctx_.failed() && d.playerSkins.front().purchaseCost != 0) {
                // The first skin is the one a new player wears: it must be theirs without paying.
                ctx_.Fail(JsonPointerChild(JsonPointerChild(pointer, size_t{0}), "purchaseCost"),
                          "expected 0: the first skin is the starting skin");
            }
        }
        if (const json* p = r.Field("props", Need::Required, "an object")) {
            JsonObjectReader pr(ctx_, *p, r.PointerOf("props"));
            pr.Int64("propCostFirst", d.props.propCostFirst, IntRange::AtLeast(0));
            pr.Int64("propCostInc", d.props.propCostInc, IntRange::AtLeast(0));
            pr.Finish();
        }
        if (const json* props = r.Field("planetProps", Need::Optional, "an array")) {
            ReadArray(ctx_, *props, r.PointerOf("planetProps"), false,
                      [&](const json& e, const std::string& p) {
                          ReadPlacement(e, p, d.planetProps.emplace_back());
                          return !ctx_.failed();
                      });
        }
        r.Finish();
    }

    void ReadGacha(const json& v, const std::string& pointer, GachaDef& g) {
        JsonObjectReader r(ctx_, v, pointer);
        if (const json* costs = r.Field("gachaCostPerRarity", Need::Required, "an array")) {
            std::set<PlayerSkinRarity> seen;
            ReadArray(
                ctx_, *costs, r.PointerOf("gachaCostPerRarity"), false,
                [&](const json& e, const std::string& p) {
                    JsonObjectReader cr(ctx_, e, p);
                    RarityGachaCost& c = g.gachaCostPerRarity.emplace_back();
                    if (const json* rv = cr.Field("rarity", Need::Required, kRarityNames)) {
                        // The rarity must have been read before it is put in the set: after a
                        // failed read c.rarity is still the default COMMON, which would be counted
                        // as seen.
                        if (Rarity(*rv, cr.PointerOf("rarity"), c.rarity) && !seen.insert(c.rarity).second) {
                            // Only the first entry of a rarity would ever be asked: a second is a slip.
                            ctx_.Fail(cr.PointerOf("rarity"), std::string("second cost for rarity ") +
                                                                  PlayerSkinRarityName(c.rarity));
                        }
                    }
                    cr.Int("cost", c.cost, IntRange::Between(0, INT32_MAX));
                    cr.Finish();
                    return !ctx_.failed();
                });
        }
        // Zero steps is allowed and leaves the reveal alone. At the upper limits the last hop
        // would last 60 + 999 * 60 = 60000 seconds.
        r.Int("stepCount", g.stepCount, IntRange::Between(0, 1000));
        r.Float("stepStartDuration", g.stepStartDuration, FloatRange::Between(0, 60));
        r.Float("stepIncDuration", g.stepIncDuration, FloatRange::Between(0, 60));
        r.Finish();
    }

    void ReadSkin(const json& v, const std::string& pointer, PlayerSkinDef& s) {
        JsonObjectReader r(ctx_, v, pointer);
        r.String("name", s.name, Need::Required, false);
        // insert reports false for a name already in the set. It is tried after a good read, so a
        // missing name is not reported as a duplicate.
        if (r.ok() && !skinNames_.insert(s.name).second) {
            ctx_.Fail(r.PointerOf("name"), "duplicate skin name \"" + s.name + "\"");
        }
        r.Int64("purchaseCost", s.purchaseCost, IntRange::AtLeast(0));
        if (const json* t = r.Field("thumbnail", Need::Optional, "a picture path")) {
            DataReferences::ReadPicture(env_, ctx_, *t, r.PointerOf("thumbnail"), s.thumbnail, true);
        }
        r.String("mesh", s.mesh, Need::Required, false);
        if (const json* rv = r.Field("rarity", Need::Required, kRarityNames)) {
            Rarity(*rv, r.PointerOf("rarity"), s.rarity);
        }
        r.Finish();
    }

    // Ids are not checked for duplicates as skin names are, because placements may share one.
    void ReadPlacement(const json& v, const std::string& pointer, PlanetPropPlacement& p) {
        JsonObjectReader r(ctx_, v, pointer);
        r.String("id", p.id, Need::Required, false);
        r.Coordinates("coordinates", p.coordinates);
        r.String("mesh", p.mesh, Need::Required, false);
        // When left out, the scale keeps the struct's default of 0.05 globe radii.
        r.Float("scale", p.scale, DefBounds::Scale(), Need::Optional);
        r.Finish();
    }

    const DefinitionsEnvironment& env_;
    JsonReadContext ctx_;
    std::set<std::string> skinNames_;
};

}  // namespace

MetaDefResult MetaDefLoader::ParseMetaDef(std::string_view text, const DefinitionsEnvironment& env,
                                          std::string_view file) {
    // A new parser for each call, so names seen in one text do not count as duplicates in the
    // next.
    return DefinitionsLoader::ParseGuarded(env, file, [&] { return MetaDefParser(env, file).Parse(text); });
}

MetaDefResult MetaDefLoader::LoadMetaDef(const DefinitionsEnvironment& env, std::string_view file) {
    return DefinitionsLoader::LoadFile(
        env, file, [&](const std::string& text) { return ParseMetaDef(text, env, file); });
}

std::shared_ptr<const MetaDef> LoadMetaDefOrExit(const DefinitionsEnvironment& env, std::string_view file) {
    return ValueOrExit(MetaDefLoader::LoadMetaDef(env, file));
}

}  // namespace gr
