/*
 * Looks up the key in the manager's current locale and hands the result to the TextWrapper found
 * in Awake.
 */
#include "toolkit/localization/LocalizedText.h"

#include <utility>

#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace gr {

void LocalizedText::Awake() {
    text = GetComponent<TextWrapper>();
}

void LocalizedText::Start() {
    ApplyLocalization();
    // Without a manager at this moment nothing is subscribed, and the text then changes only
    // through direct calls.
    if (LocalizationManager* manager = LocalizationManager::Instance())
        langChanged = manager->OnLangChanged.Subscribe([this] { ApplyLocalization(); });
}

void LocalizedText::ApplyLocalization() {
    if (key.empty()) {
        SetText("");
        return;
    }
    const LocalizationManager* manager = LocalizationManager::Instance();
    // A missing manager is treated as a missing locale, so the label shows "#####".
    SetText(LocalizationUtils::Localize(manager != nullptr ? manager->CurrentLocale() : nullptr, key));
}

void LocalizedText::ChangeKey(std::string newKey) {
    key = std::move(newKey);
    ApplyLocalization();
}

void LocalizedText::SetText(const std::string& content) {
    if (TextWrapper* wrapper = text.Get()) wrapper->SetText(content);
}

}  // namespace gr
