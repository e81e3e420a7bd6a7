/*
 * Connects the player skins to the general customizable controller and builds the localization key
 * of a skin's name. The constructor hands the base its accessors for the catalogue and for the
 * saved state. A display name is found in two steps: the skin's name becomes a lower-case UTF-8
 * key, and a given lookup or the scene's localization manager turns that key into text. The
 * lower-casing is done by hand, so the locale of the process has no say in it.
 */
#include "meta/customizables/PlayerSkinController.h"

#include <utility>

#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace gr {

// The base is built before the member, so the getter takes its raw pointer before the parameter is
// moved into metaDef; the member then keeps that pointer valid.
PlayerSkinController::PlayerSkinController(SavedDataController& savedDataController,
                                           std::shared_ptr<const MetaDef> metaDef,
                                           ApplyDelegate applyDelegate, PayDelegate payDelegate)
    : CustomizableController<PlayerSkinDef, PlayerSkinData>(
          savedDataController,
          [meta = metaDef.get()]() -> const DefList& {
              // Static because the getter returns a reference, which must outlive the call.
              static const DefList none;
              return meta ? meta->playerSkins : none;
          },
          [](SavedData& data) -> PlayerSkinsData& { return data.playerSkins; }, std::move(applyDelegate),
          std::move(payDelegate)),
      metaDef(std::move(metaDef)) {}

namespace {

// Lower case of one code point by the invariant rules, for the scripts a skin name may use (Latin, Greek,
// Cyrillic); any other code point is its own lower case.
char32_t InvariantLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130) return U'i';  // dotted capital I: plain i, whatever the locale
        if (c == 0x178) return 0xFF;
        // In this block a capital is followed by its small letter, but capitals are odd in two
        // stretches and even elsewhere: 0x139 gives 0x13A, 0x100 gives 0x101.
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool evenUpper = !oddUpper && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F;
        if (oddUpper && (c & 1) == 1) return c + 1;
        if (evenUpper && (c & 1) == 0) return c + 1;
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    // These capitals lie 0x50 below their small letters: 0x401 gives 0x451.
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

// Encodes up to three bytes, enough for c below 0x10000, which is all that the caller's two- and
// three-byte sequences can hold.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string PlayerSkinLocKey(std::string_view skinId) {
    const std::string key = "skin_" + std::string(skinId);
    std::string lower;
    lower.reserve(key.size());
    for (size_t i = 0; i < key.size();) {
        const auto b0 = static_cast<unsigned char>(key[i]);
        // Two- and three-byte sequences cover every code point InvariantLower changes; anything else
        // (four-byte sequences, stray bytes) is copied as it is.
        if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < key.size() && (key[i + 1] & 0xC0) == 0x80) {
            // Decoding is needed because lower-casing can change the lead byte too: D0 A0 is
            // 0x420, which becomes 0x440, written D1 80.
            const char32_t c = ((b0 & 0x1F) << 6) | (key[i + 1] & 0x3F);
            AppendUtf8(lower, InvariantLower(c));
            i += 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF && i + 2 < key.size() && (key[i + 1] & 0xC0) == 0x80 &&
                   (key[i + 2] & 0xC0) == 0x80) {
            const char32_t c = ((b0 & 0x0F) << 12) | ((key[i + 1] & 0x3F) << 6) | (key[i + 2] & 0x3F);
            AppendUtf8(lower, InvariantLower(c));
            i += 3;
        } else {
            lower += static_cast<char>(b0 < 0x80 ? static_cast<char>(InvariantLower(b0)) : key[i]);
            i += 1;
        }
    }
    return lower;
}

std::string GetLocalizedName(const PlayerSkinDef& skin,
                             const std::function<std::string(std::string_view key)>& localize) {
    const std::string key = PlayerSkinLocKey(skin.name);
    // Without a lookup the key itself is returned.
    return localize ? localize(key) : key;
}

std::string GetLocalizedName(const PlayerSkinDef& skin) {
    const LocalizationManager* manager = LocalizationManager::Instance();
    return LocalizationUtils::Localize(manager != nullptr ? manager->CurrentLocale() : nullptr,
                                       PlayerSkinLocKey(skin.name));
}

}  // namespace gr
