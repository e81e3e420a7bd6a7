#pragma once

// The authored locales: one LocaleDef per language, gathered in a LocalesList whose first entry is the
// default. They are read from data/locales.json and data/locales/*.json (LocalesLoader.h).

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SystemLanguage.h"
#include "toolkit/inventory/SerializableDictionary.h"

namespace gr {

// Key -> text; keys are unique within a locale and compared exactly.
using KeysDic = SerializableDictionary<std::string, std::string>;

struct LocaleDef {
    SystemLanguage language = SystemLanguage::Unknown;  // the device language this locale serves
    std::string languageCode;                           // shown on the debug language row
    KeysDic keys;

    // Debug: makes this locale current in the scene's localization manager, without any check.
    void Test() const;
};

struct LocalesList {
    std::vector<std::shared_ptr<const LocaleDef>> locales;  // the first one is the default
};

}  // namespace gr
