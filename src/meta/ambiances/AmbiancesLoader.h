#pragma once

// Loads data/ambiances.json (AmbiancesDef.h) with the one-message reports of the game definitions:
//     data/ambiances.json: /ambiances/2/specialColors/0/id: unknown special material "Oceann"
//
// Shape: {"changeAmbianceSectionCount": 5, "fog": {...}, "skyMatRef": <material>,
//         "specialsMatRef": [{"id", "materialRef": <material>, "flippable"}],
//         "ambiances": [{"name", "thumb", "skyFront" ... "skyDown", "specialColors": [...],
//                        "specialPrefabs": [...], "hiddenElementsIds": [...], "fireAmbiance": {...}}]}
// with <material> = {"name", "color", "colors": {"_TintColor": colour...}, "textures": {"_FrontTex": ""...},
// "keywords": [...], "mainTexture", "mainTextureScale": [x, y]} (all but "name" optional). Colours are
// "#RRGGBB(AA)" or [r, g, b(, a)]. Checks beyond the shape: at least one ambiance, unique ambiance names and
// special material ids, special colours naming a defined special material, the sky material declaring the
// six sky textures, existing pictures (empty means none), known decoration templates, offsetMin/offsetMax
// pairs, a section count of at least 1.

#include <string_view>

#include "core/DefinitionsLoader.h"
#include "meta/ambiances/AmbiancesDef.h"
#include "platform/engine/JsonReader.h"

namespace gr {

class AmbiancesLoader {
public:
    static constexpr std::string_view AmbiancesFileName = "ambiances.json";

    static DefResult<AmbiancesFile> Load(const DefinitionsEnvironment& env,
                                         std::string_view file = AmbiancesFileName);
    // Never throws, whatever the bytes.
    static DefResult<AmbiancesFile> Parse(std::string_view text, const DefinitionsEnvironment& env,
                                          std::string_view file = AmbiancesFileName);
};

// For main(): the file's content, or the message on stderr and exit status 2.
AmbiancesFile LoadAmbiancesOrExit(const DefinitionsEnvironment& env,
                                  std::string_view file = AmbiancesLoader::AmbiancesFileName);

}  // namespace gr
