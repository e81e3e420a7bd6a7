// Random bytes into the definitions loader: it must answer with a value or a message, never crash, hang or
// throw. An input may carry a second file after a "\n--8<--\n" line: the loader is then served that text
// for every file core.json names, so the fuzzer also reaches the target files' reader.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/CoreTemplates.h"
#include "core/DefinitionsLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSeparator = "\n--8<--\n";
    const size_t cut = input.find(kSeparator);
    const std::string_view core = input.substr(0, cut);
    const std::string other =
        cut == std::string_view::npos ? "" : std::string(input.substr(cut + kSeparator.size()));

    gr::DefinitionsEnvironment env;
    env.readText = [&](const std::string&) -> std::optional<std::string> {
        if (cut == std::string_view::npos) return std::nullopt;
        return other;
    };
    env.templateExists = [](std::string_view name) { return gr::CoreTemplates::Contains(name); };
    env.pictureExists = [](const std::string& rel) { return rel.find("missing") == std::string::npos; };

    const gr::CoreDefResult result = gr::DefinitionsLoader::ParseCoreDef(core, env);
    // A failure always says which file; a success always has a playable minimum.
    if (!result) {
        if (result.error().rfind("data/", 0) != 0) std::abort();
    } else {
        const gr::CoreDef& def = *result.value();
        if (def.levels.empty() || def.levelsAlt1.empty() || def.levelsUnlockCategories.empty() ||
            def.distancesSteps.empty() || def.targetsList.empty() || def.opponents.empty() ||
            def.names.names.empty()) {
            std::abort();
        }
        for (int64_t index : {int64_t{-1}, int64_t{0}, int64_t{1000}}) {
            if (def.GetLevel(index) == nullptr) std::abort();
        }
    }
    return 0;
}
