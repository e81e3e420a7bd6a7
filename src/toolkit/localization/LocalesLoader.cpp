/*
 * Reads the list of locale files and then each locale named in it, turning JSON text into checked
 * LocaleDef objects. Load gets the texts through the callbacks in LocaleFiles, passes the list to
 * ParseList and each file to ParseLocale, which hands its texts to ReadKeys. Problems found while
 * parsing are recorded in a JsonReadContext and become a failed result that names the file.
 * Loading is all or nothing: the first failure is returned and no partial list comes out.
 */
#include "toolkit/localization/LocalesLoader.h"

#include <exception>
#include <set>
#include <utility>

#include "platform/engine/Resources.h"

namespace gr {

using nlohmann::json;

namespace {

// Unknown serves both as the highest accepted language number and as the starting value before the
// field is read.
constexpr int kLastLanguage = static_cast<int>(SystemLanguage::Unknown);

void ReadKeys(JsonReadContext& ctx, const json& v, const std::string& pointer, KeysDic& out) {
    JsonObjectReader r(ctx, v, pointer);
    r.Strings("keys", out.keys);
    if (const json* values = r.Field("values", Need::Required, "an array of texts")) {
        ReadArray(ctx, *values, r.PointerOf("values"), false, [&](const json& e, const std::string& p) {
            // Adds an empty text first and has ReadString fill it in place, so the texts keep the
            // order of the array and line up with the keys by position.
            return ReadString(ctx, e, p, out.values.emplace_back());
        });
    }
    r.Finish();
    // After a failed read the lists may be incomplete, and comparing their lengths would say
    // nothing about the file.
    if (ctx.failed()) return;
    if (out.keys.size() != out.values.size()) {
        ctx.Fail(pointer, "there are " + std::to_string(out.keys.size()) + " keys and " +
                              std::to_string(out.values.size()) + " texts: each key needs its text");
        return;
    }
    // Named where it is, which the dictionary's own message (ranks only) would not do.
    std::set<std::string_view> seen;
    // The set holds views into out.keys, so that list must not change while the set is in use.
    for (size_t i = 0; i < out.keys.size(); ++i) {
        if (!seen.insert(out.keys[i]).second) {
            ctx.Fail(JsonPointerChild(JsonPointerChild(pointer, "keys"), i),
                     "the key \"" + out.keys[i] + "\" is given twice");
            return;
        }
    }
    // Builds the lookup from the two lists; without it Find would see an empty map. Unequal
    // lengths and repeated keys, the two errors it can return, were ruled out above, so the result
    // is not checked.
    out.OnAfterDeserialize();
}

}  // namespace

// Gives the name shown in error messages; the text itself is fetched through readText with the
// relative path.
std::string LocaleFiles::FileName(const std::string& relPath) const {
    return fileName ? fileName(relPath) : "data/" + relPath;
}

LocaleFiles LocaleFiles::FromResources() {
    LocaleFiles files;
    files.readText = [](const std::string& rel) { return Resources::ReadText(rel); };
    files.fileName = [](const std::string& rel) { return Resources::FullPath(rel); };
    return files;
}

DefResult<std::vector<std::string>> LocalesLoader::ParseList(std::string_view text,
                                                             std::string_view fileName) {
    // Exceptions thrown while parsing become a failed result too, so callers have one kind of
    // error to handle.
    try {
        JsonReadContext ctx{std::string(fileName)};
        std::vector<std::string> files;
        if (const std::optional<json> doc = ParseJsonText(ctx, text)) {
            JsonObjectReader r(ctx, *doc, "");
            r.Strings("locales", files);
            r.Finish();
            std::set<std::string_view> seen;
            // Stops at the first repeat, or at once if reading already failed. Names are compared
            // exactly as written, so two spellings of one path count as different.
            for (size_t i = 0; i < files.size() && !ctx.failed(); ++i) {
                if (!seen.insert(files[i]).second)
                    ctx.Fail(JsonPointerChild("/locales", i), "\"" + files[i] + "\" is listed twice");
            }
        }
        if (ctx.failed()) return DefResult<std::vector<std::string>>::Fail(ctx.error());
        return DefResult<std::vector<std::string>>::Ok(std::move(files));
    } catch (const std::exception& e) {
        return DefResult<std::vector<std::string>>::Fail(std::string(fileName) + ": " + e.what());
    }
}

DefResult<LocaleDef> LocalesLoader::ParseLocale(std::string_view text, std::string_view fileName) {
    try {
        JsonReadContext ctx{std::string(fileName)};
        LocaleDef locale;
        if (const std::optional<json> doc = ParseJsonText(ctx, text)) {
            JsonObjectReader r(ctx, *doc, "");
            int language = kLastLanguage;
            // The range is given here because the cast below accepts any number without checking
            // it.
            r.Int("language", language, IntRange::Between(0, kLastLanguage));
            locale.language = static_cast<SystemLanguage>(language);
            r.String("languageCode", locale.languageCode, Need::Required, false);
            if (const json* keys =
                    r.Field("keys", Need::Required, "an object with the lists keys and values"))
                ReadKeys(ctx, *keys, r.PointerOf("keys"), locale.keys);
            r.Finish();
        }
        // The context is asked only after all fields have been read; until then `locale` may be
        // partly filled and must not be handed out.
        if (ctx.failed()) return DefResult<LocaleDef>::Fail(ctx.error());
        return DefResult<LocaleDef>::Ok(std::move(locale));
    } catch (const std::exception& e) {
        return DefResult<LocaleDef>::Fail(std::string(fileName) + ": " + e.what());
    }
}

LocalesListResult LocalesLoader::Load(const LocaleFiles& files, std::string_view listFile) {
    const std::string listName = files.FileName(std::string(listFile));
    const auto read = [&files](const std::string& rel) {
        // An unset readText is treated like a missing file instead of being called, which would
        // throw.
        return files.readText ? files.readText(rel) : std::nullopt;
    };
    const std::optional<std::string> listText = read(std::string(listFile));
    if (!listText) return LocalesListResult::Fail(listName + ": file not found");
    DefResult<std::vector<std::string>> names = ParseList(*listText, listName);
    if (!names) return LocalesListResult::Fail(names.error());

    auto list = std::make_shared<LocalesList>();
    // Files are read in the listed order, which decides the default: the first name becomes the
    // first locale.
    for (size_t i = 0; i < names.value().size(); ++i) {
        const std::string& rel = names.value()[i];
        const std::string pointer = JsonPointerChild("/locales", i);
        const std::optional<std::string> text = read(rel);
        if (!text)
            return LocalesListResult::Fail(listName + ": " + pointer +
                                           ": file not found: " + files.FileName(rel));
        DefResult<LocaleDef> locale = ParseLocale(*text, files.FileName(rel));
        if (!locale) return LocalesListResult::Fail(locale.error());
        // Each language may be served by one locale only, and this includes Unknown. Every earlier
        // pass either added one locale or returned, so locale j came from name j and the message
        // can point to the other file.
        for (size_t j = 0; j < list->locales.size(); ++j) {
            if (list->locales[j]->language != locale.value().language) continue;
            return LocalesListResult::Fail(files.FileName(rel) +
                                           ": /language: " + SystemLanguageName(locale.value().language) +
                                           " is already the language of " + names.value()[j]);
        }
        // The locale is moved from here, so this has to follow the language check that still reads
        // it. From now on it is shared as const.
        list->locales.push_back(std::make_shared<const LocaleDef>(std::move(locale.value())));
    }
    return LocalesListResult::Ok(std::move(list));
}

}  // namespace gr
