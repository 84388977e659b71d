// Fields of packed records are only byte-aligned, and GoogleTest's
// assertions take their arguments by reference: binding one to such a field
// is undefined behaviour (UBSan stops at it). Pass the field through
// ByValue() so the assertion sees an aligned copy.
#pragma once

template <typename T>
constexpr T ByValue(T value) {
  return value;
}
