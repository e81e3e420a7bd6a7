// Random bytes into the locale reader and the composite formats of its texts: an answer or a message,
// never a crash, a hang or a throw. Whatever reads as a locale must give back each text under its key.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/localization/CompositeFormat.h"
#include "toolkit/localization/LocalesLoader.h"
#include "toolkit/localization/LocalizationUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<gr::FormatArg> args = {7, "name", -12};

    // The bytes as a text of a locale: without braces it is its own result.
    const std::optional<std::string> formatted = gr::FormatComposite(input, args);
    if (input.find_first_of("{}") == std::string_view::npos && formatted != std::string(input)) std::abort();

    const gr::DefResult<gr::LocaleDef> result = gr::LocalesLoader::ParseLocale(input, "data/locales/xx.json");
    if (!result) {
        if (result.error().rfind("data/locales/xx.json: ", 0) != 0) std::abort();
        return 0;
    }
    const gr::LocaleDef& locale = result.value();
    if (locale.keys.Count() != locale.keys.keys.size() || locale.languageCode.empty()) std::abort();
    for (size_t i = 0; i < locale.keys.keys.size(); ++i) {
        if (gr::LocalizationUtils::Localize(&locale, locale.keys.keys[i]) != locale.keys.values[i])
            std::abort();
        (void)gr::FormatComposite(locale.keys.values[i], args);
    }
    return 0;
}
