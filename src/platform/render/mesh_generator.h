#pragma once
#include <vector>

#include "platform/render/mesh_data.h"

namespace engine {

// Low-poly primitives, centred on the origin unless said otherwise. Every face has
// its own vertices and a flat normal, which gives the faceted look and makes
// per-vertex lighting exact. Front faces wind clockwise seen from outside
// (cross(b - a, c - a) points out), as the renderer expects in our left-handed world.
// Pure functions of their arguments: safe on worker threads.
class MeshGenerator {
 public:
  // `bottom` false leaves out the underside: buildings and kerbs standing on the ground
  // never show it, and each triangle costs a software rasteriser even when culled.
  static MeshData Box(const Vec3& size = Vec3(1), const Color& color = Color(1), bool bottom = true);
  // Axis along +Y, height centred on the origin.
  static MeshData Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12, const Color& color = Color(1));
  // Base at -height/2, tip at +height/2.
  static MeshData Cone(float radius = 0.5f, float height = 1.0f, int segments = 12, const Color& color = Color(1));
  static MeshData Sphere(float radius = 0.5f, int segments = 12, int rings = 8, const Color& color = Color(1));
  // On the XZ plane facing +Y, split into cellsX by cellsZ quads.
  static MeshData Plane(float width = 10.0f, float depth = 10.0f, int cellsX = 1, int cellsZ = 1,
                        const Color& color = Color(1));
  // A flat ribbon along a polyline, `width` wide and lifted by `lift` (to sit above the
  // ground without z-fighting). Corners are mitred; v runs along the strip one unit per
  // `metersPerV` metres and u from 0 (left) to 1 (right). Segments longer than
  // `maxSegmentLength` are cut into equal pieces: long thin triangles are slow to
  // rasterise in software and would smear the per-vertex fog. Fewer than two distinct
  // points give an empty mesh.
  static MeshData RoadStrip(const std::vector<Vec3>& points, float width, const Color& color = Color(1),
                            float lift = 0.0f, float metersPerV = 1.0f, float maxSegmentLength = 10.0f);
};

}  // namespace engine
