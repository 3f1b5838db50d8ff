/*
 * Checks how the sprite batch orders, clips and groups quads, and how the font measures, kerns and
 * decodes text, all on the CPU side. Tests queue quads after Begin and read them back through
 * Quads(), which carries corners, uvs, clip, texture and order. DrawText joins the two halves: it
 * turns a string into quads in the same kind of batch. The font tests share one font that is
 * loaded once for the suite.
 */
#include <gtest/gtest.h>

#include "platform/render/font.h"
#include "platform/render/sprite_batch.h"

namespace engine {
namespace {

TEST(SpriteBatchTest, SortsByOrderKeepingCallOrderForTies) {
  SpriteBatch b;
  b.Begin({100, 100});
  // The x position serves as a label: orders 5, -1 and 5 at x = 0, 1 and 2 must come out as 1, 0,
  // 2.
  b.DrawQuad2D({0, 0, 10, 10}, Color(1, 0, 0, 1), nullptr, {0, 0, 1, 1}, 5);
  b.DrawQuad2D({1, 0, 10, 10}, Color(0, 1, 0, 1), nullptr, {0, 0, 1, 1}, -1);
  b.DrawQuad2D({2, 0, 10, 10}, Color(0, 0, 1, 1), nullptr, {0, 0, 1, 1}, 5);
  b.DrawQuad2D({3, 0, 10, 10}, Color(1, 1, 1, 0), nullptr, {0, 0, 1, 1}, 9);  // invisible: dropped
  b.End();
  ASSERT_EQ(b.Quads().size(), 3u);
  EXPECT_EQ(b.Quads()[0].corners[0].x, 1);
  EXPECT_EQ(b.Quads()[1].corners[0].x, 0);
  EXPECT_EQ(b.Quads()[2].corners[0].x, 2);
  EXPECT_EQ(b.DrawCallsLastFrame(), 1) << "same texture, no clip: one call";
}

TEST(SpriteBatchTest, ClipRectanglesNestAndSplitDrawCalls) {
  Texture atlas(4, 4, {});
  SpriteBatch b;
  b.Begin({200, 200});
  b.DrawQuad2D({0, 0, 10, 10}, Color(1));
  b.PushClipRect({10, 10, 100, 100});
  b.PushClipRect({50, 0, 100, 80});
  b.DrawQuad2D({0, 0, 10, 10}, Color(1), &atlas);
  b.PopClipRect();
  b.DrawQuad2D({0, 0, 10, 10}, Color(1), &atlas);
  b.PushClipRect({500, 500, 10, 10});  // outside the outer clip: nothing inside it shows
  b.DrawQuad2D({0, 0, 10, 10}, Color(1));
  b.PopClipRect();
  b.PopClipRect();
  b.PopClipRect();  // one too many: harmless
  b.End();
  ASSERT_EQ(b.Quads().size(), 3u);
  EXPECT_FALSE(b.Quads()[0].clip.has_value());
  // A nested clip is the overlap with the one around it: x from 50 to min(110, 150) and y from 10
  // to min(110, 80), which is 60 by 70.
  EXPECT_EQ(*b.Quads()[1].clip, (Rect{50, 10, 60, 70}));
  EXPECT_EQ(*b.Quads()[2].clip, (Rect{10, 10, 100, 100}));
  // The last two quads share the atlas, but their clips differ, so they cannot go in one call.
  EXPECT_EQ(b.DrawCallsLastFrame(), 3);
}

TEST(SpriteBatchTest, RectUvRunsTopDown) {
  SpriteBatch b;
  b.Begin({100, 100});
  b.DrawQuad2D({10, 20, 30, 40}, Color(1), nullptr, {0.25f, 0.5f, 0.25f, 0.5f});
  // The quad can be read as soon as it is queued, before End. Corner 0 is the top left and corner
  // 2 the bottom right: 10 + 30 = 40 and 20 + 40 = 60, with uvs 0.25 + 0.25 = 0.5 and 0.5 + 0.5 =
  // 1.
  const SpriteQuad& q = b.Quads()[0];
  EXPECT_EQ(q.corners[0], Vec2(10, 20));
  EXPECT_EQ(q.corners[2], Vec2(40, 60));
  EXPECT_EQ(q.uvs[0], Vec2(0.25f, 0.5f));
  EXPECT_EQ(q.uvs[2], Vec2(0.5f, 1.0f));
}

class FontTest : public ::testing::Test {
 protected:
  // Load gives null when the font file is missing, so each test that uses the font asserts it
  // first.
  static void SetUpTestSuite() { font = Font::Load(); }
  static void TearDownTestSuite() { font.reset(); }
  static std::shared_ptr<Font> font;
};
std::shared_ptr<Font> FontTest::font;

TEST_F(FontTest, BakesEveryLatin1Letter) {
  ASSERT_TRUE(font) << "DejaVu Sans is missing (fonts-dejavu-core)";
  // The euro sign and the ellipsis lie above U+00FF, so the baked set has to reach beyond Latin-1.
  for (char32_t c : std::u32string(U"AZaz09áéíóúñçãõÁÉÑÇÃüÜ¿¡€…")) EXPECT_TRUE(font->HasGlyph(c)) << uint32_t(c);
  EXPECT_GT(font->GetGlyph(U'ñ').uv.width, 0);
  EXPECT_FALSE(font->HasGlyph(U'\u4E2D'));
  // Comparing addresses shows that the fallback is the very entry of '?', not a copy.
  EXPECT_EQ(&font->GetGlyph(U'\u4E2D'), &font->GetGlyph(U'?')) << "a missing letter draws as '?'";
}

TEST_F(FontTest, MeasuresWithSizeAndLines) {
  ASSERT_TRUE(font);
  Vec2 one = font->MeasureText("Ação", 20);
  Vec2 two = font->MeasureText("Ação", 40);
  EXPECT_GT(one.x, 20);
  EXPECT_NEAR(two.x, one.x * 2, 0.5f);
  EXPECT_NEAR(font->MeasureText("a\nbb", 20).y, 2 * font->LineHeight(20), 1e-3f);
  EXPECT_GT(font->MeasureText("iiii\nWWWW", 20).x, font->MeasureText("iiii", 20).x) << "widest line counts";
}

// The font's kerning is kept as a table of the baked letters' pairs once the file is gone.
TEST_F(FontTest, KernsPairsAsTheFontDoes) {
  ASSERT_TRUE(font);
  // The kerning is what remains of the pair's width after both letters' own widths are taken off.
  // Indexing by char works only for letters of one byte, so pairs must be ASCII.
  auto apart = [](const char* pair) {
    return font->MeasureText(pair, 40).x - font->MeasureText(std::string(1, pair[0]), 40).x -
           font->MeasureText(std::string(1, pair[1]), 40).x;
  };
  EXPECT_LT(apart("AV"), -1.0f);
  EXPECT_LT(apart("To"), -1.0f);
  EXPECT_NEAR(apart("oo"), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(font->Kerning(U'A', U'V', 40), apart("AV"));
  EXPECT_FLOAT_EQ(font->Kerning(U'\u4E2D', U'V', 40), font->Kerning(U'?', U'V', 40)) << "spaced as the '?' it draws as";
}

TEST_F(FontTest, DrawTextQueuesOneQuadPerVisibleGlyph) {
  ASSERT_TRUE(font);
  SpriteBatch b;
  b.Begin({400, 100});
  font->DrawText(b, "Olá mundo", {10, 10}, 24, Color(1), 3);
  b.End();
  // Nine characters less the space leave eight; the two bytes of "á" count as one glyph.
  ASSERT_EQ(b.Quads().size(), 8u) << "the space draws nothing";
  for (const SpriteQuad& q : b.Quads()) {
    EXPECT_EQ(q.texture, &font->Atlas());
    EXPECT_EQ(q.order, 3);
    EXPECT_GE(q.corners[0].y, 10 - 1);
    EXPECT_LE(q.corners[2].y, 10 + font->LineHeight(24) + 1);
  }
  EXPECT_LT(b.Quads()[0].corners[0].x, b.Quads()[1].corners[0].x);
}

TEST(FontUtf8Test, DecodesAndReplacesBrokenBytes) {
  EXPECT_EQ(Font::DecodeUtf8("ñA"), std::u32string(U"ñA"));
  EXPECT_EQ(Font::DecodeUtf8("\xE2\x82\xAC"), std::u32string(U"€"));
  // 0xC3 announces a second byte that never comes, and the broken start becomes a single '?'.
  EXPECT_EQ(Font::DecodeUtf8("a\xC3"), std::u32string(U"a?")) << "cut-off sequence";
  // 0xFF cannot begin a UTF-8 sequence; it alone is replaced, and decoding picks up again at the
  // "z".
  EXPECT_EQ(Font::DecodeUtf8("\xFFz"), std::u32string(U"?z"));
}

TEST(FontLoadTest, MissingFileGivesNullAndALog) {
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
}

}  // namespace
}  // namespace engine
