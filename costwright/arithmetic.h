// The calculator's arithmetic: integer quotients drop the fraction toward
// zero, and a product with a decimal factor is formed in extended precision
// from the double nearest the factor, then truncated, so 10 x 0.3 gives 2.
#pragma once
#include <cmath>
#include <string>

#include "toolkit_qt/number_text.h"

inline int TruncProduct(long double x, double factor) {
  return static_cast<int>(std::trunc(x * static_cast<long double>(factor)));
}

inline std::string Num(long long v) { return std::to_string(v); }
inline std::string Real(double v) { return toolkit::FormatGeneral15Std(v); }
