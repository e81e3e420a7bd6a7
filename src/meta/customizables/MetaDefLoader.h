#pragma once

// Loads the meta definition (MetaDef.h) from data/meta.json with the same rules and one-message reports as
// the game definitions (core/DefinitionsLoader.h):
//     data/meta.json: /playerSkins/3/rarity: expected one of COMMON, RARE, LEGENDARY, CHEST_ROOM
//
// Keys are the record fields by the same names; "_"-prefixed keys are comments, other unknown keys are
// refused. A skin's "thumbnail" and a prop's "scale" may be left out; everything else is required. Checks
// beyond the shape: a non-empty catalogue whose first skin is free (the starting skin), unique skin names,
// non-negative prices and timings, one gacha cost at most per rarity, existing thumbnails, non-empty prop
// ids.
//
//     auto meta = LoadMetaDefOrExit(DefinitionsEnvironment::FromResources());   // in main()

#include <memory>
#include <string_view>

#include "core/DefinitionsLoader.h"
#include "meta/customizables/MetaDef.h"
#include "platform/engine/JsonReader.h"

namespace gr {

using MetaDefResult = DefResult<std::shared_ptr<const MetaDef>>;

class MetaDefLoader {
public:
    static constexpr std::string_view MetaFile = "meta.json";

    static MetaDefResult LoadMetaDef(const DefinitionsEnvironment& env, std::string_view file = MetaFile);
    // Never throws, whatever the bytes.
    static MetaDefResult ParseMetaDef(std::string_view text, const DefinitionsEnvironment& env,
                                      std::string_view file = MetaFile);
};

// For main(): the definition, or the message on stderr and exit status 2.
std::shared_ptr<const MetaDef> LoadMetaDefOrExit(const DefinitionsEnvironment& env,
                                                 std::string_view file = MetaDefLoader::MetaFile);

}  // namespace gr
