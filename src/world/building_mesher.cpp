// Building geometry: each facade is one textured quad per storey (the window texture
// repeats once per bay), so windows cost nothing in triangles; roofs are flat with a
// parapet and plant, pitched, or stepped back.
#include <algorithm>
#include <cmath>
#include <vector>

#include "world/city_mesher.h"
#include "world/facade_texture.h"
#include "platform/render/mesh_builder.h"
#include "world/world_random.h"

namespace tarmac {

using engine::Color;
using engine::Vec3;

namespace {

constexpr float FLOOR = 3.2f;
using engine::Vec2;

// What of one wall to build: from `t0` to `t1` metres along it (from its left corner,
// seen from outside), from `y0` up.
struct WallPart {
  float t0, t1, y0;
};

// One wall from `a` to `b` (bottom corners, left to right seen from outside).
struct Wall {
  Vec3 a, b, out;
  float height;
  float Length() const { return glm::length(b - a); }
  Vec3 At(float t, float y) const { return a + (b - a) * (t / Length()) + Vec3(0, y, 0); }
  // A quad of the wall between t0 and t1, from y0 to y1.
  void Quad(engine::MeshBuilder& m, const WallPart& p, float y0, float y1, const Color& c) const {
    if (y1 > y0) m.Quad(At(p.t0, y0), At(p.t1, y0), At(p.t1, y1), At(p.t0, y1), c, out);
  }
  void QuadUV(engine::MeshBuilder& m, const WallPart& p, float y0, float y1, float v0, float v1, const Color& c) const {
    if (y1 <= y0) return;
    const float bays = std::max(1.0f, std::round(Length() / FACADE_BAY_M));
    const float u0 = bays * p.t0 / Length(), u1 = bays * p.t1 / Length();
    m.QuadUV(At(p.t0, y0), At(p.t1, y0), At(p.t1, y1), At(p.t0, y1), Vec2(u0, v0), Vec2(u1, v0), Vec2(u1, v1),
             Vec2(u0, v1), c, out);
  }
};

// The old town's facade: storey by storey with the window texture (the shop fronts at
// the bottom), then a plain band up to the wall's height.
void AddFacade(engine::MeshBuilder& m, const Wall& w, const WallPart& part, bool shopFront, const Color& wall) {
  const int storeys = std::max(1, int((w.height - 0.3f) / FLOOR));
  for (int f = int(part.y0 / FLOOR); f < storeys; ++f) {
    float vLo = (f == 0 && shopFront) ? 1.0f : 0.5f;
    w.QuadUV(m, part, f * FLOOR, (f + 1) * FLOOR, vLo, vLo - 0.5f, wall);
  }
  // Above the last storey the wall is plain: sample the blank strip at the cell's top.
  const float top = storeys * FLOOR;
  w.QuadUV(m, part, std::max(top, part.y0), w.height, 0.015f, 0.015f, wall);
}

// Downtown's glass: the lobby is one band of glass in vertex colours, and everything
// above it one textured quad up to the top of the wall (the glass cell repeats once per
// storey and bay; the band above the last storey shows the cell's deep bottom spandrel).
// A tower side costs four triangles however tall it is: on a software rasteriser a long
// thin triangle costs as much as a few hundred of its pixels.
void AddGlassFacade(engine::MeshBuilder& tex, engine::MeshBuilder& solid, const Wall& w, const WallPart& part, const Color& wall,
                    const Color& glass) {
  const int storeys = std::max(1, int((w.height - 0.3f) / FLOOR));
  const float top = storeys * FLOOR;
  if (part.y0 < FLOOR) w.Quad(solid, part, 0, FLOOR, glass * Color(0.8f, 0.85f, 0.9f, 1));
  const float from = std::max(FLOOR, std::floor(part.y0 / FLOOR) * FLOOR);
  // v grows downwards, 0 at the top of the last storey.
  if (w.height > from) w.QuadUV(tex, part, from, w.height, (top - from) / FLOOR, (top - w.height) / FLOOR, wall);
}

// The parts of a wall a neighbour leaves in view: all of it, or the ends at full
// height and the middle above the neighbour.
int VisibleParts(const Wall& w, const CityPlan::Building::HiddenSpan& h, int axis, WallPart parts[3]) {
  const float len = w.Length();
  if (h.height <= 0 || h.to <= h.from) {
    parts[0] = {0, len, 0};
    return 1;
  }
  const float sign = w.b[axis] > w.a[axis] ? 1.0f : -1.0f;
  float t0 = (h.from - w.a[axis]) * sign, t1 = (h.to - w.a[axis]) * sign;
  if (t0 > t1) std::swap(t0, t1);
  t0 = std::clamp(t0, 0.0f, len);
  t1 = std::clamp(t1, 0.0f, len);
  int n = 0;
  if (t0 > 0) parts[n++] = {0, t0, 0};
  if (t1 > t0) parts[n++] = {t0, t1, h.height};
  if (t1 < len) parts[n++] = {t1, len, 0};
  return n;
}

void AddFacades(engine::MeshBuilder& m, engine::MeshBuilder& solid, Vec3 base, Vec3 size, bool shopFront, const Color& wall,
                const Color* glass, const CityPlan::Building::HiddenSpan* hidden) {
  const float hx = size.x * 0.5f, hz = size.z * 0.5f;
  const Vec3 c00 = base + Vec3(-hx, 0, -hz), c10 = base + Vec3(hx, 0, -hz), c11 = base + Vec3(hx, 0, hz),
             c01 = base + Vec3(-hx, 0, hz);
  const Vec3 corners[5] = {c00, c10, c11, c01, c00};
  const Vec3 outs[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
  for (int k = 0; k < 4; ++k) {
    const Wall w{corners[k], corners[k + 1], outs[k], size.y};
    WallPart parts[3];
    const int n = VisibleParts(w, hidden ? hidden[k] : CityPlan::Building::HiddenSpan{}, k % 2 == 0 ? 0 : 2, parts);
    for (int i = 0; i < n; ++i) {
      if (parts[i].y0 >= w.height) continue;
      if (glass) AddGlassFacade(m, solid, w, parts[i], wall, *glass);
      else AddFacade(m, w, parts[i], shopFront, wall);
    }
  }
}

// A low wall round the roof's edge: its outer face, inner face and top, twelve quads.
void AddParapet(engine::MeshBuilder& m, Vec3 top, Vec3 size, const Color& c) {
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

void AddBuildingMesh(engine::MeshBuilder& facade, engine::MeshBuilder& solid, const CityPlan::Building& bld, int style) {
  WorldRandom rng(WorldRandom::Hash(std::uint64_t(std::lround(bld.base.x * 10)),
                                    std::uint64_t(std::lround(bld.base.z * 10)), 77));
  const Color roof = style == 0 ? Color(0.5f, 0.47f, 0.44f, 1) : Color(0.42f, 0.43f, 0.44f, 1);
  Color wall = bld.wall, trim = bld.trim;
  wall.w = trim.w = 1;

  // Both styles take their windows from the facade texture (into `facade`); downtown's
  // lobbies and plain bands are vertex colours (into `solid`).
  const Color glass = Color(0.42f, 0.53f, 0.63f, 1) * rng.Range(0.85f, 1.1f);
  const Color* bands = style == 1 ? &glass : nullptr;
  Vec3 bodySize = bld.size;
  bodySize.y = bld.BodyHeight();
  AddFacades(facade, solid, bld.base, bodySize, true, wall, bands, bld.hidden);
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
    AddFacades(facade, solid, top, upper, false, wall, bands, nullptr);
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
