/*
 * Generates complete stand-alone shapes: box, cylinder, cone, sphere and plane centred on the
 * origin, and a road strip that follows given points. Each function fills its own Builder and
 * returns what Finish hands over, bounds included. Faceted surfaces go through FlatTri and
 * FlatQuad, which give each face its own vertices, while caps, planes and roads share vertices by
 * calling Add first and Tri on the indices afterwards.
 */
#include "platform/render/mesh_generator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;

// Collects one shape in a single colour, packed once at construction. It serves for one mesh:
// Finish moves the geometry out.
struct Builder {
  MeshData mesh;
  std::uint32_t color;

  explicit Builder(const Color& c) : color(PackColor(c)) {}

  std::uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
    mesh.vertices.push_back({p, n, color, uv});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
  }
  // Winds the triangle so that it faces along `outward`.
  void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
    const Vec3& pa = mesh.vertices[a].position;
    Vec3 n = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  // A flat triangle with its own vertices.
  void FlatTri(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward, Vec2 ua = {0, 0},
               Vec2 ub = {1, 0}, Vec2 uc = {0.5f, 1}) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : outward;
    if (glm::dot(n, outward) < 0) n = -n;
    // C++ leaves the order of these three Add calls open, so the vertices may be stored in any
    // order. The triangle is still right because each index comes from its own call.
    Tri(Add(a, n, ua), Add(b, n, ub), Add(c, n, uc), n);
  }
  // A flat quad a-b-c-d (in order around its edge).
  void FlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward) {
    Vec3 n = glm::cross(c - a, d - b);
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : outward;
    if (glm::dot(n, outward) < 0) n = -n;
    std::uint32_t ia = Add(a, n, {0, 0}), ib = Add(b, n, {1, 0}), ic = Add(c, n, {1, 1}), id = Add(d, n, {0, 1});
    Tri(ia, ib, ic, n);
    Tri(ia, ic, id, n);
  }
  // A disc fan at height y facing `up` (+1) or down (-1).
  void Cap(float radius, float y, int segments, float up) {
    Vec3 n(0, up, 0);
    std::uint32_t centre = Add({0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i < segments; ++i) {
      float a = 2 * PI * i / segments;
      Add({radius * std::sin(a), y, radius * std::cos(a)}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    // The modulo closes the ring: with 6 segments the last triangle joins rim vertices 5 and 0.
    for (int i = 0; i < segments; ++i)
      Tri(centre, first + i, first + (i + 1) % segments, n);
  }
  MeshData Finish() {
    mesh.RecalculateBounds();
    // mesh is a member, so without std::move the return would copy it.
    return std::move(mesh);
  }
};

// Angle 0 lies on +Z and grows towards +X. With radius 1 it also serves as an outward direction.
Vec3 Ring(float radius, float angle, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

}  // namespace

MeshData MeshGenerator::Box(const Vec3& size, const Color& color, bool bottom) {
  Builder b(color);
  Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      if (!bottom && axis == 1 && sign < 0) continue;
      Vec3 n(0);
      n[axis] = sign;
      // The other two axes follow in cyclic order: for axis 1 (y), u is 2 (z) and v is 0 (x). Both
      // signs use the same corner order, and FlatQuad turns the winding where needed.
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      auto corner = [&](float su, float sv) {
        Vec3 p(0);
        p[axis] = sign * h[axis];
        p[u] = su * h[u];
        p[v] = sv * h[v];
        return p;
      };
      b.FlatQuad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), n);
    }
  }
  return b.Finish();
}

MeshData MeshGenerator::Cylinder(float radius, float height, int segments, const Color& color) {
  segments = std::max(segments, 3);
  Builder b(color);
  float y0 = -height * 0.5f, y1 = height * 0.5f;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * PI * i / segments, a1 = 2 * PI * (i + 1) / segments;
    Vec3 out = Ring(1, (a0 + a1) * 0.5f, 0);
    b.FlatQuad(Ring(radius, a0, y0), Ring(radius, a1, y0), Ring(radius, a1, y1), Ring(radius, a0, y1), out);
  }
  b.Cap(radius, y1, segments, 1);
  b.Cap(radius, y0, segments, -1);
  return b.Finish();
}

MeshData MeshGenerator::Cone(float radius, float height, int segments, const Color& color) {
  segments = std::max(segments, 3);
  Builder b(color);
  float y0 = -height * 0.5f;
  Vec3 tip(0, height * 0.5f, 0);
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * PI * i / segments, a1 = 2 * PI * (i + 1) / segments;
    b.FlatTri(Ring(radius, a0, y0), Ring(radius, a1, y0), tip, Ring(1, (a0 + a1) * 0.5f, 0.5f));
  }
  b.Cap(radius, y0, segments, -1);
  return b.Finish();
}

MeshData MeshGenerator::Sphere(float radius, int segments, int rings, const Color& color) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Builder b(color);
  auto point = [&](int ring, int seg) {
    float polar = PI * ring / rings;  // 0 at the top
    float a = 2 * PI * seg / segments;
    return Vec3(radius * std::sin(polar) * std::sin(a), radius * std::cos(polar), radius * std::sin(polar) * std::cos(a));
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      Vec3 p00 = point(r, s), p01 = point(r, s + 1), p10 = point(r + 1, s), p11 = point(r + 1, s + 1);
      // The sphere is centred on the origin, so the average of the corners already points outward.
      Vec3 out = (p00 + p01 + p10 + p11) * 0.25f;
      // At the poles two corners of the patch meet, so one triangle replaces the quad. With 8
      // segments and 4 rings that makes 8 + 2 * 16 + 8 = 48 triangles. At least 2 rings are needed
      // to keep the top and bottom rows apart.
      if (r == 0)
        b.FlatTri(p00, p10, p11, out);
      else if (r == rings - 1)
        b.FlatTri(p00, p01, p10, out);
      else
        b.FlatQuad(p00, p01, p11, p10, out);
    }
  }
  return b.Finish();
}

MeshData MeshGenerator::Plane(float width, float depth, int cellsX, int cellsZ, const Color& color) {
  cellsX = std::max(cellsX, 1);
  cellsZ = std::max(cellsZ, 1);
  Builder b(color);
  Vec3 up(0, 1, 0);
  for (int z = 0; z <= cellsZ; ++z)
    for (int x = 0; x <= cellsX; ++x) {
      float u = float(x) / cellsX, v = float(z) / cellsZ;
      b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, up, {u, v});
    }
  // Rows hold cellsX + 1 vertices, one more than the cells: with cellsX = 2, at(1, 1) is 1 * 3 + 1
  // = 4. Neighbouring cells share these vertices.
  auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cellsX + 1) + x); };
  for (int z = 0; z < cellsZ; ++z)
    for (int x = 0; x < cellsX; ++x) {
      b.Tri(at(x, z), at(x + 1, z), at(x + 1, z + 1), up);
      b.Tri(at(x, z), at(x + 1, z + 1), at(x, z + 1), up);
    }
  return b.Finish();
}

MeshData MeshGenerator::RoadStrip(const std::vector<Vec3>& input, float width, const Color& color, float lift,
                                  float metersPerV, float maxSegmentLength) {
  std::vector<Vec3> pts;
  for (const Vec3& p : input) {
    // Repeated points are dropped because normalizing a zero-length step below would give NaN
    // directions.
    if (!pts.empty() && glm::distance(pts.back(), p) <= 1e-4f) continue;
    if (!pts.empty() && maxSegmentLength > 0) {
      Vec3 from = pts.back();
      // A step of 25 with maxSegmentLength 10 gives ceil(2.5) = 3 pieces, so two points are added,
      // at 1/3 and 2/3; the end point itself follows after the loop.
      int pieces = int(std::ceil(glm::distance(from, p) / maxSegmentLength));
      for (int k = 1; k < pieces; ++k) pts.push_back(glm::mix(from, p, float(k) / pieces));
    }
    pts.push_back(p);
  }
  Builder b(color);
  if (pts.size() < 2) return b.Finish();
  const Vec3 up(0, 1, 0);
  const float half = width * 0.5f;
  const float vScale = metersPerV > 0 ? 1.0f / metersPerV : 1.0f;
  float travelled = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    // The first and last points have only one neighbour, so they use that one direction for both
    // in and out.
    Vec3 in = i > 0 ? glm::normalize(pts[i] - pts[i - 1]) : Vec3(0);
    Vec3 out = i + 1 < pts.size() ? glm::normalize(pts[i + 1] - pts[i]) : in;
    if (i == 0) in = out;
    auto flatRight = [&](Vec3 d) {
      Vec3 r = glm::cross(up, d);
      r.y = 0;
      float len = glm::length(r);
      // A vertical step has no sideways direction, so +X stands in. Otherwise the result is
      // horizontal, which keeps the strip level from edge to edge.
      return len > 1e-6f ? r / len : Vec3(1, 0, 0);
    };
    Vec3 rIn = flatRight(in), rOut = flatRight(out);
    Vec3 miter = rIn + rOut;
    float mlen = glm::length(miter);
    // When the path doubles straight back, the two sides cancel out and the outgoing one is used.
    miter = mlen > 1e-4f ? miter / mlen : rOut;
    // Stretch the corner so the strip keeps its width, but not past 2x on hairpins.
    float cosHalf = std::max(glm::dot(miter, rOut), 0.5f);
    // At a 90 degree turn cosHalf is about 0.707, so a half width of 2 becomes about 2.83 along
    // the miter. The limit of 0.5 takes hold for turns sharper than 120 degrees.
    Vec3 offset = miter * (half / cosHalf);
    // V follows the distance along the centre line: with metersPerV 5, a point 10 units along gets
    // V = 2.
    if (i > 0) travelled += glm::distance(pts[i], pts[i - 1]);
    Vec3 tangent = in + out;
    tangent = glm::length(tangent) > 1e-4f ? glm::normalize(tangent) : out;
    Vec3 normal = glm::normalize(glm::cross(tangent, miter));
    if (normal.y < 0) normal = -normal;
    Vec3 centre = pts[i] + up * lift;
    // Each point adds exactly two vertices, the -offset side first. The index loop below relies on
    // this: segment 1 uses vertices 2, 3, 4 and 5.
    b.Add(centre - offset, normal, {0, travelled * vScale});
    b.Add(centre + offset, normal, {1, travelled * vScale});
  }
  for (std::uint32_t i = 0; i + 1 < pts.size(); ++i) {
    std::uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    Vec3 n = b.mesh.vertices[l0].normal;
    b.Tri(l0, r0, r1, n);
    b.Tri(l0, r1, l1, n);
  }
  return b.Finish();
}

}  // namespace engine
