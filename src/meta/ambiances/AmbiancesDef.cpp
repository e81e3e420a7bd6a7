/*
 * Answers lookups in the loaded ambiance data by walking its short lists in order, with exact,
 * case-sensitive comparison.
 */
#include "meta/ambiances/AmbiancesDef.h"

#include <algorithm>

namespace gr {

// The result points into specialColors, so it is valid only while this definition lives.
const SpecialColorDef* AmbianceDef::GetSpecialColor(std::string_view id) const {
    for (const SpecialColorDef& sc : specialColors)
        if (sc.id == id) return &sc;
    return nullptr;
}

const SpecialPrefabDef* AmbianceDef::GetSpecialPrefab(std::string_view id) const {
    for (const SpecialPrefabDef& sp : specialPrefabs)
        if (sp.id == id) return &sp;
    return nullptr;
}

bool AmbianceDef::Hides(std::string_view elementId) const {
    return std::find(hiddenElementsIds.begin(), hiddenElementsIds.end(), elementId) !=
           hiddenElementsIds.end();
}

const AmbianceDef* AmbiancesDef::Find(std::string_view name) const {
    // Null list entries are skipped, and the first match wins.
    for (const auto& a : ambiances)
        if (a && a->name == name) return a.get();
    return nullptr;
}

}  // namespace gr
