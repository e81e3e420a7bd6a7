#include "toolkit/util/UniqueInstance.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace gr::detail {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Namespaces and enclosing classes are not part of the name the game shows.
    const std::size_t colon = name.rfind("::", name.find('<'));
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace gr::detail
