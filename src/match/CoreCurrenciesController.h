#pragma once

// The coins won during one match. The match controller feeds it (coin pickups, the end-of-match score, the
// victory screen's multiplier); the application controller banks every amount into the inventory as soon as
// onWinCurrencies is raised.

#include <cstdint>

#include "core/CoreDef.h"
#include "platform/engine/Event.h"

namespace gr {

class Transform;

class CoreCurrenciesController {
public:
    CoreCurrenciesDef Def;
    std::int32_t CurrenciesWon = 0;
    bool CurrenciesMultiplied = false;

    // count, and the transform the coins come from (may be null).
    Event<std::int32_t, Transform*> onWinCurrencies;
    Event<> onMultiplyCurrencies;

    void Setup(const CoreCurrenciesDef& def) { Def = def; }
    void Reset();
    void WinCurrency(std::int32_t count, Transform* from);
    // Once per match: adds (currencyMultiplier - 1) times what was won, so the total becomes
    // currencyMultiplier times the winnings.
    void MultiplyCurrencies(Transform* from);
};

}  // namespace gr
