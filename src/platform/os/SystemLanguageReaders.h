#pragma once

// Where each build reads the device's language (SystemLanguage.h):
//   EnvironmentSystemLanguage   the locale environment as gettext reads it: the first of LC_ALL,
//                               LC_MESSAGES and LANG that is set; when that is not "C" or "POSIX", the first
//                               entry of LANGUAGE (a ':' list) comes before it. Read at each call.
//   BrowserSystemLanguage       the browser's navigator.language (web build only).

#include "platform/engine/SystemLanguage.h"

namespace gr {

class EnvironmentSystemLanguage final : public ISystemLanguage {
public:
    SystemLanguage Language() const override;
    std::string LocaleName() const override;
};

#if defined(__EMSCRIPTEN__)
class BrowserSystemLanguage final : public ISystemLanguage {
public:
    SystemLanguage Language() const override;
    std::string LocaleName() const override;
};
#endif

}  // namespace gr
