// Building geometry: each facade is one textured quad per storey (the window texture
// repeats once per bay), so windows cost nothing in triangles; roofs are flat with a
// parapet and plant, pitched, or stepped back.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/world/city_mesher.h"
#include "app/world/facade_texture.h"
#include "app/world/mesh_builder.h"
#include "app/world/world_random.h"

namespace tarmac {

using engine::Color;
using engine::Vec3;

namespace {

constexpr float FLOOR = 3.2f;
using engine::Vec2;

// One facade from `a` to `b` (bottom corners, left to right seen from outside), storey
// by storey with the window texture, then a plain band up to `height`.
void AddFacade(MeshBuilder& m, Vec3 a, Vec3 b, Vec3 out, float height, bool shopFront, const Color& wall) {
  const float len = glm::length(b - a);
  const float bays = std::max(1.0f, std::round(len / FACADE_BAY_M));
  const int storeys = std::max(1, int((height - 0.3f) / FLOOR));
  for (int f = 0; f < storeys; ++f) {
    Vec3 lo(0, f * FLOOR, 0), hi(0, (f + 1) * FLOOR, 0);
    float vLo = (f == 0 && shopFront) ? 1.0f : 0.5f, vHi = vLo - 0.5f;
    m.QuadUV(a + lo, b + lo, b + hi, a + hi, Vec2(0, vLo), Vec2(bays, vLo), Vec2(bays, vHi), Vec2(0, vHi), wall, out);
  }
  float top = storeys * FLOOR;
  if (height > top + 0.01f) {
    // Above the last storey the wall is plain: sample the blank strip at the cell's top.
    Vec3 lo(0, top, 0), hi(0, height, 0);
    Vec2 blank(0.5f, 0.015f);
    m.QuadUV(a + lo, b + lo, b + hi, a + hi, blank, blank, blank, blank, wall, out);
  }
}

// Downtown's glass: per storey a spandrel of wall and a band of glass, in vertex colours,
// so its big facades need no texture (what a glass tower looks like from the street).
void AddBandedFacade(MeshBuilder& m, Vec3 a, Vec3 b, Vec3 out, float height, const Color& wall, const Color& glass) {
  const int storeys = std::max(1, int((height - 0.3f) / FLOOR));
  auto band = [&](float y0, float y1, const Color& c) {
    if (y1 > y0) m.Quad(a + Vec3(0, y0, 0), b + Vec3(0, y0, 0), b + Vec3(0, y1, 0), a + Vec3(0, y1, 0), c, out);
  };
  band(0, 0.4f, wall * Color(0.8f, 0.8f, 0.8f, 1));
  band(0.4f, 3.0f, glass * Color(0.8f, 0.85f, 0.9f, 1));
  float y = 3.0f;
  for (int f = 1; f < storeys; ++f) {
    band(y, f * FLOOR + 0.5f, wall);
    band(f * FLOOR + 0.5f, f * FLOOR + 2.8f, glass);
    y = f * FLOOR + 2.8f;
  }
  band(y, height, wall);
}

void AddFacades(MeshBuilder& m, Vec3 base, Vec3 size, bool shopFront, const Color& wall, const Color* glass) {
  const float hx = size.x * 0.5f, hz = size.z * 0.5f;
  const Vec3 c00 = base + Vec3(-hx, 0, -hz), c10 = base + Vec3(hx, 0, -hz), c11 = base + Vec3(hx, 0, hz),
             c01 = base + Vec3(-hx, 0, hz);
  const Vec3 corners[5] = {c00, c10, c11, c01, c00};
  const Vec3 outs[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
  for (int k = 0; k < 4; ++k) {
    if (glass) AddBandedFacade(m, corners[k], corners[k + 1], outs[k], size.y, wall, *glass);
    else AddFacade(m, corners[k], corners[k + 1], outs[k], size.y, shopFront, wall);
  }
}

// A low wall round the roof's edge: its outer face, inner face and top, twelve quads.
void AddParapet(MeshBuilder& m, Vec3 top, Vec3 size, const Color& c) {
  const float t = 0.3f, h = 0.55f, hx = size.x * 0.5f, hz = size.z * 0.5f;
  const Vec3 o[4] = {top + Vec3(-hx, 0, -hz), top + Vec3(hx, 0, -hz), top + Vec3(hx, 0, hz), top + Vec3(-hx, 0, hz)};
  const Vec3 in[4] = {o[0] + Vec3(t, 0, t), o[1] + Vec3(-t, 0, t), o[2] + Vec3(-t, 0, -t), o[3] + Vec3(t, 0, -t)};
  const Vec3 up(0, h, 0);
  for (int k = 0; k < 4; ++k) {
    int n = (k + 1) % 4;
    Vec3 out = glm::normalize((o[k] + o[n]) * 0.5f - top);
    out = std::abs(out.x) > std::abs(out.z) ? Vec3(out.x > 0 ? 1 : -1, 0, 0) : Vec3(0, 0, out.z > 0 ? 1 : -1);
    m.Quad(o[k], o[n], o[n] + up, o[k] + up, c, out);
    m.Quad(in[k] + up, in[n] + up, in[n], in[k], c, -out);
    m.Quad(o[k] + up, o[n] + up, in[n] + up, in[k] + up, c, Vec3(0, 1, 0));
  }
}

}  // namespace

void AddBuildingMesh(MeshBuilder& facade, MeshBuilder& solid, const CityPlan::Building& bld, int style) {
  WorldRandom rng(WorldRandom::Hash(std::uint64_t(std::lround(bld.base.x * 10)),
                                    std::uint64_t(std::lround(bld.base.z * 10)), 77));
  const Color roof = style == 0 ? Color(0.5f, 0.47f, 0.44f, 1) : Color(0.42f, 0.43f, 0.44f, 1);
  Color wall = bld.wall, trim = bld.trim;
  wall.w = trim.w = 1;

  // Downtown's facades are glass bands in vertex colours (into `solid`); the old town's
  // windows come from the texture (into `facade`).
  const Color glass = Color(0.42f, 0.53f, 0.63f, 1) * rng.Range(0.85f, 1.1f);
  const Color* bands = style == 1 ? &glass : nullptr;
  MeshBuilder& walls = style == 1 ? solid : facade;
  Vec3 bodySize = bld.size;
  if (bld.roof == 2) bodySize.y = std::max(2 * FLOOR, bld.size.y - 2 * FLOOR);
  AddFacades(walls, bld.base, bodySize, true, wall, bands);
  Vec3 top = bld.base + Vec3(0, bodySize.y, 0);
  if (bld.roof == 1) {
    // A pitched tile roof with a little overhang.
    solid.GableRoof(top, Vec3(bld.size.x + 0.5f, std::min(4.0f, 0.35f * std::min(bld.size.x, bld.size.z)),
                              bld.size.z + 0.5f),
                    Color(0.66f, 0.31f, 0.22f, 1) * rng.Range(0.9f, 1.08f));
    return;
  }
  solid.FlatRect(top.x - bodySize.x * 0.5f, top.z - bodySize.z * 0.5f, top.x + bodySize.x * 0.5f,
                 top.z + bodySize.z * 0.5f, top.y, roof);
  AddParapet(solid, top, bodySize, trim);
  if (bld.roof == 2) {
    Vec3 upper(bodySize.x * 0.68f, 2 * FLOOR + 0.3f, bodySize.z * 0.68f);
    AddFacades(walls, top, upper, false, wall, bands);
    solid.FlatRect(top.x - upper.x * 0.5f, top.z - upper.z * 0.5f, top.x + upper.x * 0.5f, top.z + upper.z * 0.5f,
                   top.y + upper.y, roof);
    top += Vec3(0, upper.y, 0);
  }
  // Plant on the roof: a stair house and a few units.
  const int units = 1 + rng.Below(3);
  const float spread = bld.roof == 2 ? 0.18f : 0.3f;
  for (int i = 0; i < units; ++i) {
    Vec3 s(rng.Range(1.5f, 3.5f), rng.Range(1.2f, 2.6f), rng.Range(1.5f, 3.5f));
    Vec3 at = top + Vec3(rng.Range(-spread, spread) * bodySize.x, s.y * 0.5f, rng.Range(-spread, spread) * bodySize.z);
    solid.Box(at, s, Color(0.6f, 0.6f, 0.6f, 1) * rng.Range(0.85f, 1.1f));
  }
}

}  // namespace tarmac
