// Street furniture, trees and markers. Each model stands on its origin with its front
// along +Z (a lamp's arm and a bench's seat face the road when +Z points at it).
#include "world/prop_models.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_builder.h"
#include "platform/render/model_library.h"
#include "platform/render/mesh_generator.h"

namespace tarmac {

namespace {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

const Color METAL(0.3f, 0.32f, 0.34f, 1);
const Color DARK_METAL(0.17f, 0.18f, 0.2f, 1);
const Color WOOD(0.55f, 0.36f, 0.2f, 1);
const Color LAMP_GLOW(1.0f, 0.93f, 0.7f, 1);
const Color BARK(0.36f, 0.25f, 0.16f, 1);

engine::MeshData StreetLamp() {
  engine::MeshBuilder b;
  b.Box(Vec3(0, 0.25f, 0), Vec3(0.3f, 0.5f, 0.3f), DARK_METAL);
  b.Cylinder(Vec3(0, 0.5f, 0), 0.08f, 6.3f, 5, METAL, false);
  b.Box(Vec3(0, 6.75f, 0.75f), Vec3(0.1f, 0.1f, 1.6f), METAL);
  b.Box(Vec3(0, 6.72f, 1.45f), Vec3(0.36f, 0.16f, 0.62f), DARK_METAL, 0, false);
  // The glowing glass under the head.
  b.Quad(Vec3(-0.15f, 6.635f, 1.17f), Vec3(0.15f, 6.635f, 1.17f), Vec3(0.15f, 6.635f, 1.73f),
         Vec3(-0.15f, 6.635f, 1.73f), LAMP_GLOW * 1.1f, Vec3(0, -1, 0));
  return b.Finish();
}

engine::MeshData Bench() {
  engine::MeshBuilder b;
  for (float x : {-0.75f, 0.75f}) {
    b.Box(Vec3(x, 0.22f, 0.0f), Vec3(0.07f, 0.44f, 0.45f), DARK_METAL);
    b.Box(Vec3(x, 0.68f, -0.22f), Vec3(0.07f, 0.5f, 0.06f), DARK_METAL);
  }
  for (int i = 0; i < 3; ++i) b.Box(Vec3(0, 0.46f, -0.14f + 0.15f * i), Vec3(1.8f, 0.05f, 0.12f), WOOD, 0, true);
  for (int i = 0; i < 2; ++i) b.Box(Vec3(0, 0.66f + 0.2f * i, -0.24f), Vec3(1.8f, 0.12f, 0.04f), WOOD, 0, true);
  return b.Finish();
}

engine::MeshData Bin() {
  engine::MeshBuilder b;
  b.Cylinder(Vec3(0), 0.28f, 0.85f, 8, Color(0.16f, 0.38f, 0.24f, 1));
  b.Cylinder(Vec3(0, 0.85f, 0), 0.31f, 0.08f, 8, DARK_METAL);
  return b.Finish();
}

engine::MeshData Bollard() {
  engine::MeshBuilder b;
  b.Cylinder(Vec3(0), 0.11f, 0.62f, 5, DARK_METAL, false);
  b.Cylinder(Vec3(0, 0.62f, 0), 0.115f, 0.1f, 5, Color(0.95f, 0.8f, 0.2f, 1), false);
  b.Cylinder(Vec3(0, 0.72f, 0), 0.11f, 0.18f, 5, DARK_METAL);
  return b.Finish();
}

// One 2.4 m section along X.
engine::MeshData Fence() {
  engine::MeshBuilder b;
  const Color paint(0.86f, 0.87f, 0.84f, 1);
  for (float x : {-1.15f, 1.15f}) b.Box(Vec3(x, 0.55f, 0), Vec3(0.1f, 1.1f, 0.1f), paint);
  for (float y : {0.35f, 0.8f}) b.Box(Vec3(0, y, 0), Vec3(2.4f, 0.08f, 0.05f), paint, 0, true);
  for (int i = 0; i < 7; ++i) b.Box(Vec3(-0.9f + 0.3f * i, 0.5f, 0.04f), Vec3(0.09f, 0.9f, 0.03f), paint);
  return b.Finish();
}

// A band of a cone's side between two heights, narrowing from r0 to r1.
void Frustum(engine::MeshBuilder& b, float y0, float r0, float y1, float r1, int segments, const Color& color) {
  constexpr float TAU = 6.2831853f;
  const float slope = (r0 - r1) / std::max(y1 - y0, 0.01f);
  for (int i = 0; i < segments; ++i) {
    const float a0 = TAU * i / segments, a1 = TAU * (i + 1) / segments, am = (a0 + a1) * 0.5f;
    auto at = [](float a, float y, float r) { return Vec3(r * std::sin(a), y, r * std::cos(a)); };
    b.Quad(at(a0, y0, r0), at(a1, y0, r0), at(a1, y1, r1), at(a0, y1, r1), color,
           Vec3(std::sin(am), slope, std::cos(am)));
  }
}

// A road cone on its square rubber foot: orange with two white reflective bands.
engine::MeshData TrafficCone() {
  engine::MeshBuilder b;
  const Color orange(0.95f, 0.42f, 0.08f, 1), white(0.96f, 0.96f, 0.94f, 1);
  b.Box(Vec3(0, 0.02f, 0), Vec3(0.4f, 0.04f, 0.4f), Color(0.16f, 0.16f, 0.17f, 1), 0, true);
  // Heights and radii of the side's bands from the foot to the tip.
  const float ys[] = {0.04f, 0.3f, 0.4f, 0.5f, 0.58f, 0.72f};
  const Color* colors[] = {&orange, &white, &orange, &white, &orange};
  auto radius = [](float y) { return 0.16f - (y - 0.04f) * (0.16f - 0.03f) / (0.72f - 0.04f); };
  for (int k = 0; k < 5; ++k) Frustum(b, ys[k], radius(ys[k]), ys[k + 1], radius(ys[k + 1]), 8, *colors[k]);
  b.Cone(Vec3(0, 0.72f, 0), 0.03f, 0.02f, 8, orange, false);
  return b.Finish();
}

// A flat disc around `centre` in the x-y plane, facing +Z (`facing` 1) or -Z (-1).
void Disc(engine::MeshBuilder& b, Vec3 centre, float radius, int segments, const Color& color, float facing) {
  constexpr float TAU = 6.2831853f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = TAU * i / segments, a1 = TAU * (i + 1) / segments;
    b.Tri(centre, centre + Vec3(radius * std::sin(a0), radius * std::cos(a0), 0),
          centre + Vec3(radius * std::sin(a1), radius * std::cos(a1), 0), color, Vec3(0, 0, facing));
  }
}

// One digit as a seven-segment figure of flat bars just in front of a sign's face facing
// +Z, `segments` the lit ones (bit 0 top, then top right, bottom right, bottom, bottom
// left, top left, middle). Right is as a reader in front of the face sees it: toward -X.
// Two triangles a bar: a city street shows a dozen signs, and bars of some depth cost
// five times as many triangles for sides no one sees.
void SignDigit(engine::MeshBuilder& b, Vec3 centre, int segments, const Color& color) {
  const float w = 0.11f, h = 0.2f, s = 0.032f, d = 0.008f;
  const float right = -(w / 2 - s / 2);
  const Vec2 across(w, s), down(s, h * 0.5f);
  const Vec3 at[] = {{0, h / 2 - s / 2, 0}, {right, h / 4, 0},  {right, -h / 4, 0}, {0, -h / 2 + s / 2, 0},
                     {-right, -h / 4, 0},   {-right, h / 4, 0}, {0, 0, 0}};
  for (int k = 0; k < 7; ++k) {
    if (!(segments & (1 << k))) continue;
    const Vec2 half = (k == 0 || k == 3 || k == 6 ? across : down) * 0.5f;
    const Vec3 c = centre + at[k] + Vec3(0, 0, d / 2);
    b.Quad(c + Vec3(-half.x, -half.y, 0), c + Vec3(half.x, -half.y, 0), c + Vec3(half.x, half.y, 0),
           c + Vec3(-half.x, half.y, 0), color, Vec3(0, 0, 1));
  }
}

// A round sign on a pole, its face along +Z: a red-rimmed white disc, reading 30 (a speed
// limit) or blank (no vehicles).
engine::MeshData RoundSign(bool speedLimit) {
  engine::MeshBuilder b;
  const Color red(0.82f, 0.1f, 0.1f, 1), white(0.97f, 0.97f, 0.95f, 1), ink(0.08f, 0.08f, 0.1f, 1);
  const float y = 2.25f, r = 0.32f;
  b.Cylinder(Vec3(0), 0.035f, y + 0.3f, 6, METAL);
  b.Box(Vec3(0, y, 0.035f), Vec3(0.09f, 0.14f, 0.04f), DARK_METAL, 0, true);
  // The plate: a rim of some thickness, the white face in front, the bare metal behind.
  engine::MeshBuilder plate;
  plate.Cylinder(Vec3(0), r, 0.025f, 14, red);
  b.Append(plate.Finish(), glm::rotate(glm::translate(Mat4(1), Vec3(0, y, 0.055f)), glm::radians(90.0f), Vec3(1, 0, 0)));
  Disc(b, Vec3(0, y, 0.055f), r, 14, METAL, -1);
  Disc(b, Vec3(0, y, 0.083f), r * 0.78f, 14, white, 1);
  if (speedLimit) {
    SignDigit(b, Vec3(0.068f, y, 0.086f), 0b1001111, ink);   // 3
    SignDigit(b, Vec3(-0.068f, y, 0.086f), 0b0111111, ink);  // 0
  }
  return b.Finish();
}

// An advertising hoarding on two legs, its board facing +Z; `palette` picks the artwork.
engine::MeshData Hoarding(int palette) {
  static const Color ART[][4] = {
      {{0.95f, 0.78f, 0.2f, 1}, {0.85f, 0.2f, 0.15f, 1}, {1, 1, 1, 1}, {0.1f, 0.1f, 0.12f, 1}},
      {{0.2f, 0.55f, 0.85f, 1}, {1, 1, 1, 1}, {0.95f, 0.6f, 0.1f, 1}, {0.1f, 0.2f, 0.4f, 1}},
      {{0.3f, 0.7f, 0.35f, 1}, {0.98f, 0.95f, 0.85f, 1}, {0.8f, 0.15f, 0.4f, 1}, {0.1f, 0.25f, 0.15f, 1}}};
  const Color* art = ART[palette % 3];
  engine::MeshBuilder b;
  for (float x : {-2.6f, 2.6f}) b.Box(Vec3(x, 2.6f, -0.1f), Vec3(0.22f, 5.2f, 0.22f), METAL);
  b.Box(Vec3(0, 6.3f, -0.15f), Vec3(8.4f, 3.6f, 0.2f), DARK_METAL, 0, true);
  // Artwork on both faces (traffic leaving the city sees the back): a background, a band,
  // a headline block and a logo square, mirrored on the back so it reads the same way.
  const float x0 = -4.0f, y0 = 4.7f;
  for (float facing : {1.0f, -1.0f}) {
    const float z = facing > 0 ? -0.04f : -0.26f;
    auto face = [&](float ax, float ay, float bx, float by, const Color& c, float dz) {
      if (facing < 0) ax = 8.0f - ax, bx = 8.0f - bx;
      const float fz = z + dz * facing;
      b.Quad(Vec3(x0 + ax, y0 + ay, fz), Vec3(x0 + bx, y0 + ay, fz), Vec3(x0 + bx, y0 + by, fz),
             Vec3(x0 + ax, y0 + by, fz), c, Vec3(0, 0, facing));
    };
    face(0, 0, 8.0f, 3.2f, art[0], 0);
    face(0, 0.35f, 8.0f, 1.05f, art[1], 0.01f);
    face(0.5f, 1.5f, 5.0f, 2.8f, art[2], 0.01f);
    face(0.8f, 1.75f, 4.7f, 2.15f, art[3], 0.02f);
    face(5.6f, 1.5f, 7.5f, 2.9f, art[3], 0.01f);
    face(5.9f, 1.8f, 7.2f, 2.6f, art[2], 0.02f);
  }
  return b.Finish();
}

// Trees are the most repeated models of the world: a few dozen triangles each.
engine::MeshData Conifer(float height, const Color& needles) {
  engine::MeshBuilder b;
  b.Cylinder(Vec3(0), 0.16f * height / 8, height * 0.25f, 4, BARK, false);
  float r = height * 0.3f;
  float y = height * 0.18f;
  for (int i = 0; i < 3; ++i) {
    Color c = needles * Color(1.0f + 0.06f * i, 1.0f + 0.06f * i, 1.0f + 0.06f * i, 1);
    b.Cone(Vec3(0, y, 0), r, height * 0.42f, 6, c, i == 0);
    y += height * 0.24f;
    r *= 0.72f;
  }
  return b.Finish();
}

engine::MeshData Broadleaf(float height, const Color& leaves) {
  engine::MeshBuilder b;
  b.Cylinder(Vec3(0), 0.14f * height / 7, height * 0.5f, 4, BARK, false);
  engine::MeshData crown = engine::MeshGenerator::Sphere(height * 0.32f, 6, 3, leaves);
  b.Append(crown, glm::scale(glm::translate(Mat4(1), Vec3(0, height * 0.64f, 0)), Vec3(1, 0.85f, 1)));
  engine::MeshData small = engine::MeshGenerator::Sphere(height * 0.18f, 5, 3, leaves * Color(1.08f, 1.1f, 1.0f, 1));
  b.Append(small, glm::translate(Mat4(1), Vec3(height * 0.16f, height * 0.82f, -height * 0.08f)));
  return b.Finish();
}

engine::MeshData Bush(const Color& leaves) {
  engine::MeshBuilder b;
  b.Append(engine::MeshGenerator::Sphere(0.9f, 6, 3, leaves), glm::scale(Mat4(1), Vec3(1.2f, 0.7f, 1.0f)));
  return b.Finish();
}

engine::MeshData Rock() {
  engine::MeshBuilder b;
  b.Append(engine::MeshGenerator::Sphere(1.0f, 5, 3, Color(0.52f, 0.5f, 0.47f, 1)),
           glm::scale(Mat4(1), Vec3(1.3f, 0.7f, 1.0f)));
  return b.Finish();
}

// The guiding arrow of the checkpoint course, pointing along +Z: a flat arrow in the x-z
// plane crossed by the same arrow standing upright, so that it reads as an arrow from
// above and behind and also when it points to the side (the flat one alone is then seen
// edge-on, a bar).
engine::MeshData Arrow() {
  engine::MeshBuilder b;
  const Color body(0.98f, 0.78f, 0.1f, 1), side(0.85f, 0.55f, 0.05f, 1);
  const float t = 0.12f;  // thickness
  const std::vector<Vec2> outline = {{-0.5f, -0.1f}, {0.1f, -0.1f}, {0.1f, -0.28f}, {0.55f, 0.0f},
                                     {0.1f, 0.28f},  {0.1f, 0.1f},  {-0.5f, 0.1f}};
  // One plate: `at(along, across, through)` places the outline's plane in the model.
  auto plate = [&](auto at, float scale) {
    const float h = t / 2;
    const Vec2 c(-0.05f, 0);
    for (size_t i = 0; i < outline.size(); ++i) {
      const Vec2 a = outline[i] * scale, n = outline[(i + 1) % outline.size()] * scale;
      const Vec2 e = n - a, mid = (a + n) * 0.5f - c * scale;
      Vec2 out(e.y, -e.x);
      if (glm::dot(out, mid) < 0) out = -out;
      b.Quad(at(a.x, a.y, -h), at(n.x, n.y, -h), at(n.x, n.y, h), at(a.x, a.y, h), side, at(out.x, out.y, 0));
    }
    // The faces: the shaft and the head as separate convex pieces.
    auto flat = [&](std::vector<Vec2> poly, float w) {
      for (size_t i = 1; i + 1 < poly.size(); ++i)
        b.Tri(at(poly[0].x * scale, poly[0].y * scale, w), at(poly[i].x * scale, poly[i].y * scale, w),
              at(poly[i + 1].x * scale, poly[i + 1].y * scale, w), body, at(0, 0, w));
    };
    for (float w : {h, -h}) {
      flat({{-0.5f, -0.1f}, {0.1f, -0.1f}, {0.1f, 0.1f}, {-0.5f, 0.1f}}, w);
      flat({{0.1f, -0.28f}, {0.55f, 0.0f}, {0.1f, 0.28f}}, w);
    }
  };
  plate([](float along, float across, float through) { return Vec3(across, through, along); }, 1.0f);
  plate([](float along, float across, float through) { return Vec3(through, across, along); }, 0.8f);
  return b.Finish();
}

// A course gate: two posts 12 m apart and a chequered banner; stands across the road.
engine::MeshData CheckpointGate() {
  engine::MeshBuilder b;
  const Color post(0.92f, 0.92f, 0.94f, 1), red(0.85f, 0.12f, 0.1f, 1), white(0.97f, 0.97f, 0.97f, 1);
  for (float x : {-6.2f, 6.2f}) {
    b.Box(Vec3(x, 2.75f, 0), Vec3(0.35f, 5.5f, 0.35f), post);
    for (int i = 0; i < 5; ++i) b.Box(Vec3(x, 0.5f + i * 1.1f, 0), Vec3(0.37f, 0.5f, 0.37f), red);
  }
  b.Box(Vec3(0, 5.35f, 0), Vec3(12.4f, 0.2f, 0.3f), post);
  for (int i = 0; i < 16; ++i)
    for (int row = 0; row < 2; ++row) {
      float x = -6.0f + 0.75f * i + 0.375f;
      b.Box(Vec3(x, 4.55f + 0.35f * row, 0), Vec3(0.75f, 0.35f, 0.12f), (i + row) % 2 ? red : white, 0, true);
    }
  return b.Finish();
}

// One leaf of the workshop's double door, hinged on its own origin, opening along +X.
engine::MeshData WorkshopDoor() {
  engine::MeshBuilder b;
  const Color panel(0.82f, 0.35f, 0.12f, 1), frame(0.3f, 0.3f, 0.32f, 1);
  b.Box(Vec3(2.0f, 2.5f, 0), Vec3(4.0f, 5.0f, 0.12f), panel, 0, true);
  for (int i = 1; i < 5; ++i) b.Box(Vec3(2.0f, i * 1.0f, 0), Vec3(3.9f, 0.08f, 0.16f), frame, 0, true);
  b.Box(Vec3(3.7f, 1.2f, -0.1f), Vec3(0.12f, 0.4f, 0.08f), frame, 0, true);
  return b.Finish();
}

// A sign that turns to the camera: a board with a spanner-and-car pictogram.
engine::MeshData WorkshopSign() {
  engine::MeshBuilder b;
  const Color board(0.1f, 0.35f, 0.7f, 1), white(1, 1, 1, 1);
  b.Box(Vec3(0, 0, 0), Vec3(3.0f, 3.0f, 0.15f), board, 0, true);
  for (float z : {-0.09f, 0.09f}) {
    b.Box(Vec3(0, 0.3f, z), Vec3(2.0f, 0.5f, 0.02f), white, 0, true);
    b.Box(Vec3(0, 0.75f, z), Vec3(1.1f, 0.4f, 0.02f), white, 0, true);
    for (float x : {-0.6f, 0.6f}) b.Box(Vec3(x, -0.05f, z), Vec3(0.42f, 0.42f, 0.02f), white, 0, true);
    b.Box(glm::rotate(glm::translate(Mat4(1), Vec3(0, -0.85f, z)), glm::radians(35.0f), Vec3(0, 0, 1)),
          Vec3(1.5f, 0.18f, 0.02f), white);
  }
  return b.Finish();
}

}  // namespace

void AddPropModels(engine::ModelLibrary& lib) {
  lib.Add("prop/street_lamp", StreetLamp);
  lib.Add("prop/bench", Bench);
  lib.Add("prop/bin", Bin);
  lib.Add("prop/bollard", Bollard);
  lib.Add("prop/fence", Fence);
  lib.Add("prop/traffic_cone", TrafficCone);
  lib.Add("prop/street_sign", [] { return RoundSign(true); });
  lib.Add("prop/no_vehicles_sign", [] { return RoundSign(false); });
  for (int i = 0; i < 3; ++i) lib.Add("prop/hoarding_" + std::to_string(i), [i] { return Hoarding(i); });
  lib.Add("tree/conifer", [] { return Conifer(9.0f, Color(0.2f, 0.42f, 0.24f, 1)); });
  lib.Add("tree/conifer_dark", [] { return Conifer(12.0f, Color(0.14f, 0.33f, 0.2f, 1)); });
  lib.Add("tree/broadleaf", [] { return Broadleaf(7.5f, Color(0.36f, 0.58f, 0.25f, 1)); });
  lib.Add("tree/broadleaf_autumn", [] { return Broadleaf(7.0f, Color(0.75f, 0.55f, 0.2f, 1)); });
  lib.Add("tree/bush", [] { return Bush(Color(0.3f, 0.5f, 0.22f, 1)); });
  // What a tree looks like from beyond the detail distance: its crown's outline only.
  lib.Add("tree/far_conifer", [] {
    engine::MeshBuilder b;
    b.Cone(Vec3(0, 1.4f, 0), 2.6f, 7.6f, 5, Color(0.2f, 0.42f, 0.24f, 1), false);
    return b.Finish();
  });
  lib.Add("tree/far_broadleaf", [] {
    engine::MeshBuilder b;
    b.Append(engine::MeshGenerator::Sphere(2.3f, 5, 2, Color(0.36f, 0.58f, 0.25f, 1)),
             glm::translate(Mat4(1), Vec3(0, 4.8f, 0)));
    return b.Finish();
  });
  lib.Add("rock", Rock);
  lib.Add("checkpoint/arrow", Arrow);
  lib.Add("checkpoint/gate", CheckpointGate);
  lib.Add("workshop/door", WorkshopDoor);
  lib.Add("workshop/sign", WorkshopSign);
  // Unit shapes for hand-built scenery: sized by their object's scale, coloured by the
  // renderer's colour.
  lib.Add("shape/box", [] {
    engine::MeshBuilder b;
    b.Box(Vec3(0), Vec3(1), Color(1), 0, true);
    return b.Finish();
  });
  lib.Add("shape/cylinder", [] {
    engine::MeshBuilder b;
    b.Cylinder(Vec3(0, -0.5f, 0), 0.5f, 1.0f, 12, Color(1));
    return b.Finish();
  });
}

}  // namespace tarmac
