/*
 * Holds one process-wide platform value and converts between the platform kinds and their names.
 * The value starts as the kind chosen by the build's predefined macros, and SetRuntimePlatform
 * replaces it for every later reader. Name lookups in both directions scan the same table, so a
 * name that is given out parses back to its kind.
 */
#include "toolkit/util/RuntimePlatform.h"

#include <array>
#include <utility>

namespace gr {

namespace {

constexpr std::array<std::pair<RuntimePlatform, const char*>, 6> kNames{{
    {RuntimePlatform::LinuxDesktop, "LinuxDesktop"},
    {RuntimePlatform::WindowsDesktop, "WindowsDesktop"},
    {RuntimePlatform::MacDesktop, "MacDesktop"},
    {RuntimePlatform::Web, "Web"},
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::iOS, "iOS"},
}};

RuntimePlatform current = BuildRuntimePlatform();

}  // namespace

RuntimePlatform BuildRuntimePlatform() {
#if defined(__EMSCRIPTEN__)
    // The macros are tested in order and the first match wins; a target that matches none counts
    // as LinuxDesktop.
    return RuntimePlatform::Web;
#elif defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::MacDesktop;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsDesktop;
#else
    return RuntimePlatform::LinuxDesktop;
#endif
}

RuntimePlatform CurrentRuntimePlatform() {
    return current;
}

void SetRuntimePlatform(RuntimePlatform platform) {
    current = platform;
}

const char* RuntimePlatformName(RuntimePlatform platform) {
    for (const auto& [kind, name] : kNames)
        if (kind == platform) return name;
    return "Unknown";
}

std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) {
    for (const auto& [kind, text] : kNames)
        if (name == text) return kind;
    return std::nullopt;
}

const char* RuntimePlatformNames() {
    // Written out by hand, so a new kind has to be added here as well as in kNames.
    return "LinuxDesktop, WindowsDesktop, MacDesktop, Web, Android, iOS";
}

}  // namespace gr
