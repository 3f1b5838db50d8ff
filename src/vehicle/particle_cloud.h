#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Camera;
class Engine;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace tarmac {

// A fixed pool of short-lived particles (sparks, tyre smoke) drawn as one world-space
// mesh of camera-facing quads on an object of its own. The pool and the mesh are made
// once: a new particle takes a free slot or, with none free, the oldest one, so at most
// `capacity` are alive and nothing is allocated per frame. Dead slots are folded to a
// point; the mesh is sent to the GL only in frames with particles, and its renderer is
// off while none are alive.
class ParticleCloud {
 public:
  struct Look {
    engine::Color startColor{1, 1, 1, 1};
    engine::Color endColor{1, 1, 1, 0};
    float startSizeM = 0.1f;
    float endSizeM = 0.1f;
    float gravityMps2 = 0;    // pulls down (negative: the particle rises)
    float dragPerS = 0;       // share of the speed lost per second
    float streakS = 0;        // > 0: the quad is stretched along the motion by this many seconds of it
  };

  ParticleCloud() = default;
  ParticleCloud(const ParticleCloud&) = delete;
  ParticleCloud& operator=(const ParticleCloud&) = delete;

  // Makes the pool, its mesh and the object that draws it (named `name`).
  void Create(engine::Engine& engine, const std::string& name, int capacity, const Look& look,
              std::shared_ptr<engine::Material> material);
  // Removes the drawing object (the pool stays, empty).
  void Destroy();

  void Emit(engine::Vec3 position, engine::Vec3 velocity, float lifeS);
  // Ages and moves the particles by `dt` and lays their quads out facing the main camera.
  void Step(float dt);
  // A number in [lo, hi) from the cloud's own sequence, for scattering what it emits.
  float Random(float lo, float hi);

  int capacity() const { return static_cast<int>(particles_.size()); }
  int alive() const { return alive_; }
  // Every particle ever emitted (more than `capacity` once the pool has wrapped).
  int emitted() const { return emitted_; }
  engine::GameObject* object() const { return object_.Get(); }

 private:
  struct Particle {
    engine::Vec3 position{0};
    engine::Vec3 velocity{0};
    float age = 0;
    float life = 0;  // 0: a free slot
  };
  int TakeSlot();
  void WriteQuads(engine::Vec3 eye, engine::Vec3 right, engine::Vec3 up);
  void ShowRenderer(bool on);

  engine::Engine* engine_ = nullptr;
  Look look_;
  std::vector<Particle> particles_;
  std::shared_ptr<engine::Mesh> mesh_;
  engine::Ref<engine::GameObject> object_;
  engine::Ref<engine::MeshRenderer> renderer_;
  // Found once and again only when gone: a search by tag every frame would allocate.
  engine::Ref<engine::Camera> camera_;
  std::uint32_t random_ = 0x9E3779B9u;
  int alive_ = 0;
  int emitted_ = 0;
  bool shown_ = false;
};

}  // namespace tarmac
