#pragma once

// Checks shared by the definitions loaders (core.json, meta.json, ambiances.json): names of pictures and
// templates read from authored JSON, reported in the one-message form of JsonReader.h.

#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "core/DefinitionsLoader.h"
#include "platform/engine/JsonReader.h"

namespace gr {

class DataReferences {
public:
    // A path under data/ that exists and reads as a picture (through env.pictureExists and
    // env.pictureReadable when set); empty allowed when allowNone.
    static bool ReadPicture(const DefinitionsEnvironment& env, JsonReadContext& ctx, const nlohmann::json& v,
                            std::string_view pointer, std::string& out, bool allowNone);
    // A template name that env.templateExists (when set) or `alsoKnown` accepts; empty when allowNone.
    template <class Known>
    static bool ReadTemplate(const DefinitionsEnvironment& env, JsonReadContext& ctx, const nlohmann::json& v,
                             std::string_view pointer, std::string& out, bool allowNone, Known&& alsoKnown) {
        if (!ReadString(ctx, v, pointer, out, allowNone)) return false;
        if (out.empty() || !env.templateExists || env.templateExists(out) || alsoKnown(out)) return true;
        ctx.Fail(pointer, "unknown template \"" + out + "\"");
        return false;
    }
    // Only the names env.templateExists accepts.
    static bool ReadTemplate(const DefinitionsEnvironment& env, JsonReadContext& ctx, const nlohmann::json& v,
                             std::string_view pointer, std::string& out, bool allowNone) {
        return ReadTemplate(env, ctx, v, pointer, out, allowNone, [](const std::string&) { return false; });
    }
    // [x, y, z], finite numbers.
    static bool ReadVec3(JsonReadContext& ctx, const nlohmann::json& v, std::string_view pointer,
                         glm::vec3& out);
    // Relative, inside the data folder: no "..", no leading "/", no drive or backslash.
    static bool IsSafeRelativePath(std::string_view path);
};

}  // namespace gr
