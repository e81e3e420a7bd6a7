#pragma once

// The target categories as customizables: the catalogue is CoreDef::categories, the state
// SavedData::categories, making one current changes nothing by itself (the application controller listens
// to onChanged and hands GetUnlockedList() to the match), and purchases are paid by the application
// controller. Only categories authored with a non-zero purchaseCost are gated: a free one is always
// unlocked, whatever its unlockAfterLevel.
//
//   CategoryUnlockController categories(saves, coreDef, [&] (const SavedDataTUCost& c) { return
//   TryPayCost(c); }); core->unlockedCategories = categories.GetUnlockedList();
//
// The controller keeps the coreDef alive; without one the catalogue is empty.

#include <memory>

#include "core/CoreDef.h"
#include "meta/customizables/CustomizableController.h"

namespace gr {

class CategoryUnlockController : public CustomizableController<CategoryDef, CategoryData> {
public:
    CategoryUnlockController(SavedDataController& savedDataController, std::shared_ptr<const CoreDef> coreDef,
                             PayDelegate payDelegate);

private:
    std::shared_ptr<const CoreDef> coreDef;
};

}  // namespace gr
