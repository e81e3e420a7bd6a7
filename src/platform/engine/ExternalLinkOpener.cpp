/*
 * Decides whether a string is a web link that may be opened, and logs the ones it refuses.
 */
#include "platform/engine/ExternalLinkOpener.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Log.h"

namespace gr {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only `text` is lowered, so `prefix` must be given in lower case. The cast matters
        // because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebLink(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // A host must follow: "https://" alone, or a path, query or fragment right away, is no link.
    if (rest == url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so unescaped UTF-8 is accepted.
        return byte <= 0x20 || byte == 0x7f;
    });
}

bool AcceptWebLink(const std::string& url) {
    if (IsWebLink(url)) return true;
    Log::Error("Refused to open {0}: only http and https links are opened", url);
    return false;
}

}  // namespace gr
