/*
 * Describes the pictures of the UI atlas as paint functions and adds them to an AtlasBuilder by
 * name. AddAll runs the groups in turn, but the pictures added here are not painted then: the
 * builder keeps the functions and later calls each with a fresh canvas of the size given here.
 * Within a picture later shapes cover earlier ones, so frames come before faces and faces before
 * details. Many shapes are plain white to take a tint, while flags, pedals and mode pictures carry
 * their own colours.
 */
#include "platform/ui/atlas_icons.h"

#include <cmath>
#include <string>

#include "platform/ui/atlas_builder.h"
#include "platform/ui/atlas_promo_art.h"
#include "platform/ui/ui_color_picker.h"

namespace engine {

namespace {

const Color WHITE_C{1, 1, 1, 1};

Color Rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Vec2 Size(const AtlasCanvas& c) { return {float(c.width()), float(c.height())}; }

// Direction vectors for the arrows, pointing right; others are rotations of it.
Vec2 Rot(Vec2 p, Vec2 centre, int quarterTurns) {
  // Each step maps (x, y) to (-y, x), a clockwise quarter on screen because y runs down: the tip
  // (86, 48) turns about (48, 48) to (48, 86), pointing down.
  Vec2 d = p - centre;
  for (int i = 0; i < quarterTurns; ++i) d = Vec2(-d.y, d.x);
  return centre + d;
}

void PaintArrow(AtlasCanvas& c, int quarterTurns) {
  const Vec2 m = Size(c) * 0.5f;
  auto r = [&](float x, float y) { return Rot(Vec2(x, y), m, quarterTurns); };
  // A bold triangle head and a short shaft: readable at thumb size.
  c.FillPolygon({r(86, 48), r(44, 10), r(44, 86)}, WHITE_C);
  // Turning can swap which corner is the smaller: one quarter turn gives (62, 12) and (34, 50), so
  // min and max restore the order the rectangle needs.
  c.FillRoundedRect(glm::min(r(12, 34), r(50, 62)), glm::max(r(12, 34), r(50, 62)), 6, WHITE_C);
}

}  // namespace

void AtlasIcons::AddAll(AtlasBuilder& b) {
  AddShapes(b);
  AddArrows(b);
  AddDriving(b);
  AddFlags(b);
  AddHudIcons(b);
  AddControls(b);
  AddMenuIcons(b);
  AddPromos(b);
  AddModePictures(b);
}

void AtlasIcons::AddShapes(AtlasBuilder& b) {
  b.Add(WHITE, 4, 4, [](AtlasCanvas& c) { c.FillRect({0, 0}, Size(c), WHITE_C); });
  // The border of 16 holds the whole corner of radius 14, leaving the middle 16 texels to stretch.
  b.Add(PANEL, 48, 48, [](AtlasCanvas& c) { c.FillRoundedRect({0, 0}, Size(c), 14, WHITE_C); },
        AtlasBuilder::Border::All(16));
  b.Add(PANEL_OUTLINE, 48, 48, [](AtlasCanvas& c) { c.StrokeRoundedRect({0, 0}, Size(c), 14, 3, WHITE_C); },
        AtlasBuilder::Border::All(16));
  b.Add(BUTTON, 64, 64, [](AtlasCanvas& c) {
    // Light top, darker lip at the bottom: a raised key that still takes any tint.
    c.FillRoundedRect({0, 2}, Size(c), 16, Color(0.62f, 0.62f, 0.62f, 1));
    // The face ends 5 texels above the canvas bottom, which bares the darker lip. Its lower
    // corners start at 59 - 16 = 43, 21 texels from the bottom, hence the bottom border of 22.
    c.FillRoundedRectGradient({0, 0}, Size(c) - Vec2(0, 5), 16, WHITE_C, Color(0.84f, 0.84f, 0.84f, 1));
  }, AtlasBuilder::Border{20, 20, 20, 22});
  b.Add(SHADOW, 64, 64, [](AtlasCanvas& c) {
    // FillSdf takes 0.5 minus the function's value as coverage, which comes to -d / 12 for a box
    // distance d: nothing at the box edge, half at 6 texels in, full from 12 in. The shadow thus
    // fades inside the 40 x 40 box.
    const Vec2 m = Size(c) * 0.5f;
    // A soft edge: the distance is spread over 12 texels instead of one.
    c.FillSdf([m](Vec2 p) { return (AtlasCanvas::RoundedBoxSdf(p, m, Vec2(20), 10) + 6) / 12.0f; },
              Color(0, 0, 0, 0.55f), {0, 0}, Size(c));
  }, AtlasBuilder::Border::All(30));
  b.Add(CIRCLE, 64, 64, [](AtlasCanvas& c) { c.FillCircle(Size(c) * 0.5f, 31, WHITE_C); });
  b.Add(RING, 64, 64, [](AtlasCanvas& c) { c.Ring(Size(c) * 0.5f, 27, 6, WHITE_C); });
  b.Add(BAR, 32, 16, [](AtlasCanvas& c) { c.FillRoundedRect({0, 0}, Size(c), 7, WHITE_C); },
        AtlasBuilder::Border{8, 8, 7, 7});
}

void AtlasIcons::AddArrows(AtlasBuilder& b) {
  b.Add(ARROW_RIGHT, 96, 96, [](AtlasCanvas& c) { PaintArrow(c, 0); });
  b.Add(ARROW_DOWN, 96, 96, [](AtlasCanvas& c) { PaintArrow(c, 1); });
  b.Add(ARROW_LEFT, 96, 96, [](AtlasCanvas& c) { PaintArrow(c, 2); });
  b.Add(ARROW_UP, 96, 96, [](AtlasCanvas& c) { PaintArrow(c, 3); });
}

void AtlasIcons::PaintPedal(AtlasCanvas& c, bool gas) {
  const Vec2 s = Size(c);
  c.FillRoundedRect({0, 0}, s, gas ? 18 : 22, Rgb(40, 42, 46));
  c.FillRoundedRectGradient({5, 5}, s - Vec2(5), gas ? 14 : 18, Rgb(190, 194, 200), Rgb(120, 124, 132));
  // Rubber ribs across the plate.
  const int ribs = gas ? 7 : 5;
  const float top = 18, bottom = s.y - 18;
  for (int i = 0; i < ribs; ++i) {
    // Ribs sit in the middle of equal bands: on the brake, 80 texels in 5 bands of 16 put them at
    // 26, 42, 58, 74 and 90.
    float y = top + (bottom - top) * (i + 0.5f) / ribs;
    c.Line({16, y}, {s.x - 16, y}, gas ? 7 : 8, Rgb(52, 54, 60));
  }
}

void AtlasIcons::PaintSteeringWheel(AtlasCanvas& c) {
  const Vec2 m = Size(c) * 0.5f;
  const Color rim = Rgb(38, 38, 42), rimLight = Rgb(78, 80, 88), spoke = Rgb(70, 72, 80);
  c.Ring(m, 108, 28, rim);
  c.Ring(m, 114, 6, rimLight);
  // Three spokes: left, right and down, as in a road car.
  c.Line(m, m + Vec2(-104, 10), 24, spoke);
  c.Line(m, m + Vec2(104, 10), 24, spoke);
  c.Line(m, m + Vec2(0, 104), 26, spoke);
  c.FillCircle(m, 34, rim);
  c.FillCircle(m, 26, spoke);
  c.Ring(m, 26, 3, rimLight);
  // The top marker shows how far the wheel is turned.
  c.FillRoundedRect(m + Vec2(-8, -122), m + Vec2(8, -94), 3, Rgb(220, 40, 36));
}

void AtlasIcons::AddDriving(AtlasBuilder& b) {
  b.Add(PEDAL_GAS, 84, 168, [](AtlasCanvas& c) { PaintPedal(c, true); });
  b.Add(PEDAL_BRAKE, 132, 116, [](AtlasCanvas& c) { PaintPedal(c, false); });
  b.Add(STEERING_WHEEL, 256, 256, PaintSteeringWheel);
}

void AtlasIcons::PaintEnglishFlag(AtlasCanvas& c) {
  const Vec2 s = Size(c);
  const Color blue = Rgb(1, 33, 105), red = Rgb(200, 16, 46);
  c.FillRect({0, 0}, s, blue);
  // On the 60 texel height the white diagonals are 12 wide and the red ones about 4, so white
  // stays on both sides. The upright cross comes afterwards to cover the middle of the diagonals.
  c.Line({0, 0}, s, s.y * 0.2f, WHITE_C);
  c.Line({0, s.y}, {s.x, 0}, s.y * 0.2f, WHITE_C);
  c.Line({0, 0}, s, s.y * 0.067f, red);
  c.Line({0, s.y}, {s.x, 0}, s.y * 0.067f, red);
  // Widths are taken from the height in both directions, so the two arms are equally thick: about
  // 20 in white, 12 in red.
  c.FillRect({s.x * 0.5f - s.y * 0.167f, 0}, {s.x * 0.5f + s.y * 0.167f, s.y}, WHITE_C);
  c.FillRect({0, s.y * 0.333f}, {s.x, s.y * 0.667f}, WHITE_C);
  c.FillRect({s.x * 0.5f - s.y * 0.1f, 0}, {s.x * 0.5f + s.y * 0.1f, s.y}, red);
  c.FillRect({0, s.y * 0.4f}, {s.x, s.y * 0.6f}, red);
}

void AtlasIcons::AddFlags(AtlasBuilder& b) {
  b.Add(FLAG_ENGLISH, 120, 60, PaintEnglishFlag);
  b.Add(FLAG_SPANISH, 120, 80, [](AtlasCanvas& c) {
    const Vec2 s = Size(c);
    c.FillRect({0, 0}, s, Rgb(170, 21, 27));
    c.FillRect({0, s.y * 0.25f}, {s.x, s.y * 0.75f}, Rgb(241, 191, 0));
    // A hint of the arms, left of centre.
    c.FillRoundedRect({s.x * 0.24f, s.y * 0.36f}, {s.x * 0.36f, s.y * 0.64f}, 3, Rgb(170, 21, 27));
  });
  b.Add(FLAG_PORTUGUESE, 120, 80, [](AtlasCanvas& c) {
    const Vec2 s = Size(c);
    c.FillRect({0, 0}, s, Rgb(218, 41, 28));
    c.FillRect({0, 0}, {s.x * 0.4f, s.y}, Rgb(4, 106, 56));
    const Vec2 m(s.x * 0.4f, s.y * 0.5f);
    c.Ring(m, s.y * 0.2f, s.y * 0.07f, Rgb(255, 225, 0));
    c.FillRoundedRect(m - Vec2(s.y * 0.1f, s.y * 0.12f), m + Vec2(s.y * 0.1f, s.y * 0.12f), 4, WHITE_C);
    c.FillRoundedRect(m - Vec2(s.y * 0.065f, s.y * 0.08f), m + Vec2(s.y * 0.065f, s.y * 0.08f), 3, Rgb(218, 41, 28));
  });
}

void AtlasIcons::AddHudIcons(AtlasBuilder& b) {
  b.Add(ICON_CAMERA, 96, 96, [](AtlasCanvas& c) {
    c.FillRoundedRect({34, 20}, {62, 34}, 4, WHITE_C);
    c.FillRoundedRect({10, 28}, {86, 78}, 10, WHITE_C);
    // Over opaque white this gives an opaque grey of 0.45, not a see-through hole.
    c.FillCircle({48, 53}, 19, Color(0, 0, 0, 0.55f));
    c.Ring({48, 53}, 13, 5, WHITE_C);
  });
  b.Add(ICON_RESET, 96, 96, [](AtlasCanvas& c) {
    // 270 degrees clockwise from the upper right through the bottom to the upper left, leaving a
    // quarter open at the top; the head goes on the -50 end.
    c.Arc({48, 50}, 28, 11, -50, 220, WHITE_C);
    // Arrow head at the open end, pointing along the sweep.
    c.FillPolygon({{62, 10}, {84, 34}, {54, 40}}, WHITE_C);
  });
  b.Add(ICON_REPAIR, 96, 96, [](AtlasCanvas& c) {
    c.Line({30, 66}, {70, 26}, 14, WHITE_C);
    // 370 is 10 degrees one turn on: the jaw opens between 10 and 80 degrees, to the lower right.
    c.Arc({70, 26}, 15, 10, 80, 370, WHITE_C);
    c.FillCircle({26, 70}, 13, WHITE_C);
    c.FillCircle({26, 70}, 5, Color(0, 0, 0, 0.6f));
  });
  b.Add(ICON_PAUSE, 96, 96, [](AtlasCanvas& c) {
    c.FillRoundedRect({24, 18}, {42, 78}, 5, WHITE_C);
    c.FillRoundedRect({54, 18}, {72, 78}, 5, WHITE_C);
  });
  auto badge = [&b](const char* name, const char* text) {
    // text is kept as a pointer until Build paints the badge, so it must be a string that lives
    // that long, such as the literals below. If the font cannot be read, the frame stays empty.
    b.Add(name, 120, 64, [text](AtlasCanvas& c) {
      c.StrokeRoundedRect({0, 0}, Size(c), 14, 5, WHITE_C);
      c.DrawTextCentred(text, Size(c) * 0.5f, 36, WHITE_C, FONT_BOLD);
    });
  };
  badge(BADGE_ABS, "ABS");
  badge(BADGE_TC, "TC");
  badge(BADGE_ESP, "ESP");
}

void AtlasIcons::AddControls(AtlasBuilder& b) {
  b.Add(CHECKBOX, 48, 48, [](AtlasCanvas& c) {
    c.FillRoundedRect({0, 0}, Size(c), 10, Color(1, 1, 1, 0.25f));
    c.StrokeRoundedRect({0, 0}, Size(c), 10, 4, WHITE_C);
  });
  b.Add(CHECKMARK, 48, 48, [](AtlasCanvas& c) {
    c.Line({11, 25}, {20, 35}, 8, WHITE_C);
    c.Line({20, 35}, {38, 13}, 8, WHITE_C);
  });
  b.Add(SLIDER_THUMB, 48, 48, [](AtlasCanvas& c) {
    c.FillCircle({24, 24}, 22, Rgb(70, 70, 76));
    c.FillCircle({24, 24}, 18, WHITE_C);
  });
  b.Add(COLOR_PICKER, 256, 128, [](AtlasCanvas& c) {
    const Vec2 s = Size(c);
    // A constant -1 gives full coverage to each pixel, so only the colour function matters. It
    // flips y: the top row of 128 asks for 1 - 0.5 / 128 = 0.996.
    c.FillSdf([](Vec2) { return -1.0f; },
              [s](Vec2 p) { return UIColorPicker::Sample({p.x / s.x, 1.0f - p.y / s.y}); }, {0, 0}, s);
  });
  b.Add(PICKER_MARKER, 32, 32, [](AtlasCanvas& c) {
    // The dark ring is 6 wide and the white one 3, which leaves 1.5 of dark on each side and sets
    // the marker off from light colours.
    c.Ring({16, 16}, 11, 6, Color(0, 0, 0, 0.9f));
    c.Ring({16, 16}, 11, 3, WHITE_C);
  });
}

void AtlasIcons::AddMenuIcons(AtlasBuilder& b) {
  // 64 x 64, white, with a few texels of margin so they sit well next to a caption.
  b.Add(ICON_ARROWS, 64, 64, [](AtlasCanvas& c) {
    c.FillPolygon({{4, 32}, {28, 10}, {28, 54}}, WHITE_C);
    c.FillPolygon({{60, 32}, {36, 10}, {36, 54}}, WHITE_C);
  });
  b.Add(ICON_WHEEL, 64, 64, [](AtlasCanvas& c) {
    const Vec2 m(32, 32);
    c.Ring(m, 25, 7, WHITE_C);
    c.Line(m, {9, 35}, 7, WHITE_C);
    c.Line(m, {55, 35}, 7, WHITE_C);
    c.Line(m, {32, 56}, 7, WHITE_C);
    c.FillCircle(m, 8, WHITE_C);
  });
  b.Add(ICON_TILT, 64, 64, [](AtlasCanvas& c) {
    // A phone leaning to the right, with the swing marked on both sides.
    const Vec2 m(32, 32);
    // 0.35 rad is about 20 degrees; with y down the turn is clockwise, which moves the top of the
    // phone to the right.
    const float a = 0.35f, ca = std::cos(a), sa = std::sin(a);
    auto at = [&](float x, float y) { return m + Vec2(x * ca - y * sa, x * sa + y * ca); };
    const Vec2 p[4] = {at(-11, -20), at(11, -20), at(11, 20), at(-11, 20)};
    for (int i = 0; i < 4; ++i) c.Line(p[i], p[(i + 1) % 4], 5, WHITE_C);
    c.FillCircle(at(0, 14), 2.5f, WHITE_C);
    c.Arc(m, 29, 4, 200, 245, WHITE_C);
    c.Arc(m, 29, 4, 20, 65, WHITE_C);
  });
  b.Add(ICON_MUSIC, 64, 64, [](AtlasCanvas& c) {
    c.FillCircle({17, 49}, 9, WHITE_C);
    c.FillCircle({45, 43}, 9, WHITE_C);
    c.Line({24, 49}, {24, 14}, 5, WHITE_C);
    c.Line({52, 43}, {52, 8}, 5, WHITE_C);
    c.Line({24, 14}, {52, 8}, 9, WHITE_C);
  });
  b.Add(ICON_PLAY, 64, 64, [](AtlasCanvas& c) { c.FillPolygon({{16, 8}, {56, 32}, {16, 56}}, WHITE_C); });
  b.Add(ICON_HOME, 64, 64, [](AtlasCanvas& c) {
    // Polygons must be convex, so the house is put together from a roof, two walls and a lintel;
    // the 14 texels between the walls stay open as the door.
    c.FillPolygon({{32, 5}, {61, 31}, {3, 31}}, WHITE_C);
    c.FillRect({12, 29}, {25, 58}, WHITE_C);
    c.FillRect({39, 29}, {52, 58}, WHITE_C);
    c.FillRect({12, 29}, {52, 38}, WHITE_C);
  });
}

void AtlasIcons::AddPromos(AtlasBuilder& b) { AtlasPromoArt::AddAll(b); }

void AtlasIcons::AddModePictures(AtlasBuilder& b) {
  // The pictures on the mode cards: a sky, the ground and a road to the horizon, then
  // what the mode is about drawn on top (hills, city traffic, a chequered flag).
  auto scene = [](AtlasCanvas& c, const Color& sky, const Color& ground) {
    // At 256 x 160 the horizon lies at y 88. The road narrows there to 0.08 of the width, against
    // 0.72 at the bottom.
    const Vec2 s = Size(c);
    c.FillRoundedRectGradient({0, 0}, s, 14, sky, Rgb(235, 225, 200));
    c.FillRect({0, s.y * 0.55f}, {s.x, s.y}, ground);
    c.FillPolygon({{s.x * 0.46f, s.y * 0.55f}, {s.x * 0.54f, s.y * 0.55f}, {s.x * 0.86f, s.y}, {s.x * 0.14f, s.y}},
                  Rgb(70, 74, 82));
    for (int i = 0; i < 4; ++i) {
      // Dashes grow toward the viewer: the first spans y 96 to 104 and is 3 wide at its top, the
      // last 144 to 152 and 12 wide.
      const float y0 = s.y * (0.6f + 0.1f * i), y1 = y0 + s.y * 0.05f;
      const float w0 = 1.5f + 1.5f * i, w1 = w0 + 1.0f;
      c.FillPolygon({{s.x * 0.5f - w0, y0}, {s.x * 0.5f + w0, y0}, {s.x * 0.5f + w1, y1}, {s.x * 0.5f - w1, y1}},
                    Rgb(240, 240, 235));
    }
  };
  // scene is captured by value because the painter runs in Build, after this function has
  // returned.
  b.Add("mode_free", 256, 160, [scene](AtlasCanvas& c) {
    const Vec2 s = Size(c);
    scene(c, Rgb(110, 170, 230), Rgb(110, 175, 90));
    c.FillCircle({s.x * 0.8f, s.y * 0.2f}, 14, Rgb(255, 230, 150));
    c.FillPolygon({{0, s.y * 0.56f}, {s.x * 0.18f, s.y * 0.36f}, {s.x * 0.36f, s.y * 0.56f}}, Rgb(80, 140, 90));
    c.FillPolygon({{s.x * 0.6f, s.y * 0.56f}, {s.x * 0.82f, s.y * 0.3f}, {s.x, s.y * 0.5f}, {s.x, s.y * 0.56f}},
                  Rgb(70, 125, 85));
    for (float x : {0.08f, 0.2f, 0.9f})
      c.FillPolygon({{s.x * x - 8, s.y * 0.8f}, {s.x * x, s.y * 0.58f}, {s.x * x + 8, s.y * 0.8f}}, Rgb(40, 110, 60));
  });
  b.Add("mode_traffic", 256, 160, [scene](AtlasCanvas& c) {
    const Vec2 s = Size(c);
    scene(c, Rgb(120, 160, 210), Rgb(150, 150, 155));
    const float tops[] = {0.2f, 0.32f, 0.12f, 0.28f, 0.18f, 0.3f};
    for (int i = 0; i < 6; ++i) {
      const float x0 = s.x * (i / 6.0f), x1 = x0 + s.x / 6.0f - 4;
      // Leaves the road free: of the columns 0 to 5, numbers 2 and 3 overlap the middle 0.36 to
      // 0.64 and are skipped, so two buildings stand on each side.
      if (x1 > s.x * 0.36f && x0 < s.x * 0.64f) continue;
      c.FillRect({x0, s.y * tops[i]}, {x1, s.y * 0.56f}, i % 2 ? Rgb(205, 150, 110) : Rgb(225, 205, 170));
    }
    // w is half the car's width and scales each part. The calls below go from far to near, each
    // car larger and lower than the last.
    auto car = [&](float cx, float cy, float w, const Color& body) {
      c.FillRoundedRect({cx - w, cy - w * 0.55f}, {cx + w, cy + w * 0.35f}, w * 0.2f, body);
      c.FillRect({cx - w * 0.7f, cy - w * 0.45f}, {cx + w * 0.7f, cy - w * 0.15f}, Rgb(50, 65, 85));
      c.FillRect({cx - w * 0.9f, cy + w * 0.02f}, {cx - w * 0.55f, cy + w * 0.15f}, Rgb(230, 40, 30));
      c.FillRect({cx + w * 0.55f, cy + w * 0.02f}, {cx + w * 0.9f, cy + w * 0.15f}, Rgb(230, 40, 30));
    };
    car(s.x * 0.53f, s.y * 0.66f, 9, Rgb(60, 110, 200));
    car(s.x * 0.44f, s.y * 0.78f, 15, Rgb(240, 200, 60));
    car(s.x * 0.6f, s.y * 0.9f, 22, Rgb(210, 40, 35));
  });
  b.Add("mode_checkpoint", 256, 160, [scene](AtlasCanvas& c) {
    const Vec2 s = Size(c);
    scene(c, Rgb(100, 165, 225), Rgb(115, 180, 95));
    // A start arch over the road and a chequered flag.
    c.FillRect({s.x * 0.26f, s.y * 0.3f}, {s.x * 0.3f, s.y * 0.86f}, Rgb(235, 235, 240));
    c.FillRect({s.x * 0.7f, s.y * 0.3f}, {s.x * 0.74f, s.y * 0.86f}, Rgb(235, 235, 240));
    c.FillRect({s.x * 0.26f, s.y * 0.26f}, {s.x * 0.74f, s.y * 0.36f}, Rgb(40, 160, 90));
    const Vec2 flag(s.x * 0.38f, s.y * 0.06f);
    // Six by three cells of 10 end at y 39.6, just above the beam, which starts at 41.6.
    const float cell = 10;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 6; ++x)
        c.FillRect({flag.x + x * cell, flag.y + y * cell}, {flag.x + (x + 1) * cell, flag.y + (y + 1) * cell},
                   (x + y) % 2 ? Rgb(20, 20, 24) : Rgb(250, 250, 250));
  });
}

}  // namespace engine
