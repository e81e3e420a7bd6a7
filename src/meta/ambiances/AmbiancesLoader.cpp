/*
 * Turns the ambiances JSON into an AmbiancesFile, or into an error that names the file. Load hands
 * the file's text to Parse, which runs one AmbiancesParser over it; ReadFile then walks the
 * document and calls a reader for each kind of entry. All readers report into one shared context,
 * and a result is given out only if that context has no failure. Special materials are read before
 * ambiances, because special colours are checked against the ids collected from them.
 */
#include "meta/ambiances/AmbiancesLoader.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/DataReferences.h"
#include "meta/ambiances/AmbianceController.h"
#include "meta/ambiances/AmbianceTemplates.h"

namespace gr {

using nlohmann::json;

namespace {

// The order must match the faces array in ReadAmbiance, which is indexed with the same i.
constexpr const char* kSkyFaces[6] = {"skyFront", "skyBack", "skyLeft", "skyRight", "skyUp", "skyDown"};
// Texture keys that the reference sky box material has to declare; ReadFile checks for each of
// them.
constexpr const char* kSkyTextures[6] = {"_FrontTex", "_BackTex", "_LeftTex",
                                         "_RightTex", "_UpTex",   "_DownTex"};

// Meant for a single text: the id and name sets and the error state build up while reading, so a
// second Parse on the same object would see the first one's ids as duplicates.
class AmbiancesParser {
public:
    AmbiancesParser(const DefinitionsEnvironment& env, std::string_view file)
        : env_(env), ctx_(env.FileName(file)) {}

    DefResult<AmbiancesFile> Parse(std::string_view text) {
        AmbiancesFile out;
        if (const auto doc = ParseJsonText(ctx_, text)) ReadFile(*doc, out);
        // The readers can leave out partly filled after an error, so the context is asked before
        // anything is returned.
        if (ctx_.failed()) return DefResult<AmbiancesFile>::Fail(ctx_.error());
        return DefResult<AmbiancesFile>::Ok(std::move(out));
    }

private:
    bool Picture(const json& v, const std::string& pointer, std::string& out) {
        return DataReferences::ReadPicture(env_, ctx_, v, pointer, out, true);
    }

    void ReadFile(const json& doc, AmbiancesFile& out) {
        auto def = std::make_shared<AmbiancesDef>();
        JsonObjectReader r(ctx_, doc, "");
        // Zero is accepted: the controller then stays at ambiance index 0. With 3, levels 0 to 2
        // use the first ambiance and levels 3 to 5 the second.
        r.Int("changeAmbianceSectionCount", out.changeAmbianceSectionCount, IntRange::Between(0, 1000000));
        if (const json* fog = r.Field("fog", Need::Optional, "an object")) {
            JsonObjectReader fr(ctx_, *fog, r.PointerOf("fog"));
            fr.Float("start", out.fog.start, FloatRange::AtLeast(0), Need::Optional);
            fr.Float("end", out.fog.end, FloatRange::AtLeast(0), Need::Optional);
            fr.Finish();
        }
        if (const json* sky = r.Field("skyMatRef", Need::Required, "a material object")) {
            auto material = std::make_shared<Material>();
            const std::string pointer = r.PointerOf("skyMatRef");
            ReadMaterial(*sky, pointer, *material);
            for (const char* tex : kSkyTextures) {
                // The failed() test stops a missing texture from being reported on top of an
                // earlier error, and makes the first missing one the only one reported.
                if (!ctx_.failed() && material->textures.count(tex) == 0) {
                    ctx_.Fail(JsonPointerChild(pointer, "textures"),
                              std::string("the sky box material must declare the texture ") + tex);
                }
            }
            out.skyMatRef = std::move(material);
        }
        // Must come before the ambiances: ReadSpecialColor accepts only ids that this step has put
        // into baseSpecialIds_.
        if (const json* mats = r.Field("specialsMatRef", Need::Required, "an array")) {
            ReadArray(ctx_, *mats, r.PointerOf("specialsMatRef"), false,
                      [&](const json& e, const std::string& p) {
                          // The new element is filled in place; the reference stays valid because
                          // nothing else is added to the list until the read returns.
                          ReadSpecialMat(e, p, def->specialsMatRef.emplace_back());
                          return !ctx_.failed();
                      });
        }
        if (const json* list = r.Field("ambiances", Need::Required, "a non-empty array")) {
            // The flag is true here, unlike for the other arrays, in line with the promise in
            // AmbiancesDef that the list is never empty.
            ReadArray(ctx_, *list, r.PointerOf("ambiances"), true, [&](const json& e, const std::string& p) {
                auto ambiance = std::make_shared<AmbianceDef>();
                ReadAmbiance(e, p, *ambiance, false);
                // Only top-level names are entered, so a fire variant may share its parent's name;
                // AmbiancesDef::Find does not look at variants either.
                if (!ctx_.failed() && !ambianceNames_.insert(ambiance->name).second) {
                    ctx_.Fail(JsonPointerChild(p, "name"),
                              "duplicate ambiance name \"" + ambiance->name + "\"");
                }
                def->ambiances.push_back(std::move(ambiance));
                return !ctx_.failed();
            });
        }
        r.Finish();
        // From here on the definitions are reachable only through a pointer to const, which keeps
        // them read-only for the game.
        out.ambiancesDef = std::move(def);
    }

    // Serves both the sky box reference and the special reference materials. Apart from the name,
    // the fields are optional.
    void ReadMaterial(const json& v, const std::string& pointer, Material& m) {
        JsonObjectReader r(ctx_, v, pointer);
        r.String("name", m.name, Need::Required, false);
        r.Color("color", m.color, Need::Optional);
        if (const json* colors = r.Field("colors", Need::Optional, "an object of colours")) {
            const std::string p = r.PointerOf("colors");
            if (!colors->is_object()) {
                ctx_.Fail(p, "expected an object of colours");
            } else {
                for (const auto& [key, value] : colors->items()) {
                    if (!ReadColor(ctx_, value, JsonPointerChild(p, key), m.colors[key])) return;
                }
            }
        }
        if (const json* textures = r.Field("textures", Need::Optional, "an object of picture paths")) {
            const std::string p = r.PointerOf("textures");
            if (!textures->is_object()) {
                ctx_.Fail(p, "expected an object of picture paths");
            } else {
                for (const auto& [key, value] : textures->items()) {
                    // Indexing creates the key before its value is read. The sky box check relies
                    // on the key being present; after a bad value the half-read material is
                    // dropped with the whole result.
                    if (!Picture(value, JsonPointerChild(p, key), m.textures[key])) return;
                }
            }
        }
        if (const json* keywords = r.Field("keywords", Need::Optional, "an array of strings")) {
            ReadArray(ctx_, *keywords, r.PointerOf("keywords"), false,
                      [&](const json& e, const std::string& p) {
                          std::string k;
                          if (!ReadString(ctx_, e, p, k, false)) return false;
                          m.keywords.insert(std::move(k));
                          return true;
                      });
        }
        if (const json* t = r.Field("mainTexture", Need::Optional, "a picture path")) {
            Picture(*t, r.PointerOf("mainTexture"), m.mainTexture);
        }
        r.Offset("mainTextureScale", m.mainTextureScale, Need::Optional);
        r.Finish();
    }

    void ReadSpecialMat(const json& v, const std::string& pointer, SpecialMatDef& s) {
        JsonObjectReader r(ctx_, v, pointer);
        r.String("id", s.id, Need::Required, false);
        if (const json* m = r.Field("materialRef", Need::Required, "a material object")) {
            auto material = std::make_shared<Material>();
            ReadMaterial(*m, r.PointerOf("materialRef"), *material);
            s.materialRef = std::move(material);
        }
        r.Bool("flippable", s.flippable, Need::Optional);
        r.Finish();
        // Leaving here keeps the id of a badly read entry out of the sets, where it could cause a
        // misleading duplicate error.
        if (ctx_.failed()) return;
        // The flipped copy lives under "<id>_f": it must not take another material's place.
        const std::string ids[2] = {s.id, AmbianceController::GetFlippedId(s.id)};
        // A flippable "Globe" claims both "Globe" and "Globe_f", so a separate entry "Globe_f" is
        // refused whichever of the two comes first. A non-flippable one claims its plain id alone.
        for (int i = 0; i < (s.flippable ? 2 : 1); ++i) {
            if (!specialIds_.insert(ids[i]).second) {
                ctx_.Fail(JsonPointerChild(pointer, "id"),
                          "special material id \"" + ids[i] + "\" is used twice");
                return;
            }
        }
        // The flipped id is left out on purpose: a special colour names the base material, not its
        // mirrored copy.
        baseSpecialIds_.insert(s.id);
    }

    // Reads a top-level ambiance or, through one nested call, its fire variant. The flag makes the
    // sky faces optional for a variant, since a variant never replaces the sky, and limits the
    // nesting to one level.
    void ReadAmbiance(const json& v, const std::string& pointer, AmbianceDef& a, bool isFireVariant) {
        JsonObjectReader r(ctx_, v, pointer);
        r.String("name", a.name, Need::Required, false);
        if (const json* t = r.Field("thumb", Need::Optional, "a picture path"))
            Picture(*t, r.PointerOf("thumb"), a.thumb);
        std::string* faces[6] = {&a.skyFront, &a.skyBack, &a.skyLeft, &a.skyRight, &a.skyUp, &a.skyDown};
        for (int i = 0; i < 6; ++i) {
            if (const json* f = r.Field(kSkyFaces[i], isFireVariant ? Need::Optional : Need::Required,
                                        "a picture path")) {
                Picture(*f, r.PointerOf(kSkyFaces[i]), *faces[i]);
            }
        }
        if (const json* colors = r.Field("specialColors", Need::Optional, "an array")) {
            ReadArray(ctx_, *colors, r.PointerOf("specialColors"), false,
                      [&](const json& e, const std::string& p) {
                          // A repeated id is not refused; GetSpecialColor then returns the entry
                          // that comes first in the file.
                          ReadSpecialColor(e, p, a.specialColors.emplace_back());
                          return !ctx_.failed();
                      });
        }
        if (const json* prefabs = r.Field("specialPrefabs", Need::Optional, "an array")) {
            ReadArray(ctx_, *prefabs, r.PointerOf("specialPrefabs"), false,
                      [&](const json& e, const std::string& p) {
                          ReadSpecialPrefab(e, p, a.specialPrefabs.emplace_back());
                          return !ctx_.failed();
                      });
        }
        if (const json* hidden = r.Field("hiddenElementsIds", Need::Optional, "an array of strings")) {
            ReadArray(ctx_, *hidden, r.PointerOf("hiddenElementsIds"), false,
                      [&](const json& e, const std::string& p) {
                          return ReadString(ctx_, e, p, a.hiddenElementsIds.emplace_back(), false);
                      });
        }
        if (const json* fire = r.Field("fireAmbiance", Need::Optional, "an ambiance object")) {
            if (isFireVariant) {
                // Nothing ever asks for the fire variant of a fire variant.
                ctx_.Fail(r.PointerOf("fireAmbiance"),
                          "a fire variant cannot have a fire variant of its own");
            } else {
                auto variant = std::make_shared<AmbianceDef>();
                ReadAmbiance(*fire, r.PointerOf("fireAmbiance"), *variant, true);
                // Stored even if the nested read failed; the shared context remembers the failure
                // and Parse discards everything.
                a.fireAmbiance = std::move(variant);
            }
        }
        r.Finish();
    }

    void ReadSpecialColor(const json& v, const std::string& pointer, SpecialColorDef& c) {
        JsonObjectReader r(ctx_, v, pointer);
        r.String("id", c.id, Need::Required, false);
        // The ok() test avoids a second complaint about an id that could not be read in the first
        // place.
        if (r.ok() && baseSpecialIds_.count(c.id) == 0) {
            ctx_.Fail(r.PointerOf("id"), "unknown special material \"" + c.id +
                                             "\" (expected the id of an entry of "
                                             "/specialsMatRef)");
        }
        r.Color("color", c.color);
        // When left out, colorAdd keeps the struct's all-zero default and colorEmission its black
        // with alpha 1.
        r.Color("colorAdd", c.colorAdd, Need::Optional);
        r.Color("colorEmission", c.colorEmission, Need::Optional);
        if (const json* t = r.Field("texture", Need::Optional, "a picture path"))
            Picture(*t, r.PointerOf("texture"), c.texture);
        if (const json* t = r.Field("textureEmission", Need::Optional, "a picture path")) {
            Picture(*t, r.PointerOf("textureEmission"), c.textureEmission);
        }
        r.Finish();
    }

    void ReadSpecialPrefab(const json& v, const std::string& pointer, SpecialPrefabDef& p) {
        JsonObjectReader r(ctx_, v, pointer);
        r.String("id", p.id, Need::Required, false);
        if (const json* t = r.Field("prefab", Need::Required, "a template name")) {
            DataReferences::ReadTemplate(env_, ctx_, *t, r.PointerOf("prefab"), p.prefab, false,
                                         [](const std::string& name) {
                                             const auto all = AmbianceTemplates::All();
                                             // The names are compared with the fixed list of
                                             // decorations, so this check needs no scene or filled
                                             // registry.
                                             return std::find(all.begin(), all.end(), name) != all.end();
                                         });
        }
        // The two offsets need not be ordered per axis: the spawner interpolates between them, so
        // going from z = 1 to z = -1 is as valid as the reverse.
        if (const json* o = r.Field("offsetMin", Need::Required, "[x, y, z]")) {
            DataReferences::ReadVec3(ctx_, *o, r.PointerOf("offsetMin"), p.offsetMin);
        }
        if (const json* o = r.Field("offsetMax", Need::Required, "[x, y, z]")) {
            DataReferences::ReadVec3(ctx_, *o, r.PointerOf("offsetMax"), p.offsetMax);
        }
        r.Finish();
    }

    // Held by reference, so the environment must outlive the parser; the parser is a temporary
    // inside AmbiancesLoader::Parse.
    const DefinitionsEnvironment& env_;
    // The one error state of a parse, shared by the readers at every depth.
    JsonReadContext ctx_;
    std::set<std::string> ambianceNames_;
    std::set<std::string> specialIds_;      // with the flipped ones
    std::set<std::string> baseSpecialIds_;  // the ids special colours may name
};

}  // namespace

DefResult<AmbiancesFile> AmbiancesLoader::Parse(std::string_view text, const DefinitionsEnvironment& env,
                                                std::string_view file) {
    // A fresh parser per call keeps the ids of one text from clashing with those of another.
    return DefinitionsLoader::ParseGuarded(env, file, [&] { return AmbiancesParser(env, file).Parse(text); });
}

// The file name is passed on to Parse as well, so that errors found inside the text can name their
// file.
DefResult<AmbiancesFile> AmbiancesLoader::Load(const DefinitionsEnvironment& env, std::string_view file) {
    return DefinitionsLoader::LoadFile(env, file,
                                       [&](const std::string& text) { return Parse(text, env, file); });
}

// For callers without an error path of their own: they get the plain value, and a failed load is
// left to ValueOrExit.
AmbiancesFile LoadAmbiancesOrExit(const DefinitionsEnvironment& env, std::string_view file) {
    return ValueOrExit(AmbiancesLoader::Load(env, file));
}

}  // namespace gr
