#pragma once

// The key of a counted value: an enum category plus a string id, compared by value.
//
//   using MyKey = TUTypeStrId<MyCategory>;
//   MyKey coins{MyCategory::Coins};              // id ""
//   std::unordered_map<MyKey, int64_t, TUTypeStrIdHash> counts;
//
// A key read back from a file is a new object; it finds the same entry because equality and the hash only
// look at the two fields. The hash lives in memory only: nothing written to disk depends on it.

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace gr {

template <class EnumType>
struct TUTypeStrId {
    static_assert(std::is_enum_v<EnumType>, "a transaction-unit key is keyed by an enum");
    using Category = EnumType;

    EnumType type{};
    std::string id;

    TUTypeStrId() = default;
    explicit TUTypeStrId(EnumType type, std::string id = {}) : type(type), id(std::move(id)) {}

    // Ordinal comparison of the id, so "a" and "A" are different keys.
    friend bool operator==(const TUTypeStrId& a, const TUTypeStrId& b) {
        return a.type == b.type && a.id == b.id;
    }
    friend bool operator!=(const TUTypeStrId& a, const TUTypeStrId& b) { return !(a == b); }

    size_t Hash() const {
        using U = std::underlying_type_t<EnumType>;
        const size_t h = std::hash<std::string>{}(id);
        // boost-style mix: enough to keep (type, "") keys of different categories apart.
        return h ^ (std::hash<U>{}(static_cast<U>(type)) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};

// Hash for any TUTypeStrId (and types derived from one).
struct TUTypeStrIdHash {
    template <class Key>
    size_t operator()(const Key& key) const {
        return key.Hash();
    }
};

}  // namespace gr
