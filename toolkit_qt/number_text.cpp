/*
 * Reads whole and real numbers typed into edit boxes strictly, and writes doubles with 15
 * significant digits. The QString overloads convert to std::string and reuse the string_view
 * parsers; the ...Or helpers give the fallback wherever parsing refuses.
 */
#include "toolkit_qt/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace toolkit {

// Leading spaces or tabs are skipped, trailing ones are not; any other character, or no digit
// after the sign, gives nothing.
std::optional<int> ParseWholeNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  long long value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + (s[i] - '0');
    // The bound is one past int's largest so "-2147483648" reaches the sign and fits; a bigger
    // magnitude stops here before long long overflows, and positive 2147483648 is refused below.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<int> ParseWholeNumber(const QString& text) { return ParseWholeNumber(text.toStdString()); }

int WholeNumberOr(std::string_view text, int fallback) { return ParseWholeNumber(text).value_or(fallback); }

int WholeNumberOr(const QString& text, int fallback) { return ParseWholeNumber(text).value_or(fallback); }

std::optional<double> ParseRealNumber(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  // from_chars takes only a minus sign; a plus is taken here, and one sign
  // at most: "+-1" is no number.
  if (*begin == '+') {
    ++begin;
    if (begin == end || *begin == '+' || *begin == '-') return std::nullopt;
  }
  // from_chars also reads "inf" and "nan", which no edit box takes.
  for (const char* p = begin; p != end; ++p)
    if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == '-' || *p == '+' || *p == 'e' || *p == 'E'))
      return std::nullopt;
  double value = 0;
  // An out-of-range result sets ec, and anything left unread, such as the "e" of "1e", leaves stop
  // short of end; both refuse.
  const auto [stop, ec] = std::from_chars(begin, end, value, std::chars_format::general);
  if (ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<double> ParseRealNumber(const QString& text) { return ParseRealNumber(text.toStdString()); }

std::string FormatGeneral15Std(double value) {
  // Negative zero compares equal to 0 and prints as "0".
  if (value == 0 || std::isnan(value) || std::isinf(value)) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    return "0";
  }
  // The 15 significant digits and the exponent, then laid out by hand: the
  // C library's %g switches to the scientific form at other sizes.
  char buffer[64];
  // 1234.5 prints as 1.23450000000000e+03: digits become 12345 once the point and trailing zeros
  // go, exponent 3.
  std::snprintf(buffer, sizeof buffer, "%.14e", value);
  const std::string e(buffer);
  const size_t ePos = e.find('e');
  const int exponent = std::atoi(e.c_str() + ePos + 1);
  std::string digits;
  for (size_t i = 0; i < ePos; ++i)
    if (e[i] >= '0' && e[i] <= '9') digits += e[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const std::string sign = value < 0 ? "-" : "";

  // 1e15 gives 1E15 and 0.000001 gives 1E-6; 0.00001 still prints in full.
  if (exponent >= 15 || exponent < -5) {
    std::string out = sign + digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    return out + "E" + std::to_string(exponent);
  }
  // 0.00012 has exponent -4: three zeros after the point, then 12.
  if (exponent < 0) return sign + "0." + std::string(-exponent - 1, '0') + digits;
  const size_t whole = static_cast<size_t>(exponent) + 1;
  // 100 keeps the single digit 1 and pads two zeros; 1234.5 splits after four whole digits.
  if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0');
  return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

QString FormatGeneral15(double value) { return QString::fromStdString(FormatGeneral15Std(value)); }

}  // namespace toolkit
