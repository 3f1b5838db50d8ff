#pragma once
#include <string>
#include <string_view>

namespace tarmac {

// The parse rules of the remote documents' text values. Each returns false and a reason
// (the "exception" the error lines carry) when the text does not follow its rule.
class RemoteValueParser {
 public:
  // Optional white space, optional sign, decimal digits, optional white space; 32-bit range.
  static bool ParseInt(std::string_view text, int& out, std::string& why);
  // The invariant number format on every device: '.' as the decimal separator, ',' as an
  // optional group separator between digits, an optional exponent ("10.5", "1,000", "1e3").
  static bool ParseDecimal(std::string_view text, float& out, std::string& why);
  // "true" or "false" in any letter case, surrounding white space ignored.
  static bool ParseBool(std::string_view text, bool& out, std::string& why);
};

}  // namespace tarmac
