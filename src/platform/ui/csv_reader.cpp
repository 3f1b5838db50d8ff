/*
 * Splits CSV text into records in one pass over the bytes, with a few flags that tell whether the
 * current byte is inside quotes and whether the current record holds anything yet.
 * Localization::LoadFromString feeds it the text table.
 */
#include "platform/ui/csv_reader.h"

namespace engine {

// On failure `rows` keeps the records completed before the bad one, so callers should use it only
// when this returns true.
bool CsvReader::Parse(std::string_view text, std::vector<Row>& rows, std::string& error) {
  rows.clear();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Row row;
  std::string field;
  bool quoted = false;      // inside quotes now
  bool wasQuoted = false;   // this field started with a quote
  bool rowHasData = false;  // guards against a trailing empty record
  // Counts stored records, so skipped blank lines do not add to the number.
  auto where = [&] { return " in record " + std::to_string(rows.size() + 1); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
    if (c == '"') {
      if (!field.empty() || wasQuoted) return error = "stray quote" + where(), false;
      // Marking data here lets a line holding just "" yield one empty field, while a blank line
      // yields no record.
      quoted = wasQuoted = rowHasData = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
      wasQuoted = false;
      rowHasData = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // A line "a," gives two fields, the second empty, because the comma set rowHasData.
      if (rowHasData || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
      }
      row.clear();
      field.clear();
      wasQuoted = rowHasData = false;
    } else {
      if (wasQuoted) return error = "text after a closing quote" + where(), false;
      field += c;
      rowHasData = true;
    }
  }
  if (quoted) return error = "unterminated quote" + where(), false;
  // Stores a last record that has no line break after it.
  if (rowHasData || !field.empty()) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace engine
