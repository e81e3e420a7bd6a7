#pragma once

// The kind of device the game runs on, for the few things that differ per store or system (the rating
// link). The app sets it at start-up; until then it is the build's own guess (Web for the web build, Linux
// desktop natively).
//
//   SetRuntimePlatform(RuntimePlatform::Web);
//   if (CurrentRuntimePlatform() == RuntimePlatform::Android) ...
//
// Authored data names the kinds as RuntimePlatformName gives them: "LinuxDesktop", "WindowsDesktop",
// "MacDesktop", "Web", "Android", "iOS".

#include <optional>
#include <string_view>

namespace gr {

enum class RuntimePlatform { LinuxDesktop, WindowsDesktop, MacDesktop, Web, Android, iOS };

RuntimePlatform BuildRuntimePlatform();
RuntimePlatform CurrentRuntimePlatform();
void SetRuntimePlatform(RuntimePlatform platform);

const char* RuntimePlatformName(RuntimePlatform platform);
// Exact, case-sensitive names; nullopt for anything else.
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name);
// "LinuxDesktop, WindowsDesktop, ..." for error messages.
const char* RuntimePlatformNames();

}  // namespace gr
