// The UI batch sends GL only the pixels that can change the picture: quads trimmed to
// their texels that are not transparent (band by band), quads under a later opaque one
// left out, plain white panels and insides drawn untextured, quads moved into earlier
// runs where nothing between overlaps them, and the world not drawn under an opaque
// banner. Each shortcut must leave the picture exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/sprite_coverage.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

// A 16x16 atlas: a transparent frame around a 6x4 opaque red block at (5, 6), a soft
// half-transparent blue texel at (12, 2), and a white 4x4 corner at (12, 12).
std::shared_ptr<Texture> Atlas() {
  std::vector<std::uint8_t> px(16 * 16 * 4, 0);
  auto set = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint8_t* t = &px[(y * 16 + x) * 4];
    t[0] = r, t[1] = g, t[2] = b, t[3] = a;
  };
  for (int y = 6; y < 10; ++y)
    for (int x = 5; x < 11; ++x) set(x, y, 255, 0, 0, 255);
  set(12, 2, 0, 0, 255, 128);
  for (int y = 12; y < 16; ++y)
    for (int x = 12; x < 16; ++x) set(x, y, 255, 255, 255, 255);
  return Texture::Create(16, 16, std::move(px), "atlas");
}

Rect Texels(int x, int y, int w, int h) { return {x / 16.0f, y / 16.0f, w / 16.0f, h / 16.0f}; }

TEST(SpriteCoverageTest, RegionsKeepTheTexelsThatShowWithAMarginAndFollowEdits) {
  auto atlas = Atlas();
  SpriteCoverage coverage;
  struct Case {
    const char* what;
    Rect uv;
    bool empty, opaque, white;
    Rect shown;
  };
  const Case cases[] = {
      // The soft texel and the white corner's first texel, just outside the region, reach
      // into it through filtering.
      {"the red block in its frame", Texels(0, 0, 12, 12), false, false, false, Texels(4, 1, 8, 11)},
      {"inside the block", Texels(6, 7, 3, 2), false, true, false, Texels(6, 7, 3, 2)},
      {"a lone soft texel", Texels(11, 0, 4, 5), false, false, false, Texels(11, 1, 3, 3)},
      {"nothing but transparent texels", Texels(0, 0, 4, 4), true, false, false, {}},
      {"the white corner, at the texture's edge", Texels(13, 13, 3, 3), false, true, true, Texels(13, 13, 3, 3)},
  };
  for (const Case& c : cases) {
    const SpriteCoverage::Region& r = coverage.Of(*atlas, c.uv);
    EXPECT_EQ(r.empty, c.empty) << c.what;
    EXPECT_EQ(r.opaque, c.opaque) << c.what;
    EXPECT_EQ(r.white, c.white) << c.what;
    if (!c.empty) {
      EXPECT_EQ(Rect::Intersect(r.uv, c.uv), c.shown) << c.what;
    }
  }
  // Painting into the empty corner shows there from the next question on.
  atlas->MutablePixels()[(1 * 16 + 1) * 4 + 3] = 255;
  atlas->MarkDirty();
  const SpriteCoverage::Region& painted = coverage.Of(*atlas, Texels(0, 0, 4, 4));
  EXPECT_FALSE(painted.empty);
  EXPECT_EQ(Rect::Intersect(painted.uv, Texels(0, 0, 4, 4)), Texels(0, 0, 3, 3));
}

// A 40x40 disc of opaque white with a soft rim, around a transparent hole: a round
// button's ring.
std::shared_ptr<Texture> Ring() {
  std::vector<std::uint8_t> px(40 * 40 * 4, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const float d = std::hypot(x + 0.5f - 20, y + 0.5f - 20);
      std::uint8_t* t = &px[(y * 40 + x) * 4];
      t[0] = t[1] = t[2] = 255;
      t[3] = d < 6 ? 0 : d < 17 ? 255 : d < 19 ? 96 : 0;
    }
  return Texture::Create(40, 40, std::move(px), "ring");
}

// Cut into bands, every pixel whose sample reads a texel that is not transparent is drawn
// by exactly one piece, and a piece drawn untextured reads opaque white texels only.
TEST(SpriteCoverageTest, BandsDrawEachPixelThatShowsOnceAndLeaveTheRestOut) {
  auto ring = Ring();
  const std::vector<std::uint8_t>& px = ring->Pixels();
  struct Case {
    const char* what;
    Rect rect, uv;
    float minSaving;
    size_t minPieces;
    bool untexturedMiddle;
    double maxShare;  // of the quad's area drawn
  };
  const Case cases[] = {
      {"scaled up, every cut taken", {13, 7, 400, 400}, {0, 0, 1, 1}, 0, 8, true, 0.85},
      {"scaled down, few cuts", {3.5f, 2.25f, 27.5f, 31}, {0, 0, 1, 1}, 8, 2, false, 0.95},
      {"uv edges inside texels", {20.3f, 10, 250, 190.7f}, {0.06f, 0.04f, 0.87f, 0.9f}, 16, 3, true, 0.92},
      {"no cut pays", {0, 0, 40, 40}, {0, 0, 1, 1}, 1e9f, 1, false, 1},
  };
  for (const Case& c : cases) {
    SpriteCoverage coverage;
    SpriteQuad q;
    const Rect& r = c.rect;
    const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    const Vec2 uvs[4] = {{c.uv.x, c.uv.y}, {c.uv.xMax(), c.uv.y}, {c.uv.xMax(), c.uv.yMax()}, {c.uv.x, c.uv.yMax()}};
    for (int i = 0; i < 4; ++i) q.corners[i] = corners[i], q.uvs[i] = uvs[i];
    q.texture = ring.get();
    std::vector<SpriteQuad> pieces;
    coverage.Split(q, c.minSaving, pieces);
    EXPECT_GE(pieces.size(), c.minPieces) << c.what;
    double area = 0;
    bool untexturedPiece = false;
    for (const SpriteQuad& p : pieces) {
      area += (p.corners[2].x - p.corners[0].x) * (p.corners[2].y - p.corners[0].y);
      untexturedPiece = untexturedPiece || !p.texture;
    }
    EXPECT_EQ(untexturedPiece, c.untexturedMiddle) << c.what;
    EXPECT_LE(area, r.width * r.height * c.maxShare) << c.what << ": the round corners are left out";
    int wrong = 0;
    for (int y = int(r.y); y < int(r.yMax()) + 1; ++y)
      for (int x = int(r.x); x < int(r.xMax()) + 1; ++x) {
        const Vec2 centre{x + 0.5f, y + 0.5f};
        if (!r.Contains(centre)) continue;
        // The texels a linear sample at this pixel reads (clamped at the edges).
        const float u = (c.uv.x + (centre.x - r.x) / r.width * c.uv.width) * 40 - 0.5f;
        const float v = (c.uv.y + (centre.y - r.y) / r.height * c.uv.height) * 40 - 0.5f;
        bool shows = false, white = true;
        for (int ty : {int(std::floor(v)), int(std::floor(v)) + 1})
          for (int tx : {int(std::floor(u)), int(std::floor(u)) + 1}) {
            const std::uint8_t* t = &px[(std::clamp(ty, 0, 39) * 40 + std::clamp(tx, 0, 39)) * 4];
            shows = shows || t[3] > 0;
            white = white && t[3] == 255;
          }
        int drawnBy = 0;
        bool untextured = false;
        for (const SpriteQuad& p : pieces) {
          const Rect box{p.corners[0].x, p.corners[0].y, p.corners[2].x - p.corners[0].x, p.corners[2].y - p.corners[0].y};
          if (!box.Contains(centre)) continue;
          ++drawnBy;
          untextured = untextured || !p.texture;
        }
        wrong += drawnBy > 1 || (shows && drawnBy == 0) || (untextured && !white);
      }
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

TEST(SpriteCoverageTest, HiddenRowsAreThoseUnderAnOpaqueBandAcrossTheScreen) {
  auto atlas = Atlas();
  struct Case {
    const char* what;
    Rect rect;
    Color color;
    const Texture* texture;
    Rect uv;
    glm::ivec2 rows;
  };
  const Case cases[] = {
      {"a banner along the bottom", {0, 656, 1280, 64}, Color(1), nullptr, {0, 0, 1, 1}, {64, 0}},
      {"a bar along the top, ending past a row's centre", {-5, 0, 1290, 20.6f}, Color(1), nullptr, {0, 0, 1, 1}, {0, 21}},
      {"a band starting on a row's centre", {0, 700.5f, 1280, 19.5f}, Color(1), nullptr, {0, 0, 1, 1}, {19, 0}},
      {"cut from opaque texels", {0, 656, 1280, 64}, Color(1), atlas.get(), Texels(13, 13, 2, 2), {64, 0}},
      {"see-through colour", {0, 656, 1280, 64}, Color(1, 1, 1, 0.9f), nullptr, {0, 0, 1, 1}, {0, 0}},
      {"see-through texels", {0, 656, 1280, 64}, Color(1), atlas.get(), Texels(0, 0, 12, 12), {0, 0}},
      {"short of the right edge", {0, 656, 1279, 64}, Color(1), nullptr, {0, 0, 1, 1}, {0, 0}},
  };
  for (const Case& c : cases) {
    SpriteBatch b;
    b.Begin({1280, 720});
    b.DrawQuad2D(c.rect, c.color, c.texture, c.uv);
    EXPECT_EQ(b.HiddenRows(), c.rows) << c.what;
  }
}

using SpriteCoverageRenderTest = RenderFixture;

// The same overlay over a lit scene, drawn with and without the batch's shortcuts.
TEST_F(SpriteCoverageRenderTest, ThePictureIsTheSameWithFewerPixelsDrawn) {
  AddCamera({0, 0, -5});
  AddBox({0, 0, 0}, Vec3(2), Color(0.2f, 0.7f, 0.3f, 1));
  auto atlas = Atlas();
  auto ring = Ring();
  renderer->overlay.Add([&](SpriteBatch& b) {
    b.DrawQuad2D({10, 10, 96, 96}, Color(1), atlas.get(), Texels(0, 0, 12, 12));              // trimmed
    b.DrawQuad2D({120, 10, 64, 64}, Color(1, 1, 1, 0.6f), atlas.get(), Texels(11, 0, 4, 5));  // soft, trimmed
    b.DrawQuad2D({200, 10, 40, 40}, Color(1), atlas.get(), Texels(0, 0, 4, 4));               // shows nothing
    const Vec2 corners[4] = {{40, 120}, {110, 100}, {130, 150}, {60, 170}};                   // turned
    const Vec2 uvs[4] = {{0, 0}, {12 / 16.0f, 0}, {12 / 16.0f, 12 / 16.0f}, {0, 12 / 16.0f}};
    b.DrawQuad2D(corners, uvs, Color(1, 1, 0, 1), atlas.get());
    b.DrawQuad2D({150, 90, 60, 40}, Color(0, 0, 1, 1));                                 // under the panel
    b.DrawQuad2D({140, 80, 100, 70}, Color(0.5f, 0.2f, 0.9f, 1), atlas.get(), Texels(13, 13, 2, 2));  // white panel
    b.DrawQuad2D({0, 160, WIDTH, 20}, Color(0.9f, 0.9f, 0.8f, 1));                      // banner
    b.DrawQuad2D({130, -60, 300, 300}, Color(0.3f, 0.3f, 0.4f, 0.45f), ring.get());    // round, in bands
    b.DrawQuad2D({150, 100, 40, 40}, Color(1), atlas.get(), Texels(0, 0, 12, 12));  // stays over both
  });
  renderer->Sprites().coverageCulling = false;
  const Image whole = RenderFrame();
  const double wholePixels = renderer->Sprites().DrawnPixelsLastFrame();
  renderer->Sprites().coverageCulling = true;
  renderer->Sprites().splitMinSaving = 1e9f;
  RenderFrame();
  const double trimmedPixels = renderer->Sprites().DrawnPixelsLastFrame();
  renderer->Sprites().splitMinSaving = 64;
  const Image culled = RenderFrame();
  const double culledPixels = renderer->Sprites().DrawnPixelsLastFrame();
  Screenshot::WritePng(culled, OutputPath("sprite_coverage.png"));

  ASSERT_EQ(whole.pixels.size(), culled.pixels.size());
  int differing = 0;
  for (size_t i = 0; i < whole.pixels.size(); ++i) differing += whole.pixels[i] != culled.pixels[i];
  EXPECT_EQ(differing, 0) << "see " << OutputPath("sprite_coverage.png");
  EXPECT_GT(culled.PixelAt(70, 70).x, 0.9f) << "the red block shows";
  EXPECT_LT(culledPixels, wholePixels - 96 * 96 / 2) << "the transparent frames and hidden quads are not drawn";
  EXPECT_LT(culledPixels, trimmedPixels - 300 * 300 * 0.15) << "the ring's corners and hole are not drawn";
}

// An atlas whose pixels live in GL alone answers from its coverage mask, the same as from
// its pixels, and is not read back onto the CPU for it.
TEST_F(SpriteCoverageRenderTest, AnAtlasHeldInGlAloneAnswersTheSameWithoutReadBack) {
  auto onCpu = Atlas();
  auto inGl = Atlas();
  inGl->KeepOnlyGpuCopy();
  ASSERT_TRUE(inGl->Bind(0));
  ASSERT_FALSE(inGl->HasCpuCopy());
  SpriteCoverage fromPixels, fromMask;
  for (const Rect& uv : {Texels(0, 0, 12, 12), Texels(6, 7, 3, 2), Texels(11, 0, 4, 5), Texels(0, 0, 4, 4),
                         Texels(13, 13, 3, 3), Texels(0, 0, 16, 16)}) {
    const SpriteCoverage::Region& a = fromPixels.Of(*onCpu, uv);
    const SpriteCoverage::Region& b = fromMask.Of(*inGl, uv);
    EXPECT_EQ(a.empty, b.empty);
    EXPECT_EQ(a.opaque, b.opaque);
    EXPECT_EQ(a.white, b.white);
    if (!a.empty) {
      EXPECT_EQ(a.uv, b.uv);
    }
  }
  EXPECT_FALSE(inGl->HasCpuCopy()) << "the coverage did not bring the pixels back";
  EXPECT_TRUE(fromMask.Of(*inGl, Texels(0, 0, 4, 4)).empty) << "known to show nothing, not guessed to show all";
}

TEST_F(SpriteCoverageRenderTest, AQueuedSwapIsCarriedOutWhenTheNextFrameDraws) {
  AddCamera({0, 0, -5});
  GlContext* gl = renderer->Context();
  ASSERT_NE(gl, nullptr);
  gl->overlapSwap = true;
  eng.Step();
  window->Present();
  EXPECT_TRUE(gl->swapQueued()) << "the present left the swap for later";
  window->Present();
  EXPECT_TRUE(gl->swapQueued()) << "a present with nothing drawn since swaps the first and queues again";
  eng.Step();
  EXPECT_FALSE(gl->swapQueued()) << "the next frame swapped before drawing";
}

}  // namespace
}  // namespace engine::testing
