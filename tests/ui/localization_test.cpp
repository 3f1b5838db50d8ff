/*
 * Tests the path of a translated text, from the CSV parser through the language table to the
 * labels on screen. The table tests load a Localization of their own, from a string or from the
 * game's file. The label tests load the one that belongs to the UI, then switch its language and
 * look at what the labels hold. A label's text changes during the switch itself, while its printed
 * lines are read after a further step.
 */
#include <gtest/gtest.h>

#include "platform/ui/csv_reader.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_label.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

TEST(CsvReaderTest, QuotedFieldsKeepCommasLineBreaksQuotesAndUtf8) {
  std::vector<CsvReader::Row> rows;
  std::string err;
  // One input mixes a UTF-8 byte order mark, CRLF and LF row ends, and a line break inside quotes
  // that must not end its row.
  const std::string text =
      "\xEF\xBB\xBF" "key,English,Spanish\r\n"
      "a,\"one, two\",\"dos \"\"comillas\"\"\"\r\n"
      "b,\"line1\nline2\",¡Sí! ñ ç ã\n"
      "c,,\n";
  ASSERT_TRUE(CsvReader::Parse(text, rows, err)) << err;
  // Four rows, although the text has five line breaks: the quoted one belongs to its field, and
  // the last one opens no empty fifth row.
  ASSERT_EQ(rows.size(), 4u);
  // Equal only if the byte order mark was dropped; otherwise it would be part of the first key.
  EXPECT_EQ(rows[0][0], "key");
  EXPECT_EQ(rows[1][1], "one, two");
  EXPECT_EQ(rows[1][2], "dos \"comillas\"");
  EXPECT_EQ(rows[2][1], "line1\nline2");
  EXPECT_EQ(rows[2][2], "¡Sí! ñ ç ã");
  // Two commas make three fields, so trailing empty cells are kept and columns stay aligned with
  // the header.
  EXPECT_EQ(rows[3], (CsvReader::Row{"c", "", ""}));

  // In turn: a quote that is never closed, a quote in the middle of an unquoted field, and text
  // after a closing quote.
  for (const char* bad : {"k,\"open\n", "k,a\"b\n", "k,\"x\"y\n"}) {
    EXPECT_FALSE(CsvReader::Parse(bad, rows, err)) << bad;
    EXPECT_FALSE(err.empty());
  }
}

TEST(LocalizationTest, LanguagesByNameMissingKeysAndEmptyCells) {
  testing::TestEngine t;
  Localization loc;
  ASSERT_TRUE(loc.LoadFromString("key,English,Spanish\nyes,Yes,Sí\nonlyEn,Hello,\n"));
  // With no language chosen yet, the first one in the header is current.
  EXPECT_EQ(loc.language(), "English");
  std::vector<std::string> changes;
  // Added after the load, so the list holds only changes made by SetLanguage.
  loc.languageChanged.Add([&](const std::string& l) { changes.push_back(l); });
  EXPECT_TRUE(loc.SetLanguage("Spanish"));
  EXPECT_TRUE(loc.SetLanguage("Spanish"));  // no change, no report
  // An unknown name is refused and the current language stays, with no report to the listener.
  EXPECT_FALSE(loc.SetLanguage("Klingon"));
  EXPECT_EQ(loc.language(), "Spanish");
  EXPECT_EQ(changes, (std::vector<std::string>{"Spanish"}));
  EXPECT_EQ(loc.Get("yes"), "Sí");
  EXPECT_EQ(loc.Get("onlyEn"), "") << "an empty cell: the caller keeps its text";
  EXPECT_EQ(loc.Get("nope"), "nope");
  loc.Get("nope");
  EXPECT_EQ(t.log.CountContaining("no text for key 'nope'"), 1) << "warned once";
  EXPECT_FALSE(loc.LoadFromString("word,English\n"));
  EXPECT_EQ(loc.Get("yes"), "Sí") << "a bad table leaves the loaded one";
}

TEST(LocalizationTest, TheGamesTableHasTheThreeLanguages) {
  testing::TestEngine t;
  Localization loc;
  ASSERT_TRUE(loc.LoadFromFile(t->AssetPath("localization.csv")));
  EXPECT_EQ(loc.languages(), (std::vector<std::string>{"English", "Spanish", "Portuguese"}));
  for (const char* key : {"yes", "no", "exit", "rateUs", "helpUs", "timeToAds"}) {
    // Checked apart from the text, because Get returns the key itself when it is missing, and that
    // would pass the not-empty check below.
    EXPECT_TRUE(loc.Exists(key)) << key;
    for (const char* lang : {"English", "Spanish", "Portuguese"}) {
      loc.SetLanguage(lang);
      EXPECT_FALSE(loc.Get(key).empty()) << key << " in " << lang;
    }
  }
}

class LocalizedLabelsTest : public UiTest {
 protected:
  // The Portuguese cell for "exit" is left empty on purpose; the switch test uses it to see a
  // label keep its old text.
  void SetUp() override {
    ASSERT_TRUE(ui->localization().LoadFromString(
        "key,English,Spanish,Portuguese\nyes,Yes,Sí,Sim\nexit,Quit?,¿Salir?,\n"));
  }
  UILabel* Label(const std::string& key, GameObject* parent = nullptr) {
    auto* l = Widget<UILabel>("lb_" + key, {0, 0}, {10, 10}, parent);
    l->SetKey(key);
    return l;
  }
};

TEST_F(LocalizedLabelsTest, LanguageSwitchRelocalisesEveryLabelUnderTheRoots) {
  auto* yes = Label("yes");
  auto* exit = Label("exit");
  // This label sits under the root but is switched off after it was made, so it misses the
  // broadcasts until its object is active again.
  GameObject* hidden = t.Create("hidden");
  hidden->transform().SetParent(&rootObject->transform(), false);
  auto* later = Label("yes", hidden);
  hidden->SetActive(false);
  auto* plain = Widget<UILabel>("plain", {0, 0}, {10, 10});
  plain->SetText("42 KMH");
  t.Step();
  EXPECT_EQ(yes->GetText(), "Yes");

  // No step follows before the checks: the labels have their new text when SetLanguage returns.
  ui->SetLanguage("Spanish");
  EXPECT_EQ(yes->GetText(), "Sí");
  EXPECT_EQ(exit->GetText(), "¿Salir?");
  EXPECT_EQ(plain->GetText(), "42 KMH") << "labels without a key keep their text";
  EXPECT_EQ(later->GetText(), "Yes") << "inactive objects are not told";

  ui->SetLanguage("Portuguese");
  EXPECT_EQ(yes->GetText(), "Sim");
  EXPECT_EQ(exit->GetText(), "¿Salir?") << "no Portuguese text: the label keeps what it shows";
  // The label goes straight from English to Portuguese, having never shown the Spanish text in
  // between.
  hidden->SetActive(true);
  EXPECT_EQ(later->GetText(), "Sim") << "a label catches up when it is enabled";

  // What is on screen follows: the label's printed lines change with the language.
  t.Step();
  ASSERT_FALSE(yes->printedLines().empty());
  EXPECT_EQ(yes->printedLines()[0], "Sim");
}

TEST_F(LocalizedLabelsTest, ShrinkAndWrapKeepLongTranslationsInsideTheWidget) {
  auto* l = Widget<UILabel>("long", {0, 0}, {300, 80});
  l->overflow = UILabelOverflow::ShrinkContent;
  l->fontSize = 40;
  l->SetText("Enjoying the game? Help us with a rating in the store, it only takes a moment.");
  t.Step();
  // Both ways of fitting must be at work: more than one line shows wrapping, and a size under 40
  // shows shrinking.
  EXPECT_GT(l->printedLines().size(), 1u);
  EXPECT_LT(l->printedFontSize(), 40.0f);
  EXPECT_LE(l->printedSize().x, 300.0f);
  EXPECT_LE(l->printedSize().y, 80.0f);

  // Starts at 1 x 1 and leaves the overflow mode at its default. The text breaks only at its own
  // line break, so the tiny width does not wrap it.
  auto* free = Widget<UILabel>("free", {0, 0}, {1, 1});
  free->SetText("Gear\nN");
  t.Step();
  EXPECT_EQ(free->printedLines(), (std::vector<std::string>{"Gear", "N"}));
  EXPECT_GT(free->width, 10.0f) << "ResizeFreely takes the text's size";
  EXPECT_NEAR(free->height, free->printedSize().y, 1e-4);
}

}  // namespace
}  // namespace engine::uitest
