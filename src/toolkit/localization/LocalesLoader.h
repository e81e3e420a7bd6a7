#pragma once

// Reads the locales: data/locales.json lists the locale files in order (the first is the default), and
// each data/locales/<code>.json holds one locale:
//
//   locales.json:   {"locales": ["locales/en.json", "locales/fr.json"]}
//   locales/fr.json: {"language": 14, "languageCode": "FR",
//                     "keys": {"keys": ["BTN_PLAY", ...], "values": ["Jouer", ...]}}
//
// `language` is the device language the locale serves (the numbers of SystemLanguage, 0 to 42); the keys
// and their texts are two parallel lists of the same length, keys non-empty and unique. Two locales may not
// serve the same language (the second could never be chosen), nor may a file be listed twice. Keys starting
// with "_" are comments; any other unknown key is refused as a typo. A bad file gives one message in the
// shape of the other definitions:
//     data/locales/fr.json: /keys/keys/12: key 12 is the same as key 3 ...
//
//   LocaleFiles files{env.readText, [&env](const std::string& rel) { return env.FileName(rel); }};
//   DefResult<std::shared_ptr<const LocalesList>> locales = LocalesLoader::Load(files);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/JsonReader.h"
#include "toolkit/localization/LocaleDef.h"

namespace gr {

struct LocaleFiles {
    // A file under the data folder ("locales/fr.json"), or nullopt when it cannot be read.
    std::function<std::optional<std::string>(const std::string& relPath)> readText;
    // The file as it is opened, for messages; unset: "data/<relPath>".
    std::function<std::string(const std::string& relPath)> fileName;

    std::string FileName(const std::string& relPath) const;
    // Through Resources (the engine's data folder).
    static LocaleFiles FromResources();
};

using LocalesListResult = DefResult<std::shared_ptr<const LocalesList>>;

class LocalesLoader {
public:
    static constexpr std::string_view ListFileName = "locales.json";

    static LocalesListResult Load(const LocaleFiles& files, std::string_view listFile = ListFileName);

    // The pieces, on text already read; fileName only prefixes the messages. Never throw, whatever the bytes.
    static DefResult<std::vector<std::string>> ParseList(std::string_view text, std::string_view fileName);
    static DefResult<LocaleDef> ParseLocale(std::string_view text, std::string_view fileName);
};

}  // namespace gr
