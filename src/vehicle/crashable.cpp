/*
 * Takes a street prop through its cycle of rest, readiness, flight and return. Awake and Start
 * settle its hull, sound, trigger and home pose; a trigger entry leads to LoadCrashable, and the
 * first collision to Crash, which puts the prop on the shared queue and hands it to
 * CrashableWatch. CheckPopulation and CheckResetDistance both end in ResetCrashable, which strips
 * the physics parts from a respawnable prop so that the cycle can start again.
 */
#include "vehicle/crashable.h"

#include <unordered_map>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_data.h"
#include "platform/render/model_library.h"
#include "platform/render/model_renderer.h"
#include "vehicle/crashable_watch.h"

namespace tarmac {

std::deque<engine::Ref<Crashable>> Crashable::activeCrashables;

namespace {

// The convex hull of a model's vertices, built once per model for all its props.
std::shared_ptr<const engine::PhysicsMesh> ModelHull(const std::string& model) {
  static std::unordered_map<std::string, std::shared_ptr<const engine::PhysicsMesh>> hulls;
  auto found = hulls.find(model);
  if (found != hulls.end()) return found->second;
  std::shared_ptr<const engine::PhysicsMesh> hull;
  if (auto data = engine::ModelLibrary::Instance().Data(model); data && !data->vertices.empty()) {
    std::vector<engine::Vec3> points;
    points.reserve(data->vertices.size());
    for (const engine::Vertex& v : data->vertices) points.push_back(v.position);
    hull = engine::PhysicsMesh::CreateConvex(std::move(points));
  }
  // A null hull is stored too, so a model without vertices is not looked up again for each later
  // prop.
  hulls.emplace(model, hull);
  return hull;
}

const engine::ModelRenderer* ModelOf(const engine::GameObject& go) { return go.GetComponent<engine::ModelRenderer>(); }

}  // namespace

void Crashable::Awake() {
  const engine::ModelRenderer* renderer = ModelOf(*gameObject());
  if (!mainMesh && renderer && !renderer->model().empty()) mainMesh = ModelHull(renderer->model());
  if (!mainMesh && !isPlane) engine::Log::Error(std::string(ERROR_NO_MODEL) + gameObject()->name(), gameObject());
  if (!crashSoundName.empty())
    crashSound = engine::AudioSystem::Of(engine()).GetClip(crashSoundName, engine().assetDir());
  if (!crashSound) engine::Log::Error(std::string(ERROR_NO_SOUND) + gameObject()->name(), gameObject());
  if (!trigger) trigger = gameObject()->GetComponent<engine::Collider>();
  // The sound goes first, before whatever the template added.
  engine::UICallbackList callbacks;
  callbacks.Set([this] { BasicBehaviourOnCrashed(); });
  for (const engine::UICallback& cb : onCrash.callbacks()) callbacks.Add(cb);
  onCrash = std::move(callbacks);
}

void Crashable::Start() {
  if (engine::Collider* t = trigger.Get()) t->SetTrigger(true);
  gameObject()->SetLayer(engine().layers().NameToLayer(LAYER_OFF));
  // ResetCrashable restores the pose read here, so the prop must stand in its place before Start
  // runs.
  resetPosition = transform().position();
  resetRotation = transform().rotation();
}

void Crashable::OnTriggerEnter(engine::Collider&) { LoadCrashable(); }

void Crashable::OnCollisionEnter(const engine::Collision&) {
  if (crashed) return;
  crashed = true;
  // Set here and not in Crash(): the watch drops a prop from its list when this flag is false.
  checkingResetDistance = true;
  Crash();
}

void Crashable::LoadCrashable() {
  // Several things may enter the trigger before a hit; without this check each would add another
  // collider.
  if (crashableReady) return;
  AddPhysicsCollider();
  AddSleepingBody();
  crashableReady = true;
}

void Crashable::AddPhysicsCollider() {
  if (!isPlane) {
    auto* mesh = gameObject()->AddComponent<engine::MeshCollider>();
    mesh->SetConvex(true);
    if (mainMesh) mesh->SetMesh(mainMesh);
    rigidbodyCollider = mesh;
    return;
  }
  // A new box fits the model's bounds, then grows a little on every axis.
  auto* box = gameObject()->AddComponent<engine::BoxCollider>();
  const engine::ModelRenderer* renderer = ModelOf(*gameObject());
  if (auto data = renderer ? engine::ModelLibrary::Instance().Data(renderer->model()) : nullptr) {
    box->SetCenter(data->bounds.Center());
    // The growth gives a flat model some thickness: bounds of 2 by 0 by 3 become a box of 2.05 by
    // 0.05 by 3.05.
    box->SetSize(data->bounds.Size() + engine::Vec3(PLANE_BOX_GROWTH));
  } else {
    box->SetSize(box->size() + engine::Vec3(PLANE_BOX_GROWTH));
  }
  rigidbodyCollider = box;
}

engine::Rigidbody* Crashable::AddSleepingBody() {
  auto* body = gameObject()->GetComponent<engine::Rigidbody>();
  if (!body) body = gameObject()->AddComponent<engine::Rigidbody>();
  body->Sleep();
  body->SetMass(mass);
  return body;
}

void Crashable::Crash() {
  if (engine::Collider* t = trigger.Get()) t->SetEnabled(false);
  gameObject()->SetLayer(engine().layers().NameToLayer(LAYER_ACTIVE));
  if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) body->WakeUp();
  activeCrashables.emplace_back(this);
  CheckPopulation();
  CrashableWatch::Watch(engine(), *this);
  onCrash.Execute();
}

void Crashable::CheckPopulation() {
  const int count = static_cast<int>(activeCrashables.size());
  if (count <= ACTIVE_CRASHABLES_LIMIT) return;
  // The count is taken once, before the loop: 32 entries ask for two resets, and an entry whose
  // prop is gone makes the loop try the next one.
  for (int i = 0; i < count - ACTIVE_CRASHABLES_LIMIT && !activeCrashables.empty();) {
    engine::Ref<Crashable> oldest = activeCrashables.front();
    // Removed before the reset, because onReset callbacks may crash another prop and so change
    // this queue.
    activeCrashables.pop_front();
    // A prop of an unloaded zone: skipped, not counted.
    if (Crashable* prop = oldest.Get()) {
      prop->ResetCrashable();
      ++i;
    }
  }
}

void Crashable::CheckResetDistance(engine::Vec3 playerCarPosition) {
  if (!checkingResetDistance) return;
  // Measured from where the prop lies now, not from its home; exactly resetDistance already
  // counts.
  if (glm::length(transform().position() - playerCarPosition) >= resetDistance) ResetCrashable();
}

void Crashable::ResetCrashable() {
  if (respawnable) {
    if (crashableReady) {
      // Removed at once, because AddSleepingBody reuses any body it finds and must not pick up one
      // that is about to go.
      if (engine::Collider* c = rigidbodyCollider.Get()) engine().DestroyImmediate(c);
      if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) engine().DestroyImmediate(body);
      rigidbodyCollider.Reset();
      crashableReady = false;
    }
    transform().SetPositionAndRotation(resetPosition, resetRotation);
    gameObject()->SetLayer(engine().layers().NameToLayer(LAYER_OFF));
    // Enabled only after the move home, so the trigger does not react to things where the prop had
    // landed.
    if (engine::Collider* t = trigger.Get()) t->SetEnabled(true);
    crashed = false;
    checkingResetDistance = false;
  } else {
    engine().Destroy(gameObject());
  }
  // Runs on both paths, so it relies on Destroy leaving this component alive until the call
  // returns.
  onReset.Execute();
}

void Crashable::BasicBehaviourOnCrashed() {
  if (crashSound) engine::AudioSystem::Of(engine()).PlayClipAtPoint(crashSound, transform().position());
}

}  // namespace tarmac
