#pragma once
// Amounts of money in the capital numerals of commercial documents
// (壹贰叁..., 元角分, closing 整).
#include <QString>

namespace core {

// Rounds to the fen first (half away from zero, as amounts are shown), so
// 0.29 and 1.15 come out as typed. Up to 9999999999999.99; larger amounts give
// an empty text. Negative amounts get "负" in front; an amount that rounds to
// 0 gives "零元".
QString AmountToChineseCapitals(double amount);

}  // namespace core
