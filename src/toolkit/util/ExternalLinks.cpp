/*
 * Forwards links to a single shared opener pointer; while that is null, Open logs an error and
 * returns false instead of dereferencing it.
 */
#include "toolkit/util/ExternalLinks.h"

#include "platform/engine/Log.h"

namespace gr {

namespace {
IExternalLinks* backend = nullptr;
}

void ExternalLinks::SetBackend(IExternalLinks* links) {
    backend = links;
}

IExternalLinks* ExternalLinks::Backend() {
    return backend;
}

bool ExternalLinks::Open(const std::string& url) {
    if (backend == nullptr) {
        Log::Error("No external link opener set, {0} not opened", url);
        return false;
    }
    return backend->Open(url);
}

}  // namespace gr
