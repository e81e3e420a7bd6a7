/*
 * Keeps a match's coin total and raises an event for each win, the multiplier's bonus included.
 */
#include "match/CoreCurrenciesController.h"

namespace gr {

void CoreCurrenciesController::Reset() {
    CurrenciesWon = 0;
    CurrenciesMultiplied = false;
}

void CoreCurrenciesController::WinCurrency(std::int32_t count, Transform* from) {
    CurrenciesWon += count;
    onWinCurrencies.Invoke(count, from);
}

void CoreCurrenciesController::MultiplyCurrencies(Transform* from) {
    if (CurrenciesMultiplied) return;
    // With 30 won and a multiplier of 3, this adds 60, which makes 90.
    WinCurrency((Def.currencyMultiplier - 1) * CurrenciesWon, from);
    CurrenciesMultiplied = true;
    onMultiplyCurrencies.Invoke();
}

}  // namespace gr
