/*
 * Turns faces and simple solids into one growing list of vertices and indices. The shape methods
 * work out corner positions and a rough outward direction, then hand each face to Tri or Quad,
 * which settle normal and winding, so corners may be listed in either turning direction. Adding
 * faces leaves the bounds untouched; Finish computes them and hands the mesh over, so it comes
 * last.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_generator.h"

namespace engine {

using engine::MeshData;
using engine::PackColor;

namespace {
constexpr float PI = 3.14159265358979f;

// Normally outward only decides the sign and need not be unit length. A triangle with almost no
// area has no usable cross product and gets outward itself as its normal.
engine::Vec3 FaceNormal(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c,
                        const engine::Vec3& outward) {
  engine::Vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  n = len > 1e-12f ? n / len : outward;
  return glm::dot(n, outward) < 0 ? -n : n;
}
}  // namespace

std::uint32_t MeshBuilder::Add(const Vec3& p, const Vec3& n, std::uint32_t color, const Vec2& uv) {
  mesh_.vertices.push_back({p, n, color, uv});
  return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::Tri(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color, const Vec3& outward) {
  Vec3 n = FaceNormal(a, b, c, outward);
  std::uint32_t packed = PackColor(color);
  std::uint32_t ia = Add(a, n, packed, {0, 0}), ib = Add(b, n, packed, {1, 0}), ic = Add(c, n, packed, {0.5f, 1});
  // Front faces wind so that cross(b - a, c - a) points out.
  if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(ib, ic);
  mesh_.indices.insert(mesh_.indices.end(), {ia, ib, ic});
}

void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color,
                       const Vec3& outward) {
  // Crossing the diagonals evens out a slightly bent quad and still works when two neighbouring
  // corners coincide. For the unit square (0,0), (1,0), (1,1), (0,1) the diagonals are (1,1) and
  // (-1,1), giving length 2, twice the area.
  Vec3 n = glm::cross(c - a, d - b);
  float len = glm::length(n);
  n = len > 1e-12f ? n / len : outward;
  if (glm::dot(n, outward) < 0) n = -n;
  std::uint32_t packed = PackColor(color);
  std::uint32_t ia = Add(a, n, packed, {0, 0}), ib = Add(b, n, packed, {1, 0}), ic = Add(c, n, packed, {1, 1}),
                id = Add(d, n, packed, {0, 1});
  bool flip = glm::dot(glm::cross(b - a, c - a), n) < 0;
  if (flip)
    mesh_.indices.insert(mesh_.indices.end(), {ia, ic, ib, ia, id, ic});
  else
    mesh_.indices.insert(mesh_.indices.end(), {ia, ib, ic, ia, ic, id});
}

void MeshBuilder::QuadUV(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 ua, Vec2 ub, Vec2 uc,
                         Vec2 ud, const Color& color, const Vec3& outward) {
  // Quad appends exactly four vertices in corner order, since flipping changes only the indices,
  // so the default coordinates can be overwritten by position from here.
  const size_t first = mesh_.vertices.size();
  Quad(a, b, c, d, color, outward);
  mesh_.vertices[first].uv = ua;
  mesh_.vertices[first + 1].uv = ub;
  mesh_.vertices[first + 2].uv = uc;
  mesh_.vertices[first + 3].uv = ud;
}

void MeshBuilder::FlatRect(float x0, float z0, float x1, float z1, float y, const Color& color) {
  Quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, color, {0, 1, 0});
}

void MeshBuilder::Box(const Vec3& center, const Vec3& size, const Color& color, float yawDeg, bool bottom) {
  Mat4 m = glm::translate(Mat4(1), center);
  // glm::rotate multiplies on the right, so the turn applies before the translation and the box
  // spins about its own centre, not the world origin.
  if (yawDeg != 0) m = glm::rotate(m, yawDeg * engine::DEG2RAD, Vec3(0, 1, 0));
  Box(m, size, color, bottom);
}

void MeshBuilder::Box(const Mat4& transform, const Vec3& size, const Color& color, bool bottom) {
  Vec3 h = size * 0.5f;
  auto p = [&](float x, float y, float z) { return Vec3(transform * engine::Vec4(x * h.x, y * h.y, z * h.z, 1)); };
  // With w = 0 the translation drops out. Under an invertible transform the moved axis stays on
  // the outer side of the moved face, even with uneven scale or mirroring, which is all the hint
  // has to show.
  auto dir = [&](float x, float y, float z) { return Vec3(transform * engine::Vec4(x, y, z, 0)); };
  Quad(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), color, dir(0, 1, 0));
  if (bottom) Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), color, dir(0, -1, 0));
  Quad(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), color, dir(0, 0, -1));
  Quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), color, dir(0, 0, 1));
  Quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), color, dir(-1, 0, 0));
  Quad(p(1, -1, -1), p(1, -1, 1), p(1, 1, 1), p(1, 1, -1), color, dir(1, 0, 0));
}

void MeshBuilder::Cylinder(const Vec3& base, float radius, float height, int segments, const Color& color,
                           bool cap) {
  segments = std::max(segments, 3);
  auto ring = [&](float a, float y) { return base + Vec3(radius * std::sin(a), y, radius * std::cos(a)); };
  for (int i = 0; i < segments; ++i) {
    // am is the middle of the segment, where its flat side faces: with 4 segments the first side
    // runs from 0 to 90 degrees and faces 45. Angle 0 lies on +Z.
    float a0 = 2 * PI * i / segments, a1 = 2 * PI * (i + 1) / segments, am = (a0 + a1) * 0.5f;
    Vec3 out(std::sin(am), 0, std::cos(am));
    Quad(ring(a0, 0), ring(a1, 0), ring(a1, height), ring(a0, height), color, out);
    if (cap) Tri(base + Vec3(0, height, 0), ring(a0, height), ring(a1, height), color, {0, 1, 0});
  }
}

void MeshBuilder::Cone(const Vec3& base, float radius, float height, int segments, const Color& color,
                       bool underside) {
  segments = std::max(segments, 3);
  Vec3 tip = base + Vec3(0, height, 0);
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * PI * i / segments, a1 = 2 * PI * (i + 1) / segments, am = (a0 + a1) * 0.5f;
    Vec3 p0 = base + Vec3(radius * std::sin(a0), 0, radius * std::cos(a0));
    Vec3 p1 = base + Vec3(radius * std::sin(a1), 0, radius * std::cos(a1));
    // The hint rises by radius / height, which is perpendicular to the slope: radius 1 and height
    // 2 give 0.5. The lower limit on height avoids dividing by zero.
    Tri(p0, p1, tip, color, Vec3(std::sin(am), radius / std::max(height, 0.01f), std::cos(am)));
    if (underside) Tri(base, p1, p0, color * Color(0.7f, 0.7f, 0.7f, 1), {0, -1, 0});
  }
}

void MeshBuilder::ExtrudeProfile(const std::vector<Vec2>& profile, float halfWidth, const Color& color,
                                 const Mat4& transform, float topInset) {
  const size_t n = profile.size();
  if (n < 3) return;
  Vec2 centre(0);
  for (const Vec2& p : profile) centre += p;
  centre /= float(n);
  float minY = profile[0].y, maxY = profile[0].y;
  for (const Vec2& p : profile) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  // Half width at a profile point: the upper part leans in.
  auto half = [&](const Vec2& p) {
    float t = maxY > minY ? (p.y - minY) / (maxY - minY) : 0.0f;
    // The inset grows with the square of the height: with halfWidth 1 and topInset 0.2, the lowest
    // point keeps 1, halfway up gives 0.95 and the top 0.8.
    return halfWidth - topInset * t * t;
  };
  // A profile point holds z in its x and height in its y, hence the swapped order; side is -1 or
  // 1.
  auto at = [&](const Vec2& p, float side) { return Vec3(transform * engine::Vec4(side * half(p), p.y, p.x, 1)); };
  auto dir = [&](const Vec3& d) { return Vec3(transform * engine::Vec4(d, 0)); };
  for (size_t i = 0; i < n; ++i) {
    const Vec2& a = profile[i];
    const Vec2& b = profile[(i + 1) % n];
    Vec2 edge = b - a;
    Vec2 outward2(edge.y, -edge.x);  // right of the edge: outward for a counter-clockwise profile
    // A clockwise profile would give inward directions; checking against the profile's centre
    // turns them round.
    if (glm::dot(outward2, (a + b) * 0.5f - centre) < 0) outward2 = -outward2;
    Quad(at(a, -1), at(b, -1), at(b, 1), at(a, 1), color, dir(Vec3(0, outward2.y, outward2.x)));
  }
  // The two sides as fans around the profile's centre (profiles are convex or nearly so).
  for (float side : {-1.0f, 1.0f}) {
    Vec3 c = at(centre, side);
    for (size_t i = 0; i < n; ++i)
      Tri(c, at(profile[i], side), at(profile[(i + 1) % n], side), color, dir(Vec3(side, 0, 0)));
  }
}

void MeshBuilder::GableRoof(const Vec3& base, const Vec3& size, const Color& color) {
  Vec3 h = size * 0.5f;
  // A square footprint puts the ridge along X. The ridge is as long as the base, so the gable ends
  // are upright triangles, drawn 10% darker.
  bool alongX = size.x >= size.z;
  Vec3 top = base + Vec3(0, size.y, 0);
  Vec3 ridgeA = alongX ? top + Vec3(-h.x, 0, 0) : top + Vec3(0, 0, -h.z);
  Vec3 ridgeB = alongX ? top + Vec3(h.x, 0, 0) : top + Vec3(0, 0, h.z);
  Vec3 c00 = base + Vec3(-h.x, 0, -h.z), c10 = base + Vec3(h.x, 0, -h.z), c11 = base + Vec3(h.x, 0, h.z),
       c01 = base + Vec3(-h.x, 0, h.z);
  if (alongX) {
    Quad(c00, c10, ridgeB, ridgeA, color, {0, 1, -1});
    Quad(c01, c11, ridgeB, ridgeA, color, {0, 1, 1});
    Tri(c00, c01, ridgeA, color * Color(0.9f, 0.9f, 0.9f, 1), {-1, 0, 0});
    Tri(c10, c11, ridgeB, color * Color(0.9f, 0.9f, 0.9f, 1), {1, 0, 0});
  } else {
    Quad(c00, c01, ridgeB, ridgeA, color, {-1, 1, 0});
    Quad(c10, c11, ridgeB, ridgeA, color, {1, 1, 0});
    Tri(c00, c10, ridgeA, color * Color(0.9f, 0.9f, 0.9f, 1), {0, 0, -1});
    Tri(c01, c11, ridgeB, color * Color(0.9f, 0.9f, 0.9f, 1), {0, 0, 1});
  }
}

void MeshBuilder::Append(const MeshData& other, const Mat4& transform, const Color& tint) {
  mesh_.Append(other, transform, tint);
}

MeshData MeshBuilder::Finish() {
  mesh_.RecalculateBounds();
  MeshData out = std::move(mesh_);
  // A moved-from MeshData is not promised to be blank, so a fresh one makes the builder ready for
  // the next mesh.
  mesh_ = MeshData();
  return out;
}

}  // namespace engine
