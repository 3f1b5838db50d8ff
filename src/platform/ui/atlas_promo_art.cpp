#include "platform/ui/atlas_promo_art.h"

#include <cmath>
#include <functional>
#include <string>

#include "platform/ui/atlas_builder.h"
#include "platform/ui/atlas_canvas.h"
#include "platform/ui/atlas_icons.h"

namespace engine {

namespace {

constexpr float W = AtlasPromoArt::WIDTH;
constexpr float H = AtlasPromoArt::HEIGHT;
constexpr float CORNER = 14;

Color Rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// A vertical gradient over the whole card (the sky), no rounding: the card's corners are
// cut once at the end.
void Sky(AtlasCanvas& c, const Color& top, const Color& bottom, float toY = H) {
  c.FillSdf([](Vec2) { return -1.0f; }, [&](Vec2 p) { return Mix(top, bottom, p.y / toY); }, {0, 0}, {W, H});
}

// Ground below a gentle curve y = base + amp * sin(freq * x + phase).
void Hills(AtlasCanvas& c, float base, float amp, float freq, float phase, const Color& top, const Color& bottom) {
  c.FillSdf([=](Vec2 p) { return (base + amp * std::sin(freq * p.x + phase)) - p.y; },
            [&](Vec2 p) { return Mix(top, bottom, (p.y - base + amp) / (H - base + amp)); }, {0, base - amp - 1},
            {W, H});
}

// The logo: a heavy title with a dark outline and a drop shadow, and a small tag line.
void Logo(AtlasCanvas& c, const char* title, Vec2 at, float size, const Color& fill, const Color& outline,
          const char* tag = nullptr, const Color& tagColor = {1, 1, 1, 1}) {
  const std::string font = AtlasIcons::FONT_BOLD;
  c.DrawTextCentred(title, at + Vec2(3, 4), size, Color(0, 0, 0, 0.45f), font);
  // Eight offset copies make the outline: each copy rasterises the whole title again.
  for (int dx = -2; dx <= 2; dx += 2)
    for (int dy = -2; dy <= 2; dy += 2)
      if (dx || dy) c.DrawTextCentred(title, at + Vec2(float(dx), float(dy)), size, outline, font);
  c.DrawTextCentred(title, at, size, fill, font);
  if (tag) c.DrawTextCentred(tag, at + Vec2(0, size * 0.62f), size * 0.32f, tagColor, font);
}

struct CarStyle {
  Color body, roof, glass;
  bool tall = false;   // an off-road truck: high body, big wheels
  bool lights = false;  // headlight beams
};

// A side view of a car facing right, `x` at the rear bumper, `ground` at the tyres' foot.
void Car(AtlasCanvas& c, float x, float ground, float len, const CarStyle& s) {
  const float wheelR = s.tall ? len * 0.14f : len * 0.11f;
  const float bodyTop = ground - wheelR - (s.tall ? len * 0.24f : len * 0.17f);
  const float bodyBottom = ground - wheelR * 0.9f;
  if (s.lights)
    c.FillPolygon({{x + len - 2, bodyTop + 8}, {x + len + 110, bodyTop - 6}, {x + len + 110, bodyBottom + 18},
                   {x + len - 2, bodyTop + 14}},
                  Color(1, 0.95f, 0.7f, 0.28f));
  // Shadow on the ground.
  c.FillSdf([=](Vec2 p) {
    const Vec2 d = (p - Vec2(x + len * 0.5f, ground + 1)) / Vec2(len * 0.6f, 5);
    return (glm::length(d) - 1) * 5;
  }, Color(0, 0, 0, 0.35f), {x - 20, ground - 8}, {x + len + 20, ground + 8});
  c.FillRoundedRect({x, bodyTop}, {x + len, bodyBottom}, 7, s.body);
  // The cabin: a trapezoid set back from the bonnet.
  const float cabinTop = bodyTop - len * (s.tall ? 0.2f : 0.18f);
  c.FillPolygon({{x + len * 0.18f, bodyTop + 1}, {x + len * 0.3f, cabinTop}, {x + len * 0.62f, cabinTop},
                 {x + len * 0.78f, bodyTop + 1}},
                s.roof);
  c.FillPolygon({{x + len * 0.25f, bodyTop - 1}, {x + len * 0.33f, cabinTop + 4}, {x + len * 0.46f, cabinTop + 4},
                 {x + len * 0.46f, bodyTop - 1}},
                s.glass);
  c.FillPolygon({{x + len * 0.5f, bodyTop - 1}, {x + len * 0.5f, cabinTop + 4}, {x + len * 0.6f, cabinTop + 4},
                 {x + len * 0.71f, bodyTop - 1}},
                s.glass);
  // A stripe, the lamps, the wheels.
  c.FillRect({x + 4, bodyTop + (bodyBottom - bodyTop) * 0.45f}, {x + len - 4, bodyTop + (bodyBottom - bodyTop) * 0.6f},
             Color(1, 1, 1, 0.75f));
  c.FillRoundedRect({x + len - 9, bodyTop + 4}, {x + len - 1, bodyTop + 10}, 3, Rgb(255, 240, 170));
  c.FillRoundedRect({x + 1, bodyTop + 4}, {x + 7, bodyTop + 10}, 3, Rgb(230, 40, 30));
  for (float wx : {x + len * 0.2f, x + len * 0.8f}) {
    c.FillCircle({wx, ground - wheelR}, wheelR, Rgb(22, 22, 26));
    c.FillCircle({wx, ground - wheelR}, wheelR * 0.55f, Rgb(170, 175, 185));
    c.FillCircle({wx, ground - wheelR}, wheelR * 0.2f, Rgb(60, 62, 70));
  }
}

// Dust or spray behind a moving vehicle.
void Puffs(AtlasCanvas& c, Vec2 from, const Color& color, int count, float spread) {
  for (int i = 0; i < count; ++i) {
    const float t = float(i) / float(count);
    c.FillCircle(from + Vec2(-t * spread, -std::sin(t * 3.1f) * 10 - t * 6), 5 + t * 11,
                 Color(color.x, color.y, color.z, color.w * (1 - t * 0.7f)));
  }
}

void Stars(AtlasCanvas& c, int count, float maxY, unsigned seed) {
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    const float x = float(seed % 1000) / 1000.0f * W;
    seed = seed * 1103515245u + 12345u;
    const float y = float(seed % 1000) / 1000.0f * maxY;
    c.FillCircle({x, y}, 0.8f + float(i % 3) * 0.45f, Color(1, 1, 1, 0.55f + 0.15f * float(i % 3)));
  }
}

void Mountain(AtlasCanvas& c, float peakX, float peakY, float halfBase, float baseY, const Color& rock,
              const Color& snow) {
  c.FillPolygon({{peakX, peakY}, {peakX + halfBase, baseY}, {peakX - halfBase, baseY}}, rock);
  const float k = 0.3f;  // the snow cap covers the top 30 %
  c.FillPolygon({{peakX, peakY}, {peakX + halfBase * k, peakY + (baseY - peakY) * k},
                 {peakX + halfBase * k * 0.3f, peakY + (baseY - peakY) * k * 0.8f},
                 {peakX - halfBase * k * 0.2f, peakY + (baseY - peakY) * k * 1.05f},
                 {peakX - halfBase * k, peakY + (baseY - peakY) * k}},
                snow);
}

void Pine(AtlasCanvas& c, float x, float ground, float h, const Color& green, const Color& snow) {
  c.FillRect({x - 2, ground - h * 0.2f}, {x + 2, ground}, Rgb(70, 45, 30));
  for (int i = 0; i < 3; ++i) {
    const float top = ground - h + float(i) * h * 0.25f;
    const float half = h * (0.2f + 0.1f * float(i));
    c.FillPolygon({{x, top}, {x + half, top + h * 0.38f}, {x - half, top + h * 0.38f}}, green);
    c.FillPolygon({{x, top}, {x + half * 0.35f, top + h * 0.13f}, {x - half * 0.35f, top + h * 0.13f}}, snow);
  }
}

// Paints `scene` on a canvas of its own, then copies it inside the card's rounded corners
// with an anti-aliased edge and a thin light rim.
void Card(AtlasCanvas& c, const std::function<void(AtlasCanvas&)>& scene) {
  AtlasCanvas art(c.width(), c.height());
  scene(art);
  const Vec2 half(W * 0.5f, H * 0.5f);
  c.FillSdf([&](Vec2 p) { return AtlasCanvas::RoundedBoxSdf(p, half, half, CORNER); },
            [&](Vec2 p) { return art.At(int(p.x), int(p.y)); }, {0, 0}, {W, H});
  c.StrokeRoundedRect({0.5f, 0.5f}, {W - 0.5f, H - 0.5f}, CORNER, 2, Color(1, 1, 1, 0.25f));
}

}  // namespace

void AtlasPromoArt::AddAll(AtlasBuilder& b) {
  b.Add("Promo_Orvik", WIDTH, HEIGHT, [](AtlasCanvas& c) { Card(c, PaintOrvik); });
  b.Add("Promo_Orvik2", WIDTH, HEIGHT, [](AtlasCanvas& c) { Card(c, PaintOrvikNight); });
  b.Add("Promo_Talus", WIDTH, HEIGHT, [](AtlasCanvas& c) { Card(c, PaintTalus); });
  b.Add("Promo_Talus2", WIDTH, HEIGHT, [](AtlasCanvas& c) { Card(c, PaintTalusWinter); });
  b.Add("Promo_Merrow", WIDTH, HEIGHT, [](AtlasCanvas& c) { Card(c, PaintMerrow); });
  b.Add("Promo_Quint", WIDTH, HEIGHT, [](AtlasCanvas& c) { Card(c, PaintQuint); });
}

// Desert rally at sunset: a low sun, dunes, a white-and-red rally car raising dust.
void AtlasPromoArt::PaintOrvik(AtlasCanvas& c) {
  Sky(c, Rgb(255, 120, 40), Rgb(255, 214, 120), H * 0.7f);
  c.FillCircle({236, 70}, 30, Rgb(255, 246, 200, 0.95f));
  c.FillCircle({236, 70}, 42, Rgb(255, 240, 190, 0.25f));
  Hills(c, 96, 8, 0.025f, 1.0f, Rgb(214, 130, 60), Rgb(190, 100, 45));
  Hills(c, 116, 6, 0.04f, 3.0f, Rgb(236, 168, 88), Rgb(210, 130, 60));
  Puffs(c, {118, 134}, Rgb(250, 220, 170, 0.8f), 7, 90);
  Car(c, 120, 142, 120, {Rgb(245, 245, 240), Rgb(220, 40, 30), Rgb(40, 60, 80), false, false});
  c.DrawTextCentred("27", {180, 124}, 16, Rgb(220, 40, 30), AtlasIcons::FONT_BOLD);
  Logo(c, "ORVIK", {92, 42}, 46, Rgb(255, 250, 235), Rgb(120, 30, 10), "DESERT RALLY", Rgb(120, 30, 10));
}

// The sequel at night: a moon and stars over the dunes, the car's headlights cutting
// through the dark, the logo in hot yellow.
void AtlasPromoArt::PaintOrvikNight(AtlasCanvas& c) {
  Sky(c, Rgb(20, 16, 60), Rgb(120, 50, 110), H * 0.75f);
  Stars(c, 40, 80, 7u);
  c.FillCircle({270, 34}, 16, Rgb(250, 245, 220));
  c.FillCircle({276, 30}, 14, Rgb(40, 28, 80));
  Hills(c, 100, 9, 0.022f, 0.4f, Rgb(70, 40, 80), Rgb(50, 30, 60));
  Hills(c, 120, 5, 0.05f, 2.0f, Rgb(110, 60, 80), Rgb(80, 40, 60));
  Puffs(c, {96, 136}, Rgb(200, 160, 190, 0.55f), 7, 80);
  Car(c, 98, 144, 118, {Rgb(255, 200, 40), Rgb(30, 30, 40), Rgb(120, 200, 255), false, true});
  Logo(c, "ORVIK 2", {100, 42}, 42, Rgb(255, 210, 50), Rgb(60, 10, 60), "NIGHT STAGE", Rgb(255, 230, 150));
}

// Mountain climb: blue sky, snowy peaks, green slopes and a red 4x4 on a rocky trail.
void AtlasPromoArt::PaintTalus(AtlasCanvas& c) {
  Sky(c, Rgb(60, 140, 230), Rgb(190, 226, 255), H * 0.7f);
  Mountain(c, 200, 22, 110, 120, Rgb(110, 120, 140), Rgb(250, 252, 255));
  Mountain(c, 290, 46, 80, 120, Rgb(90, 100, 120), Rgb(240, 245, 250));
  Hills(c, 112, 10, 0.03f, 0.5f, Rgb(90, 170, 70), Rgb(50, 120, 50));
  // The trail climbs to the right: the truck sits on it, tilted a little by its ground line.
  c.FillPolygon({{0, 160}, {0, 148}, {320, 124}, {320, 160}}, Rgb(140, 110, 80));
  for (float x : {40.0f, 120.0f, 210.0f, 290.0f}) c.FillCircle({x, 150 - x * 0.075f}, 5, Rgb(110, 90, 70));
  Puffs(c, {150, 134}, Rgb(190, 170, 140, 0.7f), 6, 70);
  Car(c, 152, 138, 112, {Rgb(210, 40, 40), Rgb(180, 30, 30), Rgb(40, 50, 70), true, false});
  Logo(c, "TALUS", {86, 40}, 46, Rgb(255, 255, 255), Rgb(20, 50, 110), "MOUNTAIN CLIMB", Rgb(20, 50, 110));
}

// The winter sequel: a dusk sky with northern lights, snow, pines and a yellow truck.
void AtlasPromoArt::PaintTalusWinter(AtlasCanvas& c) {
  Sky(c, Rgb(16, 40, 80), Rgb(90, 150, 190), H * 0.8f);
  Stars(c, 25, 60, 11u);
  for (int i = 0; i < 3; ++i)
    c.Arc({160, 190}, 170 + float(i) * 12, 7, 200, 340, Color(0.3f, 1, 0.7f, 0.16f + 0.06f * float(i)));
  Mountain(c, 240, 30, 100, 118, Rgb(70, 90, 120), Rgb(235, 245, 255));
  Hills(c, 114, 8, 0.03f, 2.2f, Rgb(236, 244, 252), Rgb(200, 218, 236));
  for (float x : {24.0f, 52.0f, 262.0f, 296.0f}) Pine(c, x, 122, 46, Rgb(30, 90, 60), Rgb(240, 248, 255));
  Puffs(c, {140, 138}, Rgb(250, 252, 255, 0.85f), 7, 80);
  Car(c, 142, 146, 110, {Rgb(255, 196, 30), Rgb(30, 34, 40), Rgb(150, 210, 255), true, false});
  for (int i = 0; i < 30; ++i)
    c.FillCircle({float((i * 53) % 320), float((i * 37) % 150)}, 1.3f, Color(1, 1, 1, 0.8f));
  Logo(c, "TALUS 2", {98, 40}, 42, Rgb(190, 240, 255), Rgb(10, 30, 70), "WINTER PEAKS", Rgb(230, 250, 255));
}

// Speedboat race: a bright sea with rolling waves, a white-and-teal boat throwing spray.
void AtlasPromoArt::PaintMerrow(AtlasCanvas& c) {
  Sky(c, Rgb(80, 200, 240), Rgb(200, 240, 255), H * 0.55f);
  c.FillCircle({60, 36}, 20, Rgb(255, 250, 210));
  c.FillCircle({250, 40}, 12, Rgb(255, 255, 255, 0.9f));
  c.FillCircle({266, 36}, 16, Rgb(255, 255, 255, 0.9f));
  c.FillCircle({284, 42}, 11, Rgb(255, 255, 255, 0.9f));
  Hills(c, 86, 3, 0.06f, 0.0f, Rgb(20, 150, 200), Rgb(10, 60, 130));
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i < 7; ++i) {
      const float x = float(i) * 52 + float(row % 2) * 26, y = 100 + float(row) * 16;
      c.Arc({x, y + 8}, 12 + float(row) * 2, 2.5f, 210, 330, Color(1, 1, 1, 0.35f + 0.1f * float(row)));
    }
  // The hull: a wedge lifted at the bow, a deck, a windscreen and a driver.
  const float bx = 130, by = 124;
  Puffs(c, {bx + 6, by + 2}, Rgb(255, 255, 255, 0.9f), 8, 110);
  c.FillPolygon({{bx, by - 14}, {bx + 150, by - 30}, {bx + 120, by + 2}, {bx + 6, by + 4}}, Rgb(250, 250, 250));
  c.FillPolygon({{bx + 6, by - 4}, {bx + 130, by - 16}, {bx + 120, by + 2}, {bx + 6, by + 4}}, Rgb(0, 150, 150));
  c.FillPolygon({{bx + 60, by - 21}, {bx + 84, by - 42}, {bx + 94, by - 25}}, Rgb(60, 90, 110, 0.85f));
  c.FillCircle({bx + 48, by - 28}, 7, Rgb(250, 80, 60));
  c.FillRect({bx + 44, by - 24}, {bx + 53, by - 16}, Rgb(250, 80, 60));
  c.DrawTextCentred("8", {bx + 40, by - 4}, 14, Rgb(255, 255, 255), AtlasIcons::FONT_BOLD);
  Logo(c, "MERROW", {170, 62}, 44, Rgb(255, 255, 255), Rgb(0, 70, 110), "SPEEDBOAT RACE", Rgb(0, 70, 110));
}

// City taxi at night: a skyline with lit windows, a wet street and a yellow cab.
void AtlasPromoArt::PaintQuint(AtlasCanvas& c) {
  Sky(c, Rgb(30, 20, 70), Rgb(230, 80, 120), H * 0.8f);
  struct Tower { float x, w, top; Color color; };
  const Tower towers[] = {{0, 40, 50, Rgb(40, 30, 80)},   {36, 30, 26, Rgb(55, 40, 100)}, {70, 46, 60, Rgb(45, 34, 90)},
                          {120, 34, 16, Rgb(60, 44, 110)}, {158, 50, 44, Rgb(40, 30, 84)}, {212, 28, 30, Rgb(56, 40, 104)},
                          {244, 44, 54, Rgb(44, 32, 88)},  {290, 30, 36, Rgb(58, 42, 106)}};
  for (const Tower& t : towers) {
    c.FillRect({t.x, t.top}, {t.x + t.w, 118}, t.color);
    for (float y = t.top + 6; y < 112; y += 10)
      for (float x = t.x + 5; x < t.x + t.w - 5; x += 9)
        if (int(x * 7 + y * 3) % 5 != 0) c.FillRect({x, y}, {x + 4, y + 5}, Rgb(255, 220, 120, 0.85f));
  }
  c.FillRect({0, 118}, {W, H}, Rgb(40, 40, 52));
  for (float x = 10; x < W; x += 50) c.FillRect({x, 140}, {x + 26, 143}, Rgb(230, 230, 230, 0.8f));
  // Reflections of the lit windows on the wet street.
  for (const Tower& t : towers) c.FillRect({t.x + 4, 120}, {t.x + t.w - 4, 128}, Rgb(255, 210, 120, 0.12f));
  Car(c, 150, 150, 124, {Rgb(255, 204, 0), Rgb(240, 190, 0), Rgb(40, 50, 70), false, true});
  c.FillRoundedRect({150 + 124 * 0.36f, 150 - 124 * 0.11f * 2 - 124 * 0.17f - 124 * 0.18f - 9},
                    {150 + 124 * 0.56f, 150 - 124 * 0.11f * 2 - 124 * 0.17f - 124 * 0.18f + 1}, 3, Rgb(30, 30, 30));
  c.DrawTextCentred("TAXI", {150 + 124 * 0.46f, 150 - 124 * 0.11f * 2 - 124 * 0.17f - 124 * 0.18f - 4}, 9,
                    Rgb(255, 220, 60), AtlasIcons::FONT_BOLD);
  Logo(c, "QUINT", {84, 40}, 46, Rgb(255, 214, 0), Rgb(30, 10, 40), "CITY CAB", Rgb(255, 240, 200));
}

}  // namespace engine
