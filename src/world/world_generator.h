#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "world/generated_content.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace tarmac {

// Base of the components that make world content from a seed (city blocks, forest,
// highway, stand-ins). When its object wakes, the generator hands a job to a worker
// thread; the job builds geometry, collider shapes and object placements as plain
// data. Back on the main thread the content goes into the scene a slice at a time
// (all generators share FRAME_BUDGET_S per frame), under the generator's object, so
// it leaves with the scene. The scene's load handle reports done only once every
// generator of the scene is done (SceneManager::HoldLoad). Nothing is generated twice: a generator that is disabled
// and enabled again keeps its content.
class WorldGenerator : public engine::Component {
 public:
  // Main-thread time per frame spent putting generated content in place (on the engine's
  // work clock: real time, or counted work in a fixed-step run).
  static constexpr double FRAME_BUDGET_S = 0.0015;
  // What each piece of placing costs on a counting work clock, in seconds: means measured
  // on the development desktop (headless, and with GL where a context is live), so that a
  // fixed-step run places about as much a frame as a real-time one.
  static constexpr double GROUND_BOX_S = 150e-6;  // with the physics world taking it in
  static constexpr double STATIC_COLLIDER_S = 80e-6;
  static constexpr double BATCH_PLACED_S = 2e-6;
  static constexpr double BATCH_PLACED_GL_S = 28e-6;
  static constexpr double PROP_PLACED_S = 12e-6;
  static constexpr double PROP_PLACED_GL_S = 25e-6;
  static constexpr double UPLOAD_PART_S = 90e-6;  // a part of at most UPLOAD_SLICE_BYTES
  // A merged batch goes into its GL buffers in parts of this size, so that one batch of
  // several megabytes does not take a frame of its own.
  static constexpr size_t UPLOAD_SLICE_BYTES = 256 * 1024;
  // Placed objects (street furniture) are drawn only this close to the main camera: a
  // lamp further off is a few pixels in the haze, and a city has a thousand of them.
  static constexpr float PROP_DRAW_DISTANCE = 200.0f;
  // Detailed batches are drawn while the camera is this close to their cell, their
  // plain stand-ins beyond (with a few metres of slack against flicker at the border).
  static constexpr float DETAIL_DISTANCE = 150.0f;
  static constexpr float DETAIL_SLACK = 10.0f;

  bool isGenerated() const { return state_ == State::Done; }
  // Raised once, when everything is in place.
  engine::Event<WorldGenerator&> generated;

  // True while any generator of `scene` (or of any scene, when invalid) is still at work.
  static bool IsGenerating(engine::Engine& engine, engine::Scene scene = {});

  // Why the settings cannot be built (AreaLimits), or empty. Refused settings make nothing
  // and are named in one error with the scene and the object.
  virtual std::string CheckSettings() const { return {}; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Milliseconds of the job on its worker and of the main-thread placement, for the log
  // and benchmarks; wall time from Awake to done.
  double jobMs() const { return jobMs_; }
  double placeMs() const { return placeMs_; }
  double totalMs() const { return totalMs_; }
  int placedObjects() const { return placedObjects_; }
  size_t triangles() const { return triangles_; }

 protected:
  // The work of the worker thread: a function of copied settings only (it must not
  // touch the component, which may be gone by the time it runs). `cancelled` turns
  // true when the component is destroyed; long jobs may look at it and give up.
  using Job = std::function<GeneratedContent(const std::atomic<bool>& cancelled)>;
  virtual Job MakeJob() = 0;

  // Main thread, once the content is in place.
  virtual void OnGenerated() {}
  // Where a placed object's template comes from; subclasses may map names.
  virtual engine::GameObject* PlaceObject(const PlacedObject& object, engine::Transform* parent);

 private:
  enum class State { Idle, Working, Placing, Done };
  void Receive(GeneratedContent&& content, double jobMs);
  // Puts content in place until `deadline`; true when everything is placed.
  bool PlaceSome(double deadline);
  // Switches a slice of the placed objects' renderers on or off by distance.
  void CullProps();
  // Shows the near or the far batches of each cell by the camera's distance.
  void SwitchDetail();
  // The main camera, looked up again only when the one found last is no longer it: a
  // search walks every object of the world, and two run each frame per generator.
  engine::Camera* MainCamera();
  void PlaceBatch(engine::MergedBatch&& batch);
  // Shows the batches placed while the content went in, each cell's by the camera's distance.
  void RevealBatches();
  // Goes on with the upload of the batch placed last until it is up (true) or the deadline.
  bool UploadSome(double deadline);
  static bool ShareBudget(engine::Engine& engine, double& deadline);
  bool BudgetSpent(double deadline);
  // Charges the work clock for `units` pieces of placing.
  void Spend(size_t units, double secondsEach);
  void ReleaseHold();

  State state_ = State::Idle;
  std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
  GeneratedContent content_;
  size_t nextBatch_ = 0, nextObject_ = 0, nextGroundBox_ = 0;
  std::shared_ptr<engine::Mesh> uploading_;
  engine::GameObject* groundHolder_ = nullptr;
  engine::Transform* propsRoot_ = nullptr;
  struct PropRenderer {
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<engine::GameObject> object;
  };
  std::vector<PropRenderer> props_;
  struct DetailBatch {
    engine::Ref<engine::MeshRenderer> renderer;
    bool near;
  };
  // A ground cell with detail batches: whether its near ones are shown. Batches are
  // switched only when that changes (or the cell got a new batch), so a frame in which
  // no cell crosses the distance touches no renderer.
  struct DetailCell {
    glm::ivec2 cell;
    bool near = false;
    bool settled = false;
    std::vector<DetailBatch> batches;
  };
  void ShowDetail(DetailCell& cell);
  std::vector<engine::Ref<engine::MeshRenderer>> alwaysBatches_;
  std::vector<DetailCell> detailCells_;
  std::map<std::pair<int, int>, size_t> detailCellIndex_;
  engine::Vec3 detailEye_{0};
  bool detailSettled_ = false;
  size_t nextCull_ = 0;
  engine::Ref<engine::Camera> mainCamera_;
  double startTime_ = 0, jobMs_ = 0, placeMs_ = 0, totalMs_ = 0;
  int placedObjects_ = 0;
  int heldScene_ = -1;
  size_t triangles_ = 0;
};

}  // namespace tarmac
