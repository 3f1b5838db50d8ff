#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// RFC 4180 records: fields separated by commas, records by CRLF or LF; a quoted field
// may hold commas, line breaks and doubled quotes. Bytes pass through untouched, so
// UTF-8 text stays as written; a UTF-8 byte-order mark at the start is dropped.
class CsvReader {
 public:
  using Row = std::vector<std::string>;

  // False with `error` (naming the record) on a stray or unterminated quote.
  static bool Parse(std::string_view text, std::vector<Row>& rows, std::string& error);
};

}  // namespace engine
