/*
 * Checks single JSON values that name a picture or hold a 3D vector, and reports a bad one at its
 * JSON pointer through the read context. A picture value is read as a string, passes the path
 * check, and only then reaches the environment's existence and readability callbacks, so those see
 * no path that leaves the data folder by its spelling. A callback that is not set skips its check.
 */
#include "core/DataReferences.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace gr {

bool DataReferences::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second pass starts at 2,
    // equal to the size, finds an empty part and refuses the path.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool DataReferences::ReadPicture(const DefinitionsEnvironment& env, JsonReadContext& ctx,
                                 const nlohmann::json& v, std::string_view pointer, std::string& out,
                                 bool allowNone) {
    if (!ReadString(ctx, v, pointer, out, allowNone)) return false;
    if (out.empty()) return true;
    if (!IsSafeRelativePath(out)) {
        ctx.Fail(pointer, "expected a picture path under data/, got \"" + out + "\"");
        return false;
    }
    if (env.pictureExists && !env.pictureExists(out)) {
        ctx.Fail(pointer, "picture not found: " + env.FileName(out));
        return false;
    }
    if (env.pictureReadable && !env.pictureReadable(out)) {
        ctx.Fail(pointer, "picture not readable: " + env.FileName(out) + " (expected a PNG or JPEG image)");
        return false;
    }
    return true;
}

bool DataReferences::ReadVec3(JsonReadContext& ctx, const nlohmann::json& v, std::string_view pointer,
                              glm::vec3& out) {
    if (ctx.failed()) return false;
    bool ok = v.is_array() && v.size() == 3;
    glm::vec3 value{0.0f};
    for (size_t i = 0; ok && i < 3; ++i) {
        // NAN stands in for a non-number, so the finite test below refuses wrong types too.
        const double d = v[i].is_number() ? v[i].get<double>() : NAN;
        ok = std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
        if (ok) value[static_cast<int>(i)] = static_cast<float>(d);
    }
    if (!ok) {
        ctx.Fail(pointer, "expected [x, y, z] (three numbers)");
        return false;
    }
    out = value;
    return true;
}

}  // namespace gr
