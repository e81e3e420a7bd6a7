#pragma once

// A hash map that can be written as two parallel lists, `keys` and `values`, and read back from them.
//
//   dict.OnBeforeSerialize();                      // keys/values = the pairs, in enumeration order
//   write(dict.keys, dict.values);
//   ...
//   read(dict.keys, dict.values);
//   if (std::string error = dict.OnAfterDeserialize(); !error.empty()) ...   // reject the whole file
//
// The lists are only meaningful around writing and reading. Enumeration follows insertion order, so the same
// map always writes the same lists, whatever standard library it was built with.

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gr {

namespace detail {
// "there are {0} keys and {1} values after deserialization. ..." with the two counts.
std::string KeysValuesCountError(size_t keyCount, size_t valueCount);
// The key at `index` equals the one at `firstIndex`.
std::string RepeatedKeyError(size_t index, size_t firstIndex);
}  // namespace detail

template <class TKey, class TValue, class Hash = std::hash<TKey>>
class SerializableDictionary {
public:
    using Entry = std::pair<TKey, TValue>;

    std::vector<TKey> keys;
    std::vector<TValue> values;

    size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    bool ContainsKey(const TKey& key) const { return index.find(key) != index.end(); }

    const TValue* Find(const TKey& key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    TValue* Find(const TKey& key) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }

    // The value under key, inserted as TValue{} when absent.
    TValue& operator[](const TKey& key) {
        auto [it, inserted] = index.try_emplace(key, entries.size());
        if (inserted) entries.emplace_back(key, TValue{});
        return entries[it->second].second;
    }
    void Set(const TKey& key, TValue value) { (*this)[key] = std::move(value); }

    bool Remove(const TKey& key) {
        auto it = index.find(key);
        if (it == index.end()) return false;
        const size_t at = it->second;
        index.erase(it);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, i] : index)
            if (i > at) --i;
        return true;
    }

    void Clear() {
        entries.clear();
        index.clear();
    }

    // Pairs in enumeration (insertion) order.
    typename std::vector<Entry>::const_iterator begin() const { return entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return entries.end(); }

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(entries.size());
        values.reserve(entries.size());
        for (const auto& [k, v] : entries) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    // Rebuilds the map from the lists, pair by pair. Returns an empty string, or what is wrong: lists of
    // different lengths, or a key given twice (the map could only keep one of them). On failure the map is
    // left empty.
    std::string OnAfterDeserialize() {
        Clear();
        if (keys.size() != values.size()) return detail::KeysValuesCountError(keys.size(), values.size());
        entries.reserve(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            auto [it, inserted] = index.try_emplace(keys[i], entries.size());
            if (!inserted) {
                const size_t first = it->second;
                Clear();
                return detail::RepeatedKeyError(i, first);
            }
            entries.emplace_back(keys[i], values[i]);
        }
        return {};
    }

private:
    std::vector<Entry> entries;
    std::unordered_map<TKey, size_t, Hash> index;
};

}  // namespace gr
