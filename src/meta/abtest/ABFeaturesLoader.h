#pragma once

// Loads data/abfeatures.json:
//
//   {"features": [
//     {"id": "End_Game_Tap", "defaultOn": true,
//      "modifierCohort": [{"cohort": "NoTapBattle", "onModifier": false}]},
//     ...
//   ]}
//
// "modifierCohort" may be left out (no cohort changes the feature). Refused, with one message of the
// definitions' shape ("data/abfeatures.json: /features/3/id: unknown feature \"End_game_tap\""): an id that
// is not one of the ABFeatures constants (ids compare exactly, so a case slip is caught here), an id given
// twice, a missing or mistyped field, an unknown key (keys starting with "_" are comments). A feature of the
// game left out of the file is legal (it is simply inactive) and reported as a warning by Load.

#include <memory>
#include <string_view>

#include "meta/abtest/ABFeaturesDef.h"
#include "platform/engine/JsonReader.h"

namespace gr {

using ABFeaturesDefResult = DefResult<std::shared_ptr<const ABFeaturesDef>>;

class ABFeaturesLoader {
public:
    static constexpr std::string_view kFile = "abfeatures.json";

    static ABFeaturesDefResult Parse(std::string_view json,
                                     std::string_view fileName = "data/abfeatures.json");
    // Through the engine's Resources; warns for every feature of the game the file leaves out.
    static ABFeaturesDefResult Load();
};

}  // namespace gr
