// Random bytes as a saved-data file: reading must answer with a record or a message, never crash, hang or
// throw; and whatever record it accepts must write out and read back unchanged, or the next launch would
// lose progress.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "meta/save/SavedData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    gr::SavedDataReadResult first = gr::SavedDataFromJson(input, "SavedData.json");
    if (!first.ok) {
        if (first.error.empty()) std::abort();
        return 0;
    }
    const std::string written = gr::SavedDataToJson(first.record);
    gr::SavedDataReadResult again = gr::SavedDataFromJson(written, "SavedData.json");
    if (!again.ok) std::abort();
    if (gr::SavedDataToJson(again.record) != written) std::abort();
    return 0;
}
