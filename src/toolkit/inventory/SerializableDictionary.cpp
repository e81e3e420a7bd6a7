/*
 * Words the two errors with which OnAfterDeserialize rejects its lists.
 */
#include "toolkit/inventory/SerializableDictionary.h"

#include "platform/engine/Log.h"

namespace gr::detail {

std::string KeysValuesCountError(size_t keyCount, size_t valueCount) {
    return Format(
        "there are {0} keys and {1} values after deserialization. Make sure that both key and value types "
        "are "
        "serializable.",
        keyCount, valueCount);
}

// Both positions count from 0: for the keys a, b, a the message names key 2 and key 0.
std::string RepeatedKeyError(size_t index, size_t firstIndex) {
    return Format("key {0} is the same as key {1} after deserialization. Each key may appear only once.",
                  index, firstIndex);
}

}  // namespace gr::detail
