#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tarmac {

// Settings of one city zone, as its CityGenerator holds them in the scene file.
struct CityParams {
  int seed = 1;
  engine::Vec3 center{0, 0, 0};
  int blocksX = 8;
  int blocksZ = 8;
  float blockSize = 70.0f;     // the built area between two streets' pavements
  float roadWidth = 10.0f;     // kerb to kerb
  float sidewalkWidth = 4.0f;  // each side
  float margin = 40.0f;        // verge between the outer pavements and the zone's edge
  float minHeight = 8.0f;
  float maxHeight = 40.0f;
  int style = 0;  // 0: old town (warm plaster, pitched roofs), 1: downtown (glass and stone)
  // Streets that run on out of the city to the zone's edge: "east 4" continues the
  // fifth street along X eastwards; sides are north (+Z), south, east (+X), west.
  std::vector<std::string> exits;
  // Blocks (i, j) left open as plazas with paths, fences and a hoarding.
  std::vector<engine::Vec2> openBlocks;
  // Blocks (i, j) left as plain lawn for a subzone scene to fill (a park).
  std::vector<engine::Vec2> reservedBlocks;
  // A street segment under a raised deck: axis 0 runs along X, 1 along Z; -1 for none.
  int tunnelAxis = -1;
  int tunnelLine = 0;
  int tunnelSegment = 0;
};

// The plan of a city: everything the mesher, the stand-in and the lane graph need,
// worked out from the settings alone (cheap: no geometry).
struct CityPlan {
  static constexpr float SLAB_HEIGHT = 0.15f;  // pavements and block interiors stand on this kerb
  static constexpr float DECK_HEIGHT = 6.5f;   // top of the deck over the tunnel
  static constexpr float TUNNEL_CLEARANCE = 5.5f;
  static constexpr float TUNNEL_WALKWAY = 1.0f;  // pavement left inside the tunnel, each side
  enum class BlockKind { Built, Open, Deck, Reserved };
  struct Block {
    int i = 0, j = 0;
    BlockKind kind = BlockKind::Built;
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // the slab including its pavements
  };
  struct Building {
    engine::Vec3 base{0, 0, 0};  // centre of the footprint at ground level
    engine::Vec3 size{1, 1, 1};
    engine::Color wall{1, 1, 1, 1};
    engine::Color trim{1, 1, 1, 1};
    int roof = 0;  // 0 flat with a parapet, 1 gable, 2 flat with a setback top storey
    // Height of the walls (below a gable or a setback top storey).
    float BodyHeight() const;
    // Where a neighbour across a narrow gap hides a face: faces 0..3 look -Z, +X, +Z, -X;
    // between `from` and `to` (world X for the -Z and +Z faces, Z for the others) the
    // face is hidden below `height`. From the street only the first metres of a gap show.
    struct HiddenSpan {
      float from = 0, to = 0, height = 0;
    };
    HiddenSpan hidden[4];
  };
  // The dark back of the visible part of a gap between two buildings, where their side
  // walls stop: bottom corners left to right seen from outside, facing `out`.
  struct GapWall {
    engine::Vec3 a{0, 0, 0}, b{0, 0, 0};
    float height = 0;
    engine::Vec3 out{0, 0, 1};
  };
  static constexpr float GAP_DEPTH = 2.5f;  // how far side walls go on into a gap at full height
  struct Segment {
    engine::Vec3 a{0, 0, 0}, b{0, 0, 0};  // centre line, junction edge to junction edge
    bool tunnel = false;
    bool exit = false;  // runs from the city to the zone's edge
  };
  enum class PropKind { Lamp, Bench, Bin, Bollard, Fence, Cone, Sign, Count };
  struct Prop {
    PropKind kind;
    engine::Vec3 position;
    float yawDeg;
  };
  struct Hoarding {
    engine::Vec3 position;
    float yawDeg;
    int art;
  };
  struct Exit {
    engine::Vec3 edge;       // where the street meets the zone's edge (road centre)
    engine::Vec3 direction;  // pointing out of the city
  };

  CityParams params;
  float pitch = 0;
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;  // the zone's rectangle
  std::vector<float> xs, zs;                     // street centre lines
  std::vector<Block> blocks;
  std::vector<Building> buildings;
  std::vector<GapWall> gapWalls;
  std::vector<Segment> segments;
  std::vector<engine::Vec3> junctions;
  std::vector<Prop> props;
  std::vector<Hoarding> hoardings;
  std::vector<engine::Vec3> trees;  // street and plaza trees
  std::vector<Exit> exits;
  bool hasTunnel = false;
  engine::Vec3 tunnelCenter{0, 0, 0};
  engine::Vec3 tunnelSize{0, 0, 0};  // the covered part of the street, walls to roof
};

// Works out the plan. Unknown exit sides are skipped with a warning.
CityPlan PlanCity(const CityParams& params);

const char* PropModelName(CityPlan::PropKind kind);

}  // namespace tarmac
