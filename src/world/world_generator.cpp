#include "world/world_generator.h"

#include <chrono>

#include "platform/render/model_renderer.h"
#include "world/world_colliders.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/worker_pool.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/gl_context.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace tarmac {

using engine::Engine;
using engine::GameObject;

namespace {
double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
// Placed objects go in slices this big between two looks at the clock.
constexpr size_t OBJECT_SLICE = 8;
constexpr size_t GROUND_SLICE = 12;
}  // namespace

bool WorldGenerator::IsGenerating(Engine& engine, engine::Scene scene) {
  for (WorldGenerator* g : engine.FindObjectsOfType<WorldGenerator>(true)) {
    if (g->isGenerated()) continue;
    if (!scene.IsValid() || g->gameObject()->sceneHandle() == scene.handle()) return true;
  }
  return false;
}

void WorldGenerator::Awake() {
  if (state_ != State::Idle) return;
  if (const std::string why = CheckSettings(); !why.empty()) {
    engine::Log::Error(gameObject()->scene().name() + ": object '" + gameObject()->name() + "': " + why +
                       "; nothing is generated");
    state_ = State::Done;
    return;
  }
  state_ = State::Working;
  startTime_ = WallSeconds();
  // The scene's load handle waits for this content (a car created when the load
  // reports done finds its ground).
  heldScene_ = gameObject()->sceneHandle();
  engine().scenes().HoldLoad(heldScene_);
  Job job = MakeJob();
  Engine* eng = &engine();
  engine::Ref<WorldGenerator> self(this);
  auto cancelled = cancelled_;
  eng->workers().Submit([eng, self, cancelled, job = std::move(job)]() mutable {
    if (*cancelled) return;
    double t0 = WallSeconds();
    auto content = std::make_shared<GeneratedContent>(job(*cancelled));
    if (!*cancelled) {
      content->physics = BuildStaticPhysicsMesh(content->boxes, content->meshes);
      content->boxes.clear();
      content->meshes.clear();
    }
    double ms = (WallSeconds() - t0) * 1000.0;
    if (*cancelled) return;
    eng->mainThread().Post([self, content, ms] {
      if (WorldGenerator* g = self.Get()) g->Receive(std::move(*content), ms);
    });
  });
}

void WorldGenerator::Receive(GeneratedContent&& content, double jobMs) {
  content_ = std::move(content);
  jobMs_ = jobMs;
  triangles_ = content_.triangles;
  state_ = State::Placing;
}

void WorldGenerator::OnDestroy() {
  *cancelled_ = true;
  ReleaseHold();
}

void WorldGenerator::ReleaseHold() {
  if (heldScene_ < 0) return;
  engine().scenes().ReleaseLoad(heldScene_);
  heldScene_ = -1;
}

bool WorldGenerator::ShareBudget(Engine& engine, double& deadline) {
  // One budget per frame for every generator: the first to run in a frame opens it.
  // Keyed by the run, not the engine's address: a test's next engine may sit at the same one.
  static std::uint64_t budgetRun = 0;
  static long budgetFrame = -1;
  static double budgetEnd = 0;
  long frame = engine.time().frameCount();
  const engine::WorkClock& clock = engine.workClock();
  if (budgetRun != engine.runId() || budgetFrame != frame) {
    budgetRun = engine.runId();
    budgetFrame = frame;
    budgetEnd = clock.Now() + clock.Budget(FRAME_BUDGET_S);
  }
  deadline = budgetEnd;
  return clock.Now() < deadline;
}

bool WorldGenerator::BudgetSpent(double deadline) { return engine().workClock().Now() >= deadline; }

void WorldGenerator::Spend(size_t units, double secondsEach) { engine().workClock().Charge(units, secondsEach); }

void WorldGenerator::Update() {
  if (state_ == State::Done) {
    CullProps();
    SwitchDetail();
    return;
  }
  if (state_ != State::Placing) return;
  double deadline = 0;
  if (!ShareBudget(engine(), deadline)) return;
  double t0 = WallSeconds();
  bool done = PlaceSome(deadline);
  placeMs_ += (WallSeconds() - t0) * 1000.0;
  if (!done) return;
  content_ = GeneratedContent();
  detailCellIndex_.clear();  // only placing looks cells up
  state_ = State::Done;
  RevealBatches();
  totalMs_ = (WallSeconds() - startTime_) * 1000.0;
  OnGenerated();
  generated.Raise(*this);
  ReleaseHold();
}

bool WorldGenerator::PlaceSome(double deadline) {
  // The ground first, so that nothing put on it meanwhile falls through; and always
  // some headway, even when another generator used up the frame.
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(engine());
  bool first = true;
  // A city has some seventy ground boxes, each GROUND_BOX_S or so to make and add: in slices.
  const auto& ground = content_.groundBoxes;
  if (!ground.empty() && !groundHolder_) groundHolder_ = AddGroundHolder(*gameObject());
  while (nextGroundBox_ < ground.size()) {
    if (!first && BudgetSpent(deadline)) return false;
    first = false;
    size_t to = std::min(ground.size(), nextGroundBox_ + GROUND_SLICE);
    AddGroundBoxes(*groundHolder_, ground.data() + nextGroundBox_, ground.data() + to);
    if (physics) physics->Flush();
    Spend(to - nextGroundBox_, GROUND_BOX_S);
    nextGroundBox_ = to;
  }
  if (content_.physics) {
    if (!first && BudgetSpent(deadline)) return false;
    first = false;
    AddStaticCollider(*gameObject(), std::move(content_.physics));
    content_.physics.reset();
    if (physics) physics->Flush();
    Spend(1, STATIC_COLLIDER_S);
  }
  while (nextBatch_ < content_.batches.size() || uploading_) {
    if (!first && BudgetSpent(deadline)) return false;
    first = false;
    if (uploading_) {
      if (!UploadSome(deadline)) return false;
      continue;
    }
    PlaceBatch(std::move(content_.batches[nextBatch_++]));
    Spend(1, engine::GlContext::LiveGeneration() != 0 ? BATCH_PLACED_GL_S : BATCH_PLACED_S);
  }
  if (!propsRoot_ && nextObject_ < content_.objects.size()) {
    GameObject* root = engine().CreateGameObject("Props");
    root->transform().SetParent(&transform(), false);
    propsRoot_ = &root->transform();
  }
  while (nextObject_ < content_.objects.size()) {
    if (!first && BudgetSpent(deadline)) return false;
    first = false;
    size_t to = std::min(content_.objects.size(), nextObject_ + OBJECT_SLICE);
    Spend(to - nextObject_, engine::GlContext::LiveGeneration() != 0 ? PROP_PLACED_GL_S : PROP_PLACED_S);
    for (; nextObject_ < to; ++nextObject_)
      if (GameObject* go = PlaceObject(content_.objects[nextObject_], propsRoot_)) {
        ++placedObjects_;
        for (engine::MeshRenderer* r : go->GetComponentsInChildren<engine::MeshRenderer>(true)) props_.push_back({r, go});
      }
    // Their trigger volumes join the physics world now, inside this budget, rather than
    // all at once at the next physics step.
    if (physics) physics->Flush();
  }
  return true;
}

void WorldGenerator::PlaceBatch(engine::MergedBatch&& batch) {
  const WorldMaterial group = GroupMaterial(batch.group);
  const Detail detail = GroupDetail(batch.group);
  const glm::ivec2 cell = batch.cell;
  GameObject* go = engine::StaticBatcher::Instantiate(engine(), std::move(batch), WorldMaterialFor(group), &transform());
  go->SetLayer(gameObject()->layer());
  auto* r = go->GetComponent<engine::MeshRenderer>();
  // Flat ground shadows nothing; only what stands on it casts.
  if (group == WorldMaterial::Ground || group == WorldMaterial::Road || group == WorldMaterial::Marking ||
      group == WorldMaterial::Water || group == WorldMaterial::Glow)
    r->castShadows = false;
  // Uploaded inside the budget, over frames if need be, rather than in the frame's render
  // (which finishes an upload still under way when it draws the batch).
  if (engine::GlContext::LiveGeneration() != 0) uploading_ = r->mesh();
  // Hidden until the whole content is in (RevealBatches): meanwhile the zone's stand-in
  // shows, and drawing both would only add the batches' vertex work to every load frame.
  r->SetEnabled(false);
  if (detail == Detail::Always) {
    alwaysBatches_.push_back(r);
  } else {
    auto [at, added] = detailCellIndex_.emplace(std::make_pair(cell.x, cell.y), detailCells_.size());
    if (added) detailCells_.push_back({cell, false, false, {}});
    DetailCell& c = detailCells_[at->second];
    c.batches.push_back({r, detail == Detail::Near});
    c.settled = false;
  }
}

void WorldGenerator::RevealBatches() {
  for (auto& r : alwaysBatches_)
    if (engine::MeshRenderer* mr = r.Get()) mr->SetEnabled(true);
  alwaysBatches_.clear();
  // The far batches without a camera to judge by; with one, its distance decides at once.
  for (DetailCell& c : detailCells_) {
    ShowDetail(c);
    c.settled = false;
  }
  detailSettled_ = false;
  SwitchDetail();
}

bool WorldGenerator::UploadSome(double deadline) {
  // Always one part, even when the frame's budget is gone: the load keeps moving.
  for (;;) {
    const bool up = uploading_->UploadSome(UPLOAD_SLICE_BYTES);
    Spend(1, UPLOAD_PART_S);
    if (up) break;
    // No context any more (drawing uploads it later), or nothing to draw at all.
    if (engine::GlContext::LiveGeneration() == 0 || uploading_->Data().indices.empty()) break;
    if (BudgetSpent(deadline)) return false;
  }
  uploading_.reset();
  return true;
}

engine::Camera* WorldGenerator::MainCamera() {
  engine::Camera* cam = mainCamera_.Get();
  if (cam && cam->enabled() && cam->gameObject()->activeInHierarchy() &&
      cam->gameObject()->CompareTag(engine::Camera::MAIN_CAMERA_TAG))
    return cam;
  cam = engine::Camera::Main(engine());
  mainCamera_ = cam;
  return cam;
}

void WorldGenerator::SwitchDetail() {
  if (detailCells_.empty()) return;
  engine::Camera* cam = MainCamera();
  if (!cam) return;
  const engine::Vec3 eye = cam->transform().position();
  if (detailSettled_ && eye == detailEye_) return;
  detailEye_ = eye;
  detailSettled_ = true;
  const float size = ContentBatcher::CELL_SIZE;
  for (DetailCell& c : detailCells_) {
    engine::Vec2 lo(c.cell.x * size, c.cell.y * size);
    engine::Vec2 closest = glm::clamp(engine::Vec2(eye.x, eye.z), lo, lo + engine::Vec2(size));
    float d = glm::length(closest - engine::Vec2(eye.x, eye.z));
    // Inside the slack band the cell keeps what it shows, so a camera on the border does not flicker.
    const bool near = c.near ? d < DETAIL_DISTANCE + DETAIL_SLACK : d < DETAIL_DISTANCE - DETAIL_SLACK;
    if (near == c.near && c.settled) continue;
    c.near = near;
    ShowDetail(c);
  }
}

void WorldGenerator::ShowDetail(DetailCell& c) {
  c.settled = true;
  for (DetailBatch& b : c.batches) {
    engine::MeshRenderer* r = b.renderer.Get();
    const bool show = c.near == b.near;
    if (r && r->enabled() != show) r->SetEnabled(show);
  }
}

void WorldGenerator::CullProps() {
  if (props_.empty()) return;
  engine::Camera* cam = MainCamera();
  if (!cam) return;
  const engine::Vec3 eye = cam->transform().position();
  const float far2 = PROP_DRAW_DISTANCE * PROP_DRAW_DISTANCE;
  // A tenth of them each frame: a prop comes into view within a sixth of a second.
  const size_t slice = props_.size() / 10 + 1;
  for (size_t k = 0; k < slice; ++k, ++nextCull_) {
    if (nextCull_ >= props_.size()) nextCull_ = 0;
    PropRenderer& p = props_[nextCull_];
    engine::MeshRenderer* r = p.renderer.Get();
    engine::GameObject* go = p.object.Get();
    if (!r || !go) continue;
    engine::Vec3 d = go->transform().position() - eye;
    bool near = glm::dot(d, d) < far2;
    if (r->enabled() != near) r->SetEnabled(near);
  }
}

GameObject* WorldGenerator::PlaceObject(const PlacedObject& o, engine::Transform* parent) {
  Engine& eng = engine();
  engine::Quat rot = engine::EulerToQuat({0, o.yawDeg, 0});
  GameObject* go = nullptr;
  if (!o.templatePath.empty()) {
    go = eng.Instantiate(engine::TemplateRef{o.templatePath}, o.position, rot, parent);
    if (!go) return nullptr;
  } else {
    go = eng.CreateGameObject(o.name);
    go->transform().SetParent(parent, false);
    go->transform().SetPositionAndRotation(o.position, rot);
    if (!o.model.empty()) engine::ModelRenderer::Attach(*go, o.model);
  }
  if (!o.name.empty()) go->SetName(o.name);
  if (!o.tag.empty()) go->SetTag(o.tag);
  if (!o.layer.empty()) {
    int layer = eng.layers().NameToLayer(o.layer);
    if (layer >= 0) go->SetLayerRecursively(layer);
  }
  return go;
}

}  // namespace tarmac
