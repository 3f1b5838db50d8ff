// The world's scenes of the real build list, loaded headless with physics: each loads
// cleanly, its load handle waits for the generated ground, a car put at every spawn
// point stays on its wheels on the road, and the lane graph runs on drivable ground.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "app/game_install.h"
#include "world/country_generator.h"
#include "world/country_horizon.h"
#include "world/world_generator.h"
#include "world/world_lane_graph.h"
#include "platform/render/model_renderer.h"
#include "world/zone_files.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "vehicle/paint_car.h"
#include "vehicle/vehicle_varnel_input.h"
#include "world_support/world_harness.h"

namespace tarmac {
namespace {

using engine::Vec3;

constexpr int PERSISTENT = 4, CITY_A = 5, CITY_B = 6, FOREST = 7, CHECKPOINTS = 8, PARK = 9;

std::unique_ptr<WorldHarness> MakeWorld() {
  WorldHarness::Options o;
  o.registerTypes = RegisterGameComponents;
  return std::make_unique<WorldHarness>(o);
}

std::string Errors(WorldHarness& w) {
  std::string all;
  for (const auto& e : w.log().Entries(engine::LogLevel::Error)) all += e.message + "\n";
  for (const auto& e : w.log().Entries(engine::LogLevel::Warning)) all += "warning: " + e.message + "\n";
  return all;
}

std::optional<engine::RaycastHit> Ground(WorldHarness& w, Vec3 p) {
  uint32_t world = w.engine().layers().GetMask({"World"});
  return engine::PhysicsWorld::Of(w.engine())->Raycast(p + Vec3(0, 3, 0), Vec3(0, -1, 0), 10, world);
}

TEST(WorldScenes, EachZoneLoadsWithoutErrorsOrWarnings) {
  for (int zone : {CITY_A, CITY_B, FOREST, CHECKPOINTS, PARK}) {
    auto w = MakeWorld();
    ASSERT_TRUE(w->LoadScene(PERSISTENT)) << "persistent world";
    ASSERT_TRUE(w->LoadScene(zone)) << "scene " << zone;
    EXPECT_EQ(w->ErrorCount(), 0) << "scene " << zone << ":\n" << Errors(*w);
    EXPECT_EQ(w->log().Count(engine::LogLevel::Warning), 0) << "scene " << zone << ":\n" << Errors(*w);
    auto scene = w->engine().scenes().GetSceneByBuildIndex(zone);
    ASSERT_TRUE(scene.isLoaded());
    EXPECT_FALSE(scene.GetRootGameObjects().empty());
  }
}

// The zone's handle reports done only once its generated ground is there: a car created
// at that moment (as the game's set-up does) finds the road under it.
TEST(WorldScenes, ZoneLoadIsDoneOnlyWithItsGroundInPlace) {
  auto w = MakeWorld();
  ASSERT_TRUE(w->LoadScene(PERSISTENT));
  auto op = w->engine().scenes().LoadSceneAsync(FOREST, engine::LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  bool sawGenerating = false;
  auto start = std::chrono::steady_clock::now();
  const auto limit = std::chrono::duration<double>(30 * WorldHarness::TimeoutScale());
  while (!op->isDone() && std::chrono::steady_clock::now() - start < limit) {
    w->Step();
    sawGenerating = sawGenerating || WorldGenerator::IsGenerating(w->engine());
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(sawGenerating) << "the forest's terrain is built after the scene's objects wake";
  EXPECT_FALSE(WorldGenerator::IsGenerating(w->engine(), w->engine().scenes().GetSceneByBuildIndex(FOREST)));
  engine::GameObject* spawn = w->engine().FindWithTag("SpawnPoint");
  ASSERT_NE(spawn, nullptr);
  auto hit = Ground(*w, spawn->transform().position());
  ASSERT_TRUE(hit) << "no ground under the forest's spawn point when its load reports done";
  EXPECT_NEAR(hit->point.y, spawn->transform().position().y, 0.5f);
}

struct SpawnCase {
  std::vector<int> scenes;
  const char* tag;
};

class SpawnPoints : public ::testing::TestWithParam<SpawnCase> {};

// Five seconds after being put down at the spawn point the car is upright, resting on
// its wheels on the road, and has not rolled away.
TEST_P(SpawnPoints, CarStaysOnItsWheelsOnTheRoad) {
  const SpawnCase& c = GetParam();
  auto w = MakeWorld();
  ASSERT_TRUE(w->LoadScene(PERSISTENT));
  for (int s : c.scenes) ASSERT_TRUE(w->LoadScene(s)) << "scene " << s;
  auto spawns = w->engine().world().FindGameObjectsWithTag(c.tag);
  ASSERT_EQ(spawns.size(), 1u) << c.tag;
  const engine::Transform& at = spawns[0]->transform();
  engine::GameObject* car = w->SpawnCar("templates/cars/player_car.json", at.position(), at.eulerAngles().y);
  ASSERT_NE(car, nullptr);
  w->StepSeconds(5.0);

  const Vec3 pos = car->transform().position();
  EXPECT_GT(car->transform().up().y, 0.97f) << "tipped over";
  EXPECT_LT(glm::length(Vec3(pos.x - at.position().x, 0, pos.z - at.position().z)), 1.0f) << "rolled away";
  auto* body = car->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_LT(glm::length(body->velocity()), 0.2f);
  auto road = Ground(*w, pos);
  ASSERT_TRUE(road) << "nothing under the car";
  // On its wheels: the body's origin (its ground point) sits on the surface, not on its belly.
  EXPECT_NEAR(pos.y, road->point.y, 0.15f);
  auto* lanes = w->engine().FindObjectOfType<WorldLaneGraph>();
  ASSERT_TRUE(lanes && lanes->graph());
  EXPECT_LT(lanes->graph()->FindNearest(pos).offset, 2.0f) << "not in a lane of the road";
  EXPECT_EQ(w->ErrorCount(), 0) << Errors(*w);
}

INSTANTIATE_TEST_SUITE_P(World, SpawnPoints,
                         ::testing::Values(SpawnCase{{CITY_A}, "SpawnPoint"}, SpawnCase{{CITY_B}, "SpawnPoint"},
                                           SpawnCase{{FOREST}, "SpawnPoint"},
                                           SpawnCase{{CITY_B}, "CheckpointSpawnPoint"}));

// Every lane of the world's graph, sampled every 8 m, lies on a road surface, and every
// lane leads on to another (the network is one ring of zones with no dead ends).
TEST(WorldScenes, LanesRunOnDrivableGroundAndLeadOn) {
  auto w = MakeWorld();
  ASSERT_TRUE(w->LoadScene(PERSISTENT));
  for (int s : {CITY_A, CITY_B, FOREST}) ASSERT_TRUE(w->LoadScene(s));
  auto* lanes = w->engine().FindObjectOfType<WorldLaneGraph>();
  ASSERT_TRUE(lanes && lanes->graph());
  const engine::LaneGraph& g = *lanes->graph();
  ASSERT_GT(g.lanes.size(), 1000u);
  int offGround = 0, deadEnds = 0;
  for (int l = 0; l < int(g.lanes.size()); ++l) {
    if (g.lanes[l].successors.empty() && deadEnds++ < 5) {
      Vec3 e = g.lanes[l].points.back();
      ADD_FAILURE() << "lane " << l << " ends at (" << e.x << ", " << e.y << ", " << e.z << ") with nowhere to go";
    }
    const float len = g.Length(l);
    for (float d = 0; d <= len; d += 8.0f) {
      Vec3 p = g.PointAt(l, d);
      auto hit = Ground(*w, p);
      if (!hit || std::abs(hit->point.y - p.y) > 0.4f) {
        if (offGround++ < 5) ADD_FAILURE() << "lane " << l << " at " << d << " m: (" << p.x << ", " << p.y << ", " << p.z
                                           << ") ground " << (hit ? hit->point.y : -999.0f) << " on "
                                           << (hit && hit->collider ? hit->collider->gameObject()->name() : "nothing");
      }
    }
    for (int next : g.lanes[l].successors)
      EXPECT_LT(glm::length(g.lanes[l].points.back() - g.lanes[next].points.front()), 0.01f);
  }
  EXPECT_EQ(offGround, 0);
  EXPECT_EQ(deadEnds, 0);
}

// The fields' horizon, as the real world's country makes it: hills stand in a belt round
// every zone, none on the zone's doorstep and none over or beside a road between the zones.
TEST(WorldScenes, HillsRingEveryZoneAndKeepOffItsEdgeAndTheRoads) {
  auto w = MakeWorld();
  ASSERT_TRUE(w->LoadScene(PERSISTENT));
  auto* country = w->engine().FindObjectOfType<CountryGenerator>();
  ASSERT_NE(country, nullptr);
  std::vector<ZoneFile> zones;
  for (const std::string& path : country->params.zoneScenes) {
    zones.push_back(ReadZoneFile(w->engine().templates(), path));
    ASSERT_TRUE(zones.back().ok()) << zones.back().error;
  }
  const auto roads = CountryGenerator::RoadLines(country->params);
  ContentBatcher batch;
  AddHorizon(country->params, zones, roads, batch);
  GeneratedContent out;
  batch.BuildInto(out);
  size_t vertices = 0;
  for (const auto& b : out.batches) vertices += b.data.vertices.size();
  std::printf("[ horizon  ] %zu batches, %zu vertices, %zu triangles\n", out.batches.size(), vertices, out.triangles);
  // The highest point of the horizon's geometry in every 10 m square.
  constexpr float CELL = 10;
  std::map<std::pair<int, int>, float> top;
  auto key = [&](float x, float z) { return std::make_pair(int(std::floor(x / CELL)), int(std::floor(z / CELL))); };
  for (const auto& b : out.batches)
    for (const auto& v : b.data.vertices) {
      float& t = top.try_emplace(key(v.position.x, v.position.z), -1.0f).first->second;
      t = std::max(t, v.position.y);
    }
  auto height = [&](float x, float z) {
    auto it = top.find(key(x, z));
    return it == top.end() ? -1.0f : it->second;
  };
  struct Edge {
    engine::Vec2 at, out;
  };
  for (const ZoneFile& zone : zones) {
    // Places every 10 m along the zone's edge, each with the way out of the zone there.
    std::vector<Edge> places;
    for (float x = zone.minX; x <= zone.maxX; x += 10)
      places.insert(places.end(), {{{x, zone.minZ}, {0, -1}}, {{x, zone.maxZ}, {0, 1}}});
    for (float v = zone.minZ; v <= zone.maxZ; v += 10)
      places.insert(places.end(), {{{zone.minX, v}, {-1, 0}}, {{zone.maxX, v}, {1, 0}}});
    // Looking straight out from the edge, a hill rises within the belt most of the way
    // round, and nothing of it stands on the zone's doorstep.
    int hilly = 0;
    for (const Edge& e : places) {
      float highest = -1;
      for (float d = HORIZON_M - 80; d <= HORIZON_M + 80; d += 10) {
        const engine::Vec2 p = e.at + e.out * d;
        highest = std::max(highest, height(p.x, p.y));
      }
      hilly += highest > 3.0f;
      for (float d = 0; d <= 50; d += 10) {
        const engine::Vec2 p = e.at + e.out * d;
        EXPECT_LT(height(p.x, p.y), 0.0f) << zone.path << ": a hill " << d << " m from the edge at (" << p.x << ", " << p.y << ")";
      }
    }
    EXPECT_GT(hilly, int(places.size()) / 2) << zone.path << ": a hill in the belt at only " << hilly << " of "
                                             << places.size() << " places";
  }
  for (const auto& line : roads)
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const Vec3 along = glm::normalize(line[i + 1] - line[i]), side(along.z, 0, -along.x);
      for (float off = -15; off <= 15; off += 5) {
        const Vec3 p = line[i] + side * off;
        EXPECT_LT(height(p.x, p.z), 0.0f) << "a hill " << off << " m beside the road at (" << p.x << ", " << p.z << ")";
      }
    }
}

// Gap on the ground plane between a zone's rectangle and the nearest of a band's boxes.
float GapToZone(const ZoneFile& zone, engine::GameObject& band) {
  float gap = 1e9f;
  for (auto* c : band.GetComponents<engine::BoxCollider>()) {
    Vec3 lo = band.transform().TransformPoint(c->center() - c->size() * 0.5f);
    Vec3 hi = band.transform().TransformPoint(c->center() + c->size() * 0.5f);
    float dx = std::max({0.0f, lo.x - zone.maxX, zone.minX - hi.x});
    float dz = std::max({0.0f, lo.z - zone.maxZ, zone.minZ - hi.z});
    gap = std::min(gap, std::sqrt(dx * dx + dz * dz));
  }
  return gap;
}

// Around each zone: the loading-wait band nearest, then the load band, then the unload
// band; the load band far enough out that the zone loads (1.5 s at most) before a car at
// 60 m/s reaches it; all on the "ZoneTrigger" layer, four trigger boxes each.
TEST(WorldScenes, ZoneVolumesGiveTheZoneTimeToLoad) {
  auto w = MakeWorld();
  ASSERT_TRUE(w->LoadScene(PERSISTENT));
  const int layer = w->engine().layers().NameToLayer("ZoneTrigger");
  for (const char* zone : {"City_A", "City_B", "Forest"}) {
    ZoneFile file = ReadZoneFile(w->engine().templates(), std::string("scenes/") + zone + ".json");
    ASSERT_TRUE(file.ok()) << file.error;
    std::map<std::string, float> gap;
    for (const char* mode : {"LoadingWait", "Load", "Unload"}) {
      engine::GameObject* band = w->engine().Find(std::string("ZoneTriggers/ZoneTrigger_") + zone + "_" + mode);
      ASSERT_NE(band, nullptr) << zone << " " << mode;
      EXPECT_EQ(band->layer(), layer) << band->name();
      auto boxes = band->GetComponents<engine::BoxCollider>();
      EXPECT_EQ(boxes.size(), 4u) << band->name();
      for (auto* c : boxes) EXPECT_TRUE(c->isTrigger()) << band->name();
      gap[mode] = GapToZone(file, *band);
    }
    EXPECT_LT(gap["LoadingWait"], gap["Load"]) << zone;
    EXPECT_LT(gap["Load"], gap["Unload"]) << zone;
    EXPECT_GE(gap["Load"], 60.0f * 1.5f) << zone;
  }
}

// The city's cells show their detailed batches only while the camera is near them and
// their plain stand-ins beyond: going far away switches them, coming back switches the
// same ones back.
TEST(WorldScenes, CityCellsSwitchDetailWithTheCamerasDistance) {
  auto w = MakeWorld();
  ASSERT_TRUE(w->LoadScene(PERSISTENT));
  ASSERT_TRUE(w->LoadScene(CITY_A));
  auto shown = [&] {
    std::set<const engine::MeshRenderer*> on;
    for (WorldGenerator* g : w->engine().FindObjectsOfType<WorldGenerator>())
      for (engine::MeshRenderer* r : g->gameObject()->GetComponentsInChildren<engine::MeshRenderer>())
        if (r->enabled()) on.insert(r);
    return on;
  };
  auto count = [](const std::set<const engine::MeshRenderer*>& a, const std::set<const engine::MeshRenderer*>& b) {
    int only = 0;
    for (const auto* r : a) only += !b.count(r);
    return only;
  };
  const Vec3 street(2.25f, 1.8f, -130.0f), farAway(0, 50, -1300);
  // Enough frames for the street furniture too, which is switched a tenth a frame.
  constexpr int FRAMES = 12;
  w->SetCamera(street, Vec3(4, 0, 0));
  w->Step(FRAMES);
  const auto atStreet = shown();
  w->SetCamera(farAway, Vec3(4, 0, 0));
  w->Step(FRAMES);
  const auto far = shown();
  w->SetCamera(street, Vec3(4, 0, 0));
  w->Step(FRAMES);
  const auto back = shown();
  EXPECT_GT(count(atStreet, far), 0) << "the detail around the street goes from far off";
  EXPECT_GT(count(far, atStreet), 0) << "and the plain stand-ins of its cells show instead";
  EXPECT_EQ(back, atStreet) << "back on the street the same detail shows again";
}

// The player car's brake lights are the two lamp objects at its tail, wired to the input
// that sizes them: nothing shows at rest, they swell while braking and go on release.
TEST(CarTemplates, PlayerCarBrakeLightsShowOnlyWhileBraking) {
  auto w = MakeWorld();
  ASSERT_TRUE(w->LoadScene(PERSISTENT));
  engine::GameObject* car = w->SpawnCar("templates/cars/player_car.json", Vec3(2.25f, 0.05f, 200), 0);
  ASSERT_NE(car, nullptr);
  auto* input = car->GetComponent<VehicleVarnelInput>();
  ASSERT_NE(input, nullptr);
  ASSERT_EQ(input->brakeLights.size(), 2u);
  std::vector<engine::GameObject*> lights;
  for (const auto& ref : input->brakeLights) {
    ASSERT_NE(ref.Get(), nullptr) << "a brake light reference that points nowhere";
    lights.push_back(ref.Get());
  }
  EXPECT_EQ(lights[0]->name(), "BrakeLightLeft");
  EXPECT_EQ(lights[1]->name(), "BrakeLightRight");
  auto size = [&](engine::GameObject* l) { return l->transform().localScale().x; };
  w->StepSeconds(0.5);
  for (auto* l : lights) {
    EXPECT_TRUE(l->activeInHierarchy());
    EXPECT_EQ(size(l), 0.0f) << l->name() << " lit at rest";
    // Behind the tail: the car's back is at z = -2.03.
    EXPECT_LT(l->transform().localPosition().z, -2.03f);
  }
  input->Brake(true);
  w->StepSeconds(1.0);
  for (auto* l : lights) EXPECT_GT(size(l), 0.5f) << l->name();
  input->Brake(false);
  w->StepSeconds(1.0);
  for (auto* l : lights) EXPECT_EQ(size(l), 0.0f) << l->name();
}

// Each traffic shape is painted through its own body renderer in paint group 0 (the
// group the traffic colours come from), and the paint reaches that renderer only.
TEST(CarTemplates, TrafficShapesArePaintedOnTheirBody) {
  auto w = MakeWorld();
  ASSERT_TRUE(w->LoadScene(PERSISTENT));
  std::set<std::string> bodies;
  float x = 0;
  for (const char* shape : {"sedan", "hatch", "van"}) {
    engine::GameObject* car =
        w->SpawnCar(std::string("templates/cars/traffic_") + shape + ".json", Vec3(x += 10, 0.05f, 200), 0);
    ASSERT_NE(car, nullptr) << shape;
    auto* paint = car->GetComponent<PaintCar>();
    ASSERT_NE(paint, nullptr) << shape;
    EXPECT_EQ(paint->paintGroup, PaintCar::PaintGroup::paintGroup0) << shape;
    ASSERT_EQ(paint->carRenderer.size(), 1u) << shape;
    auto* body = dynamic_cast<engine::ModelRenderer*>(paint->carRenderer[0].Get());
    ASSERT_NE(body, nullptr) << shape;
    EXPECT_EQ(body->gameObject()->name(), "Body") << shape;
    bodies.insert(body->model());
    auto* windows = car->transform().Find("Model/Windows")->gameObject()->GetComponent<engine::MeshRenderer>();
    const engine::Color glassBefore = windows->sharedMaterial()->color();
    const engine::Color blue(0.1f, 0.2f, 0.9f, 1);
    paint->IniPaintMaterials(blue);
    ASSERT_NE(body->material(), nullptr);
    EXPECT_EQ(body->material()->color(), blue) << shape;
    EXPECT_EQ(windows->sharedMaterial()->color(), glassBefore) << shape << ": the paint spilt onto the glass";
  }
  EXPECT_EQ(bodies.size(), 3u) << "three different body shapes";
  EXPECT_EQ(w->log().Count(engine::LogLevel::Warning), 0) << Errors(*w);
}

}  // namespace
}  // namespace tarmac
