/*
 * Reads the shipped localization.csv with a strict CSV parser and checks the table: header, filled
 * cells, unique keys, the keys the game asks for and the encoding. The fixture loads the file anew
 * for each test and keeps it twice, as untouched bytes in raw and as unquoted cells in rows.
 * Checks on bytes use raw; checks on texts use rows, directly or through Find.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tarmac {
namespace {

using Row = std::vector<std::string>;

// RFC 4180 records; a quote that is neither doubled nor closing a field is a format error.
bool ParseCsv(const std::string& text, std::vector<Row>& rows, std::string& error) {
  Row row;
  std::string field;
  // quoted is true inside an open quoted field; wasQuoted stays true after the closing quote until
  // the next comma or line end. So "a""b" gives a"b, while "a"b is an error.
  bool quoted = false, wasQuoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes commas and line breaks are plain text, so a cell can span several lines.
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      // A quote can open a field only at its start, so ab"c is refused. The comma expression sets
      // the message and returns false; finished rows plus one is the row being read.
      if (!field.empty() || wasQuoted) return error = "stray quote in row " + std::to_string(rows.size() + 1), false;
      quoted = wasQuoted = true;
    } else if (c == ',' || c == '\n') {
      row.push_back(field);
      field.clear();
      wasQuoted = false;
      // A moved-from vector has no defined content, so it is cleared before the next row uses it.
      if (c == '\n') rows.push_back(std::move(row)), row.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    } else {
      if (wasQuoted) return error = "text after a closing quote in row " + std::to_string(rows.size() + 1), false;
      field += c;
    }
  }
  if (quoted) return error = "unterminated quote", false;
  // Takes in a last line without a line end. After a final line end both are empty, so no extra
  // row appears.
  if (!field.empty() || !row.empty()) row.push_back(field), rows.push_back(row);
  return true;
}

class LocalizationTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Binary mode keeps the bytes as they are in the file, which the byte-order mark and UTF-8
    // checks need.
    std::ifstream file(std::string(TARMAC_ASSET_DIR) + "/localization.csv", std::ios::binary);
    ASSERT_TRUE(file);
    std::ostringstream text;
    text << file.rdbuf();
    raw = text.str();
    std::string error;
    ASSERT_TRUE(ParseCsv(raw, rows, error)) << error;
    ASSERT_FALSE(rows.empty());
  }
  const Row* Find(const std::string& key) const {
    for (const Row& r : rows)
      if (!r.empty() && r[0] == key) return &r;
    return nullptr;
  }
  std::string raw;
  std::vector<Row> rows;
};

TEST_F(LocalizationTableTest, EveryRowHasAKeyAndThreeTexts) {
  EXPECT_NE(raw.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
  EXPECT_EQ(rows[0], (Row{"key", "English", "Spanish", "Portuguese"}));
  std::set<std::string> keys;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // A blank line parses as one empty cell and fails here. The number printed counts from 1 with
    // the header as row 1.
    ASSERT_EQ(rows[i].size(), 4u) << "row " << i + 1;
    EXPECT_TRUE(keys.insert(rows[i][0]).second) << "duplicate key " << rows[i][0];
    for (const std::string& cell : rows[i]) EXPECT_FALSE(cell.empty()) << "row " << i + 1;
  }
}

TEST_F(LocalizationTableTest, HoldsEveryKeyTheGameAsksFor) {
  for (const char* key : {"rewardIsReady", "exit", "yes", "no", "rateUs", "helpUs", "repeatVideoPaintTitle",
                          "repeatVideoPaintText", "lostPaintWorTitle", "lostPaintWorText", "timeToAds"}) {
    EXPECT_NE(Find(key), nullptr) << key;
  }
}

TEST_F(LocalizationTableTest, TextsThatGetANumberAppendedEndInABlank) {
  // The ads countdown writes its seconds straight after this text.
  const Row* row = Find("timeToAds");
  ASSERT_NE(row, nullptr);
  for (int column = 1; column < 4; ++column) EXPECT_EQ((*row)[column].back(), ' ') << column;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong or truncated sequences.
bool IsUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow: 0xC3 >> 5 is 6, so one more. A byte that fits no
    // pattern, such as a continuation byte in lead position, gives -1.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII. The last test catches a sequence cut
    // off by the end of the text, such as a final 0xC3.
    if (extra < 0 || (extra == 1 && c < 0xC2) || i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

TEST_F(LocalizationTableTest, TextsAreUtf8WithTheirAccents) {
  EXPECT_TRUE(IsUtf8(raw));
  const Row* no = Find("no");
  ASSERT_NE(no, nullptr);
  EXPECT_EQ((*no)[3], "N\xC3\xA3o");  // "Não", not its Latin-1 bytes
}

}  // namespace
}  // namespace tarmac
