/*
 * Fits the generic customizable controller to target categories by giving its base class accessors
 * for the catalogue and the saved state.
 */
#include "meta/categories/CategoryUnlockController.h"

#include <utility>

namespace gr {

CategoryUnlockController::CategoryUnlockController(SavedDataController& savedDataController,
                                                   std::shared_ptr<const CoreDef> coreDef,
                                                   PayDelegate payDelegate)
    : CustomizableController<CategoryDef, CategoryData>(
          savedDataController,
          [def = coreDef.get()]() -> const DefList& {
              // The accessor returns a reference, so the empty catalogue must be static to outlive
              // the call.
              static const DefList none;
              return def ? def->categories : none;
          },
          [](SavedData& data) -> CategoriesData& { return data.categories; }, nullptr,
          std::move(payDelegate)),
      coreDef(std::move(coreDef)) {}

}  // namespace gr
