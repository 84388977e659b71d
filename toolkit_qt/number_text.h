// Numbers as the tools show and accept them, independent of the user's
// locale: a point is always the decimal separator.
#pragma once
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

// A whole number as an edit box takes it: optional blanks before it, an
// optional sign, decimal digits, nothing after. Nothing for any other text
// and for numbers outside 32 bits.
std::optional<int> ParseWholeNumber(std::string_view text);
std::optional<int> ParseWholeNumber(const QString& text);
// The same, with `fallback` for text that is not a whole number.
int WholeNumberOr(std::string_view text, int fallback);
int WholeNumberOr(const QString& text, int fallback);

// A real number: blanks around it allowed, an optional sign, digits with an
// optional point and an optional exponent ("1.0", "-.5", "2E3").
std::optional<double> ParseRealNumber(std::string_view text);
std::optional<double> ParseRealNumber(const QString& text);

// The general form with at most 15 significant digits: trailing zeros and a
// trailing point dropped, "0" for zero, so 0.05f prints as
// "0.0500000007450581" and 1.1f as "1.10000002384186". Numbers from 1E15 up
// or below 1E-5 in size take the scientific form "1.5E20", "-2E-7".
QString FormatGeneral15(double value);
std::string FormatGeneral15Std(double value);

}  // namespace toolkit
