#pragma once

// The scene's one localization service: picks the current locale from the device language at creation and
// answers lookups in it.
//
//   auto* l10n = go->AddComponent<LocalizationManager>(locales);   // SetLanguage(device language) at once
//   LocalizationManager::Instance()->Localize("CAT_CAPITALS");                 // "Capitals"
//   LocalizationManager::Instance()->LocalizeFormat("ROUND_FORMAT", 2, 5);     // "Round 2/5"
//   Subscription s = l10n->OnLangChanged.Subscribe([] { ... });               // after every change
//
// Failures never stop the game: an empty list logs "No locale defined" and every lookup gives "#####"; a
// language no locale serves falls back to the first locale (an information line says which); a missing key
// shows as "#key#"; a text that is not a valid format for its arguments is shown unformatted, with the
// warning "Locale key <key> does not match the required format".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/SystemLanguage.h"
#include "toolkit/localization/CompositeFormat.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/util/UniqueInstance.h"

namespace gr {

class LocalizationManager : public UniqueInstance<LocalizationManager> {
public:
    LocalizationManager() = default;
    explicit LocalizationManager(std::shared_ptr<const LocalesList> localesList, bool autoSetLang = true)
        : localesList(std::move(localesList)), autoSetLang(autoSetLang) {}

    std::shared_ptr<const LocalesList> localesList;
    bool autoSetLang = true;  // pick the device language at creation
    Event<> OnLangChanged;

    // None until a language was set (or when the list is empty).
    const LocaleDef* CurrentLocale() const { return currentLocale; }

    // The first locale serving `lang` (Unknown: the device's language), else the first one.
    void SetLanguage(SystemLanguage lang);
    // Debug: makes `locale` current without any check. It must outlive its time as the current locale.
    void TestLocale(const LocaleDef* locale);

    std::string Localize(std::string_view key) const;
    template <class... Args>
    std::string LocalizeFormat(std::string_view key, const Args&... args) const {
        return LocalizeFormatArgs(key, {FormatArg(args)...});
    }
    std::string LocalizeFormatArgs(std::string_view key, const std::vector<FormatArg>& args) const;

    // The debug language row: the label, then one button per locale in list order; pressing a button
    // calls SetLanguage(its language).
    struct DebugButton {
        std::string label;  // the locale's languageCode
        SystemLanguage language = SystemLanguage::Unknown;
        bool current = false;  // the current locale's button, for the panel to highlight
    };
    struct DebugRow {
        std::string label = "Lang :";
        std::vector<DebugButton> buttons;
    };
    DebugRow DrawDebug() const;

protected:
    void OnCreate() override;

private:
    const LocaleDef* currentLocale = nullptr;
};

}  // namespace gr
