/*
 * Keeps a raw pointer to the chosen locale and answers text lookups through it. SetLanguage
 * searches the shared list, while TestLocale takes its argument as given; both update the pointer
 * before firing OnLangChanged, so a subscriber that looks up its key again already gets the new
 * language.
 */
#include "toolkit/localization/LocalizationManager.h"

#include "platform/engine/Log.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace gr {

void LocaleDef::Test() const {
    if (LocalizationManager* manager = LocalizationManager::Instance()) manager->TestLocale(this);
}

void LocalizationManager::OnCreate() {
    if (autoSetLang) SetLanguage(SystemLanguages::Current());
}

void LocalizationManager::SetLanguage(SystemLanguage lang) {
    // Cleared before the list is checked, so an empty list leaves no locale behind. That path
    // returns without firing OnLangChanged.
    currentLocale = nullptr;
    if (!localesList || localesList->locales.empty()) {
        Log::Error(this, "No locale defined");
        return;
    }
    // Resolved before the search, so the fallback message names the device's language instead of
    // Unknown.
    if (lang == SystemLanguage::Unknown) lang = SystemLanguages::Current();
    for (const auto& locale : localesList->locales) {
        if (locale && locale->language == lang) {
            currentLocale = locale.get();
            break;
        }
    }
    if (currentLocale == nullptr) {
        // The first entry may itself be null, hence the check in the message below.
        currentLocale = localesList->locales.front().get();
        Log::Info(
            this, "No specific locale found for language{0}. Using default : {1}", SystemLanguageName(lang),
            SystemLanguageName(currentLocale != nullptr ? currentLocale->language : SystemLanguage::Unknown));
    }
    OnLangChanged.Invoke();
}

void LocalizationManager::TestLocale(const LocaleDef* locale) {
    currentLocale = locale;
    OnLangChanged.Invoke();
}

std::string LocalizationManager::Localize(std::string_view key) const {
    return LocalizationUtils::Localize(currentLocale, key);
}

std::string LocalizationManager::LocalizeFormatArgs(std::string_view key,
                                                    const std::vector<FormatArg>& args) const {
    std::string text = Localize(key);
    if (std::optional<std::string> formatted = FormatComposite(text, args)) return std::move(*formatted);
    Log::Warning(this, "Locale key {0} does not match the required format", key);
    return text;
}

LocalizationManager::DebugRow LocalizationManager::DrawDebug() const {
    DebugRow row;
    if (!localesList) return row;
    for (const auto& locale : localesList->locales) {
        if (!locale) continue;
        // Compared by address: a locale set through TestLocale from outside the list highlights no
        // button.
        row.buttons.push_back({locale->languageCode, locale->language, locale.get() == currentLocale});
    }
    return row;
}

}  // namespace gr
