/*
 * Turns untyped text into an int, a float or a bool. Each parser trims the text, accepts it only
 * if all that remains fits its own grammar, and only then writes `out`, so on failure the caller's
 * previous value survives and `why` holds the reason. The parsers share no state and may be called
 * in any order.
 */
#include "remote/remote_value_parser.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarmac {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool RemoteValueParser::ParseInt(std::string_view text, int& out, std::string& why) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Reached by blank text and by a lone sign alike.
  if (s.empty()) {
    why = "FormatException: no digits";
    return false;
  }
  std::int64_t value = 0;
  for (char c : s) {
    if (!IsDigit(c)) {
      why = "FormatException: not a whole number";
      return false;
    }
    value = value * 10 + (c - '0');
    // Stopping here keeps the 64-bit sum from overflowing on long input: the value before a step
    // is at most 2^32, so ten times that plus 9 still fits.
    if (value > std::int64_t{1} << 32) {
      why = "OverflowException: outside the 32-bit range";
      return false;
    }
  }
  if (negative) value = -value;
  // The exact limit is tested after the sign is applied, so "-2147483648" passes and "2147483648"
  // fails.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    why = "OverflowException: outside the 32-bit range";
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

bool RemoteValueParser::ParseDecimal(std::string_view text, float& out, std::string& why) {
  std::string_view s = Trim(text);
  // Rebuild the number without its group separators, checking they sit between digits
  // of the whole part only.
  std::string plain;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain.push_back(s[i++]);
  bool digits = false;
  for (; i < s.size() && (IsDigit(s[i]) || s[i] == ','); ++i) {
    if (s[i] == ',') {
      // A group separator stands between groups of three digits: "1,000", never "10,5".
      const bool three = i + 3 < s.size() && IsDigit(s[i + 1]) && IsDigit(s[i + 2]) && IsDigit(s[i + 3]) &&
                         (i + 4 >= s.size() || !IsDigit(s[i + 4]));
      if (!digits || !three) {
        why = "FormatException: misplaced group separator";
        return false;
      }
      continue;
    }
    digits = true;
    plain.push_back(s[i]);
  }
  if (i < s.size() && s[i] == '.') {
    plain.push_back(s[i++]);
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      digits = true;
      plain.push_back(s[i]);
    }
  }
  if (digits && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    plain.push_back(s[i++]);
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain.push_back(s[i++]);
    bool expDigits = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      expDigits = true;
      plain.push_back(s[i]);
    }
    // An exponent mark needs digits after it: "1e" and "1e+" are refused below, while "1e3" gives
    // 1000.
    if (!expDigits) digits = false;
  }
  if (!digits || i != s.size()) {
    why = "FormatException: not a number";
    return false;
  }
  double value = 0;
  // from_chars takes a leading '-' but not a '+', so the plus is skipped; `plain` can't be empty
  // here because a digit was seen.
  const char* begin = plain.data() + (plain[0] == '+' ? 1 : 0);
  const auto result = std::from_chars(begin, plain.data() + plain.size(), value);
  // The range is checked on the double: "1e39" is a valid double but too large for a float.
  if (result.ec != std::errc() || result.ptr != plain.data() + plain.size() || !std::isfinite(value) ||
      std::fabs(value) > std::numeric_limits<float>::max()) {
    why = "OverflowException: outside the range of a number";
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

bool RemoteValueParser::ParseBool(std::string_view text, bool& out, std::string& why) {
  std::string s(Trim(text));
  // The cast matters: tolower is undefined for negative char values other than EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "true" || s == "false") {
    out = s == "true";
    return true;
  }
  why = "FormatException: not true or false";
  return false;
}

}  // namespace tarmac
