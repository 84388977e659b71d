// The calculator's arithmetic: integer quotients drop the fraction toward
// zero, and a product with a decimal factor is formed in extended precision
// from the double nearest the factor, then truncated, so 10 x 0.3 gives 2.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

#include "toolkit_qt/number_text.h"

inline int TruncProduct(long double x, double factor) {
  return static_cast<int>(std::trunc(x * static_cast<long double>(factor)));
}

// A sum or product of the 32-bit arithmetic the costs are defined in, which
// wraps: formed wide by the caller, then wrapped here, so no signed
// overflow happens on the way.
inline int Wrap32(long long v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

inline std::string Num(long long v) { return std::to_string(v); }
inline std::string Real(double v) { return toolkit::FormatGeneral15Std(v); }
