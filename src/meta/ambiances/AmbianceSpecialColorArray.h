#pragma once

// Several special materials into several slots of the object's renderer, once. A missing material stops
// everything (error "AmbianceSpecialColorArray failed to find special material id {0}", renderer
// untouched); a slot past the renderer's last is skipped (error "AmbianceSpecialColorArray failed to set
// material at index {0}, renderer max index is {1}").

#include <string>
#include <vector>

#include "meta/ambiances/AmbianceSpecialBase.h"

namespace gr {

struct MaterialOverride {
    int rendererIdx = 0;
    std::string specialMatId;
};

class AmbianceSpecialColorArray : public AmbianceSpecialBase {
public:
    std::vector<MaterialOverride> ids;

    void Apply() override;
};

}  // namespace gr
