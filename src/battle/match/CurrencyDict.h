#pragma once
// GetCurrencyDict: the prices of a time-limited level's targets (the Level row's
// timeTargetPrice), "key:type:value" entries separated by '|', key a target row id, type a
// CurrencyType number. Empty entries are skipped; a repeated key keeps its first entry; an entry
// with fewer than three fields, or a field that is not a whole decimal number, is skipped with one
// error line. An empty text gives an empty map.

#include <cstdint>
#include <map>
#include <string_view>

#include "data/progress/Currency.h"

std::map<int32_t, Qel::Data::Currency> GetCurrencyDict(std::string_view str);
