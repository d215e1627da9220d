/*
 * Sums a match's collected currency into the panel's totals and registers the component with three
 * of its fields.
 */
#include "battle/result/CountdownSettlement.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"

void CountdownSettlement::OnSettleCurrency(const Qel::Data::PlayerShootParam& param) {
    if (param.getCurrencies.empty()) {
        km::Log::Error("No data have been collected");
        return;
    }
    // Adds to the totals without resetting them: dollar entries of 5 and 7 give 12 from zero, and
    // a second call with the same list gives 24.
    for (const Qel::Data::Currency& c : param.getCurrencies) {
        if (c.type == CurrencyType::Dollar)
            dollars += c.value;
        else if (c.type == CurrencyType::Diamond)
            diamonds += c.value;
    }
}

void CountdownSettlement::ThreeStarCurrency(int32_t) {}

void CountdownSettlement::PalyEnterAni() {}

// The view handle and both totals are not registered here, so they keep their defaults until code
// sets them.
KM_COMPONENT(CountdownSettlement, "CountdownSettlement",
             km::Field("isWinPanel", &CountdownSettlement::isWinPanel),
             km::Field("rectTrans", &CountdownSettlement::rectTrans),
             km::Field("parents", &CountdownSettlement::parents));
