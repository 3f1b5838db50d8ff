// The car models: one compact for the player and three traffic shapes, each split into
// the parts that are drawn with different materials (paint, glass, lamps, interior),
// plus the shared wheel, steering wheel and brake lamp. Coordinates are the car's own:
// +Z forward, +Y up, the origin at the physics body's origin, about 0.58 m above the
// ground when the car stands on its wheels.
#include "vehicle/car_models.h"

#include <cmath>

#include "platform/render/mesh_builder.h"
#include "platform/render/model_library.h"

namespace tarmac {

namespace {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

const Color PAINT(1, 1, 1, 1);  // multiplied by the body material's colour
const Color TRIM(0.16f, 0.16f, 0.17f, 1);
const Color LINER(0.05f, 0.05f, 0.05f, 1);
const Color CHROME(0.75f, 0.76f, 0.78f, 1);
const Color GLASS(0.19f, 0.25f, 0.31f, 1);
const Color HEADLAMP(1.0f, 0.97f, 0.85f, 1);
const Color TAIL_LAMP(0.45f, 0.04f, 0.04f, 1);
const Color INDICATOR(1.0f, 0.55f, 0.1f, 1);
const Color SEAT(0.13f, 0.13f, 0.14f, 1);
const Color DASH(0.09f, 0.09f, 0.1f, 1);

// The model's origin stands this high above the car's own origin (the templates' "Model").
constexpr float MODEL_HEIGHT = 0.57f;
constexpr int ARCH_PIECES = 7;

struct CarShape {
  float halfWidth;
  float length;     // bumper to bumper
  float frontZ;     // front bumper
  float frontAxle;  // z of the axles
  float rearAxle;
  float wheelRadius;
  float sillY;    // underside of the body between the wheels
  float beltY;    // the upper body's underside meets the skirts here
  std::vector<Vec2> upper;  // side profile of the painted body (z, y)
  std::vector<Vec2> glass;  // side profile of the greenhouse
  float glassHalfWidth;
  float glassInset;
  float roofFront, roofBack, roofY;  // painted roof panel over the glass (none when roofY == 0)
  float driverX;                     // the driver sits on the left
  float dashZ;
};

CarShape Compact() {
  CarShape s;
  s.halfWidth = 0.85f;
  s.length = 4.07f;
  s.frontZ = 2.02f;
  s.frontAxle = 1.0f;
  s.rearAxle = -1.55f;
  s.wheelRadius = 0.31f;
  s.sillY = -0.30f;
  s.beltY = -0.04f;
  s.upper = {{-2.05f, -0.04f}, {2.0f, -0.04f}, {2.03f, 0.1f}, {1.88f, 0.26f}, {1.6f, 0.34f},
             {0.55f, 0.46f},   {-1.5f, 0.48f}, {-1.95f, 0.43f}, {-2.08f, 0.2f}};
  s.glass = {{0.6f, 0.44f}, {-0.12f, 0.86f}, {-1.32f, 0.86f}, {-1.84f, 0.45f}};
  s.glassHalfWidth = 0.80f;
  s.glassInset = 0.13f;
  s.roofFront = -0.1f;
  s.roofBack = -1.36f;
  s.roofY = 0.86f;
  s.driverX = -0.36f;
  s.dashZ = 0.45f;
  return s;
}

CarShape Sedan() {
  CarShape s;
  s.halfWidth = 0.88f;
  s.length = 4.62f;
  s.frontZ = 2.3f;
  s.frontAxle = 1.38f;
  s.rearAxle = -1.35f;
  s.wheelRadius = 0.32f;
  s.sillY = -0.30f;
  s.beltY = -0.04f;
  s.upper = {{-2.3f, -0.04f}, {2.27f, -0.04f}, {2.31f, 0.1f},  {2.12f, 0.3f},  {1.78f, 0.37f},
             {0.72f, 0.47f},  {-1.32f, 0.5f},  {-2.18f, 0.47f}, {-2.33f, 0.24f}};
  s.glass = {{0.77f, 0.45f}, {0.02f, 0.9f}, {-0.95f, 0.9f}, {-1.46f, 0.48f}};
  s.glassHalfWidth = 0.82f;
  s.glassInset = 0.14f;
  s.roofFront = 0.06f;
  s.roofBack = -0.99f;
  s.roofY = 0.9f;
  s.driverX = -0.38f;
  s.dashZ = 0.6f;
  return s;
}

CarShape Hatch() {
  CarShape s;
  s.halfWidth = 0.81f;
  s.length = 3.72f;
  s.frontZ = 1.86f;
  s.frontAxle = 1.02f;
  s.rearAxle = -1.3f;
  s.wheelRadius = 0.29f;
  s.sillY = -0.31f;
  s.beltY = -0.05f;
  s.upper = {{-1.82f, -0.05f}, {1.83f, -0.05f}, {1.87f, 0.08f}, {1.72f, 0.27f},
             {1.35f, 0.36f},   {0.5f, 0.47f},   {-1.7f, 0.5f},  {-1.86f, 0.22f}};
  s.glass = {{0.55f, 0.45f}, {-0.05f, 0.95f}, {-1.55f, 0.95f}, {-1.72f, 0.48f}};
  s.glassHalfWidth = 0.76f;
  s.glassInset = 0.1f;
  s.roofFront = -0.02f;
  s.roofBack = -1.6f;
  s.roofY = 0.95f;
  s.driverX = -0.34f;
  s.dashZ = 0.4f;
  return s;
}

CarShape Van() {
  CarShape s;
  s.halfWidth = 0.95f;
  s.length = 4.95f;
  s.frontZ = 2.45f;
  s.frontAxle = 1.55f;
  s.rearAxle = -1.5f;
  s.wheelRadius = 0.34f;
  s.sillY = -0.26f;
  s.beltY = 0.0f;
  s.upper = {{-2.48f, 0.0f}, {2.4f, 0.0f},    {2.46f, 0.2f},   {2.32f, 0.52f},
             {1.8f, 0.64f},  {1.02f, 1.42f},  {-2.42f, 1.45f}, {-2.5f, 1.25f}};
  // Only the cab is glazed: the glass stands just proud of the body there.
  s.glass = {{1.84f, 0.68f}, {1.07f, 1.4f}, {0.35f, 1.4f}, {0.35f, 0.68f}};
  s.glassHalfWidth = 0.955f;
  s.glassInset = 0.0f;
  s.roofY = 0;
  s.driverX = -0.42f;
  s.dashZ = 1.45f;
  return s;
}

CarShape Suv() {
  CarShape s;
  s.halfWidth = 0.9f;
  s.length = 4.45f;
  s.frontZ = 2.2f;
  s.frontAxle = 1.35f;
  s.rearAxle = -1.35f;
  s.wheelRadius = 0.36f;
  s.sillY = -0.2f;
  s.beltY = 0.05f;
  s.upper = {{-2.25f, 0.05f}, {2.18f, 0.05f}, {2.22f, 0.25f}, {2.05f, 0.46f},
             {1.5f, 0.56f},   {0.7f, 0.63f},  {-2.1f, 0.67f}, {-2.27f, 0.4f}};
  s.glass = {{0.75f, 0.61f}, {0.05f, 1.12f}, {-1.92f, 1.12f}, {-2.1f, 0.65f}};
  s.glassHalfWidth = 0.84f;
  s.glassInset = 0.1f;
  s.roofFront = 0.02f;
  s.roofBack = -1.96f;
  s.roofY = 1.12f;
  s.driverX = -0.4f;
  s.dashZ = 0.62f;
  return s;
}

// Where the wheels stand, with the arch gap around each.
float ArchHalf(const CarShape& s) { return s.wheelRadius + 0.07f; }

// The part of a convex side profile between two z planes (the polygon clipped twice).
std::vector<Vec2> ClipProfile(const std::vector<Vec2>& poly, float z0, float z1) {
  auto clip = [](const std::vector<Vec2>& in, float z, bool keepAbove) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < in.size(); ++i) {
      Vec2 a = in[i], b = in[(i + 1) % in.size()];
      bool ina = keepAbove ? a.x >= z : a.x <= z, inb = keepAbove ? b.x >= z : b.x <= z;
      if (ina) out.push_back(a);
      if (ina != inb) out.push_back(a + (b - a) * ((z - a.x) / (b.x - a.x)));
    }
    return out;
  };
  return clip(clip(poly, z0, true), z1, false);
}

engine::MeshData Body(const CarShape& s) {
  engine::MeshBuilder b;
  // The bonnet and the boot are solid; between them the cabin has door panels, so that
  // the driver's-seat camera looks over a dashboard, not onto a slab at the waist line.
  const float cabinFront = s.glass.front().x, cabinBack = s.glass.back().x;
  b.ExtrudeProfile(ClipProfile(s.upper, cabinFront, 10.0f), s.halfWidth, PAINT, Mat4(1));
  b.ExtrudeProfile(ClipProfile(s.upper, -10.0f, cabinBack), s.halfWidth, PAINT, Mat4(1));
  const float belt = s.glass.front().y + 0.02f;
  for (float side : {-1.0f, 1.0f})
    b.Box(Vec3(side * (s.halfWidth - 0.04f), (s.beltY + belt) * 0.5f, (cabinFront + cabinBack) * 0.5f),
          Vec3(0.08f, belt - s.beltY, cabinFront - cabinBack), PAINT, 0, true);
  const float rearZ = s.frontZ - s.length;
  const float a = ArchHalf(s);
  const float skirtH = s.beltY - s.sillY;
  const float skirtY = s.sillY + skirtH * 0.5f;
  auto skirt = [&](float z0, float z1, const Color& c, float halfW) {
    if (z1 - z0 > 0.02f) b.Box(Vec3(0, skirtY, (z0 + z1) * 0.5f), Vec3(halfW * 2, skirtH, z1 - z0), c, 0, true);
  };
  // Bumpers, the sills between the wheels, and dark liners behind the wheels.
  skirt(s.frontAxle + a, s.frontZ - 0.02f, TRIM, s.halfWidth - 0.01f);
  skirt(s.rearAxle + a, s.frontAxle - a, PAINT, s.halfWidth - 0.02f);
  skirt(rearZ + 0.02f, s.rearAxle - a, TRIM, s.halfWidth - 0.01f);
  skirt(s.frontAxle - a, s.frontAxle + a, LINER, s.halfWidth - 0.25f);
  skirt(s.rearAxle - a, s.rearAxle + a, LINER, s.halfWidth - 0.25f);
  if (s.roofY > 0) {
    float w = (s.glassHalfWidth - s.glassInset) * 2 + 0.04f;
    b.Box(Vec3(0, s.roofY + 0.02f, (s.roofFront + s.roofBack) * 0.5f), Vec3(w, 0.04f, s.roofFront - s.roofBack),
          PAINT, 0, true);
  }
  // A dark lip round the top of each wheel opening, so the arches read from the side.
  const float axleY = s.wheelRadius - MODEL_HEIGHT;
  for (float axle : {s.frontAxle, s.rearAxle})
    for (float side : {-1.0f, 1.0f})
      for (int k = 0; k < ARCH_PIECES; ++k) {
        const float angle = 3.14159265f * (k + 0.5f) / ARCH_PIECES;
        const float r = a + 0.025f;
        const float y = axleY + r * std::sin(angle);
        if (y < s.sillY) continue;
        Mat4 m = glm::translate(Mat4(1), Vec3(side * (s.halfWidth + 0.005f), y, axle + r * std::cos(angle)));
        m = glm::rotate(m, 3.14159265f * 0.5f - angle, Vec3(1, 0, 0));
        b.Box(m, Vec3(0.05f, 0.06f, 2 * r * std::sin(3.14159265f / (2 * ARCH_PIECES)) + 0.02f), TRIM);
      }
  // Bumpers a little proud of the body, front and back.
  b.Box(Vec3(0, s.sillY + 0.09f, s.frontZ - 0.02f), Vec3(s.halfWidth * 2 + 0.02f, 0.16f, 0.12f), TRIM, 0, true);
  b.Box(Vec3(0, s.sillY + 0.09f, rearZ + 0.02f), Vec3(s.halfWidth * 2 + 0.02f, 0.16f, 0.12f), TRIM, 0, true);
  // Mirrors by the windscreen's foot, a grille and number plates.
  float mirrorZ = s.glass[0].x - 0.15f;
  float mirrorY = s.glass[0].y + 0.08f;
  for (float side : {-1.0f, 1.0f})
    b.Box(Vec3(side * (s.halfWidth + 0.07f), mirrorY, mirrorZ), Vec3(0.14f, 0.1f, 0.16f), PAINT, 0, true);
  b.Box(Vec3(0, 0.02f, s.frontZ + 0.005f), Vec3(s.halfWidth * 0.9f, 0.14f, 0.02f), TRIM, 0, true);
  b.Box(Vec3(0, -0.16f, s.frontZ + 0.01f), Vec3(0.5f, 0.11f, 0.02f), CHROME, 0, true);
  b.Box(Vec3(0, 0.08f, rearZ - 0.03f), Vec3(0.5f, 0.11f, 0.02f), CHROME, 0, true);
  return b.Finish();
}

engine::MeshData Windows(const CarShape& s) {
  engine::MeshBuilder b;
  b.ExtrudeProfile(s.glass, s.glassHalfWidth, GLASS, Mat4(1), s.glassInset);
  return b.Finish();
}

// The windows after a hard crash: frosted glass with a star of cracks on the windscreen.
engine::MeshData CrackedWindows(const CarShape& s) {
  engine::MeshBuilder b;
  b.ExtrudeProfile(s.glass, s.glassHalfWidth, Color(0.42f, 0.47f, 0.52f, 1), Mat4(1), s.glassInset);
  const Vec2 foot = s.glass[0], top = s.glass[1];
  const Vec3 along = glm::normalize(Vec3(0, top.y - foot.y, top.x - foot.x));
  const Vec3 across(1, 0, 0);
  const Vec3 out = glm::normalize(glm::cross(along, across));
  const Vec3 outward = out.z > 0 ? out : -out;
  const Vec3 centre = Vec3(s.driverX * 0.6f, foot.y, foot.x) + along * (glm::length(top - foot) * 0.45f) + outward * 0.012f;
  Mat4 plane(1);
  plane[0] = engine::Vec4(across, 0);
  plane[1] = engine::Vec4(along, 0);
  plane[2] = engine::Vec4(outward, 0);
  plane[3] = engine::Vec4(centre, 1);
  const Color crack(0.9f, 0.93f, 0.95f, 1);
  const float lengths[] = {0.32f, 0.22f, 0.38f, 0.26f, 0.3f, 0.2f, 0.35f};
  for (int k = 0; k < 7; ++k) {
    const float angle = 2 * 3.14159265f * (k + 0.2f * (k % 3)) / 7;
    const float len = lengths[k];
    Mat4 m = glm::rotate(plane, angle, Vec3(0, 0, 1));
    b.Box(glm::translate(m, Vec3(len * 0.5f, 0, 0)), Vec3(len, 0.012f, 0.004f), crack);
  }
  return b.Finish();
}

// Head and tail lamps (drawn unlit: they glow a little in any light).
engine::MeshData Lamps(const CarShape& s) {
  engine::MeshBuilder b;
  const float rearZ = s.frontZ - s.length;
  // Lamps sit just proud of the body's front and back faces.
  float headY = 0.2f, tailY = 0.3f;
  for (float side : {-1.0f, 1.0f}) {
    b.Box(Vec3(side * s.halfWidth * 0.68f, headY, s.frontZ - 0.03f), Vec3(s.halfWidth * 0.42f, 0.1f, 0.14f),
          HEADLAMP, 0, true);
    b.Box(Vec3(side * s.halfWidth * 0.95f, headY - 0.03f, s.frontZ - 0.1f), Vec3(0.06f, 0.06f, 0.1f), INDICATOR, 0,
          true);
    b.Box(Vec3(side * s.halfWidth * 0.74f, tailY, rearZ + 0.02f), Vec3(s.halfWidth * 0.38f, 0.13f, 0.08f),
          TAIL_LAMP, 0, true);
  }
  return b.Finish();
}

engine::MeshData Interior(const CarShape& s) {
  engine::MeshBuilder b;
  float floorY = s.sillY + 0.1f;
  float seatZ = s.dashZ - 0.75f;
  for (float x : {s.driverX, -s.driverX}) {
    b.Box(Vec3(x, floorY + 0.28f, seatZ), Vec3(0.48f, 0.12f, 0.5f), SEAT, 0, true);
    b.Box(Vec3(x, floorY + 0.62f, seatZ - 0.27f), Vec3(0.46f, 0.6f, 0.1f), SEAT, 0, true);
  }
  b.Box(Vec3(0, floorY + 0.3f, seatZ - 0.95f), Vec3(s.halfWidth * 1.7f, 0.12f, 0.5f), SEAT, 0, true);
  b.Box(Vec3(0, floorY + 0.6f, seatZ - 1.2f), Vec3(s.halfWidth * 1.7f, 0.55f, 0.1f), SEAT, 0, true);
  b.Box(Vec3(0, floorY + 0.58f, s.dashZ), Vec3(s.halfWidth * 1.8f, 0.18f, 0.35f), DASH, 0, true);
  b.Box(Vec3(s.driverX, floorY + 0.7f, s.dashZ - 0.1f), Vec3(0.3f, 0.08f, 0.06f), TRIM, 0, true);
  // The cabin floor between the door panels.
  float floorFront = s.glass.front().x, floorBack = s.glass.back().x;
  b.Box(Vec3(0, floorY, (floorFront + floorBack) * 0.5f), Vec3(s.halfWidth * 2 - 0.16f, 0.06f, floorFront - floorBack),
        Color(0.2f, 0.2f, 0.21f, 1), 0, false);
  return b.Finish();
}

// A tyre with its axle along X, the same seen from either side: a dark tread, grey
// sidewalls, and on both faces a silver rim set into the tyre with five spokes and a hub
// cap. Being symmetric, a wheel on the left reads the same turned 180 degrees or
// mirrored; every face is closed, so no camera looks into the tyre.
engine::MeshData Wheel(float radius, float width) {
  engine::MeshBuilder b;
  constexpr int SEGMENTS = 14;
  constexpr int SPOKES = 5;
  const Color tread(0.06f, 0.06f, 0.065f, 1), wall(0.16f, 0.16f, 0.17f, 1);
  const Color rimColor(0.78f, 0.79f, 0.81f, 1), rimShade(0.45f, 0.46f, 0.48f, 1);
  const Color hole(0.03f, 0.03f, 0.035f, 1), cap(0.6f, 0.61f, 0.63f, 1);
  const float half = width * 0.5f;
  const float rimR = radius * 0.64f;
  const float recess = 0.035f;
  const float pi = 3.14159265f;
  auto at = [](float x, float r, float a) { return Vec3(x, r * std::cos(a), r * std::sin(a)); };
  for (int i = 0; i < SEGMENTS; ++i) {
    const float a0 = 2 * pi * i / SEGMENTS, a1 = 2 * pi * (i + 1) / SEGMENTS, am = (a0 + a1) * 0.5f;
    const Vec3 radial(0, std::cos(am), std::sin(am));
    b.Quad(at(-half, radius, a0), at(half, radius, a0), at(half, radius, a1), at(-half, radius, a1), tread, radial);
    for (float side : {-1.0f, 1.0f}) {
      const float face = side * half, inner = side * (half - recess);
      b.Quad(at(face, radius, a0), at(face, radius, a1), at(face, rimR, a1), at(face, rimR, a0), wall,
             Vec3(side, 0, 0));
      // The rim's lip, seen where the disc sits back from the sidewall.
      b.Quad(at(face, rimR, a0), at(face, rimR, a1), at(inner, rimR, a1), at(inner, rimR, a0), rimShade, -radial);
      b.Tri(Vec3(inner, 0, 0), at(inner, rimR, a0), at(inner, rimR, a1), rimColor, Vec3(side, 0, 0));
    }
  }
  // Dark openings between the spokes and a hub cap, just proud of each disc.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (half - recess + 0.004f);
    for (int k = 0; k < SPOKES; ++k) {
      const float a = 2 * pi * (k + 0.5f) / SPOKES, spread = pi / SPOKES * 0.55f;
      b.Quad(at(x, rimR * 0.42f, a - spread * 0.6f), at(x, rimR * 0.42f, a + spread * 0.6f),
             at(x, rimR * 0.86f, a + spread), at(x, rimR * 0.86f, a - spread), hole, Vec3(side, 0, 0));
    }
    const float capX = side * (half - recess + 0.012f);
    for (int i = 0; i < 6; ++i) {
      const float a0 = 2 * pi * i / 6, a1 = 2 * pi * (i + 1) / 6;
      b.Tri(Vec3(capX, 0, 0), at(capX, rimR * 0.22f, a0), at(capX, rimR * 0.22f, a1), cap, Vec3(side, 0, 0));
    }
  }
  return b.Finish();
}

// In the x-y plane, facing the driver along -Z; turned by its local z angle.
engine::MeshData SteeringWheel() {
  engine::MeshBuilder b;
  const int segments = 10;
  const float r = 0.18f;
  const Color rim(0.08f, 0.08f, 0.09f, 1);
  for (int i = 0; i < segments; ++i) {
    float a = 2 * 3.14159265f * (i + 0.5f) / segments;
    Mat4 m = glm::rotate(glm::translate(Mat4(1), Vec3(r * std::sin(a), r * std::cos(a), 0)), -a, Vec3(0, 0, 1));
    b.Box(m, Vec3(2 * r * std::sin(3.14159265f / segments) + 0.01f, 0.035f, 0.035f), rim);
  }
  b.Box(glm::mat4(1), Vec3(2 * r, 0.04f, 0.02f), rim);
  b.Box(glm::translate(Mat4(1), Vec3(0, -r * 0.5f, 0)), Vec3(0.04f, r, 0.02f), rim);
  b.Box(glm::mat4(1), Vec3(0.09f, 0.09f, 0.05f), Color(0.2f, 0.2f, 0.22f, 1));
  return b.Finish();
}

// A round dial in the x-y plane facing the driver (-Z): a dark face, a light bezel and
// ticks over the needle's 240-degree sweep, the last two red.
engine::MeshData GaugeFace(float radius) {
  engine::MeshBuilder b;
  constexpr int SEGMENTS = 16;
  constexpr int TICKS = 9;
  const float pi = 3.14159265f;
  const Vec3 toDriver(0, 0, -1);
  auto at = [](float r, float a, float z) { return Vec3(r * std::sin(a), r * std::cos(a), z); };
  for (int i = 0; i < SEGMENTS; ++i) {
    const float a0 = 2 * pi * i / SEGMENTS, a1 = 2 * pi * (i + 1) / SEGMENTS;
    b.Tri(Vec3(0), at(radius, a0, 0), at(radius, a1, 0), Color(0.04f, 0.04f, 0.05f, 1), toDriver);
    b.Quad(at(radius, a0, -0.002f), at(radius, a1, -0.002f), at(radius * 1.12f, a1, -0.002f),
           at(radius * 1.12f, a0, -0.002f), CHROME, toDriver);
  }
  for (int k = 0; k < TICKS; ++k) {
    const float deg = -120.0f + 240.0f * k / (TICKS - 1);
    Mat4 m = glm::rotate(glm::translate(Mat4(1), at(radius * 0.85f, glm::radians(deg), -0.003f)), -glm::radians(deg),
                         Vec3(0, 0, 1));
    const Color c = k >= TICKS - 2 ? Color(0.9f, 0.15f, 0.1f, 1) : Color(0.9f, 0.9f, 0.92f, 1);
    b.Box(m, Vec3(radius * 0.06f, radius * 0.22f, 0.002f), c);
  }
  return b.Finish();
}

// A needle from the dial's centre pointing up (+Y), turned by its local z angle.
engine::MeshData GaugeNeedle(float length) {
  engine::MeshBuilder b;
  b.Box(glm::translate(Mat4(1), Vec3(0, length * 0.4f, -0.006f)), Vec3(0.006f, length, 0.003f),
        Color(1.0f, 0.45f, 0.1f, 1));
  b.Box(glm::translate(Mat4(1), Vec3(0, 0, -0.007f)), Vec3(0.014f, 0.014f, 0.004f), Color(0.2f, 0.2f, 0.22f, 1));
  return b.Finish();
}

// The instrument hood over the dials: a dark brow on the dashboard.
engine::MeshData GaugeHood() {
  engine::MeshBuilder b;
  b.Box(glm::translate(Mat4(1), Vec3(0, 0.085f, 0.02f)), Vec3(0.34f, 0.02f, 0.1f), DASH);
  b.Box(glm::translate(Mat4(1), Vec3(0, 0, 0.03f)), Vec3(0.34f, 0.17f, 0.02f), DASH);
  return b.Finish();
}

void AddShape(engine::ModelLibrary& lib, const std::string& name, CarShape (*shape)()) {
  std::string base = "car/" + name + "/";
  lib.Add(base + "body", [shape] { return Body(shape()); });
  lib.Add(base + "windows", [shape] { return Windows(shape()); });
  lib.Add(base + "windows_cracked", [shape] { return CrackedWindows(shape()); });
  lib.Add(base + "lamps", [shape] { return Lamps(shape()); });
  lib.Add(base + "interior", [shape] { return Interior(shape()); });
  lib.Add(base + "wheel", [shape] {
    CarShape s = shape();
    return Wheel(s.wheelRadius, 0.21f);
  });
}

}  // namespace

void AddCarModels(engine::ModelLibrary& lib) {
  AddShape(lib, "compact", Compact);
  AddShape(lib, "sedan", Sedan);
  AddShape(lib, "hatch", Hatch);
  AddShape(lib, "van", Van);
  AddShape(lib, "suv", Suv);
  lib.Add("car/steering_wheel", SteeringWheel);
  lib.Add("car/gauge_face", [] { return GaugeFace(0.065f); });
  lib.Add("car/gauge_needle", [] { return GaugeNeedle(0.055f); });
  lib.Add("car/gauge_hood", GaugeHood);
  // The stand the menu shows the player's car on: a low dark disc with a light rim.
  lib.Add("car/display_stand", [] {
    engine::MeshBuilder b;
    b.Cylinder(Vec3(0, -0.02f, 0), 2.9f, 0.1f, 32, Color(0.55f, 0.57f, 0.6f, 1));
    b.Cylinder(Vec3(0, 0.0f, 0), 2.7f, 0.1f, 32, Color(0.2f, 0.21f, 0.24f, 1));
    return b.Finish();
  });
  // The lamp a brake-light object shows while the car brakes: bright, just behind the tail lamp.
  lib.Add("car/brake_light", [] {
    engine::MeshBuilder b;
    b.Box(Vec3(0), Vec3(0.3f, 0.12f, 0.03f), Color(1.0f, 0.12f, 0.1f, 1), 0, true);
    return b.Finish();
  });
}

}  // namespace tarmac
