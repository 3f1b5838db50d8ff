/*
 * Simulates a fixed pool of particles on the CPU and writes them as quads into one mesh. Create
 * has to come first, as Emit ignores calls while the pool is empty. Emit fills a slot, and Step
 * ages and moves the live particles, has WriteQuads lay out the vertices and then switches the
 * renderer. A life of 0 marks a free slot throughout, and the particle at index i owns vertices 4i
 * to 4i + 3.
 */
#include "vehicle/particle_cloud.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace tarmac {

void ParticleCloud::Create(engine::Engine& engine, const std::string& name, int capacity, const Look& look,
                           std::shared_ptr<engine::Material> material) {
  engine_ = &engine;
  look_ = look;
  particles_.assign(static_cast<size_t>(std::max(capacity, 1)), Particle{});
  engine::MeshData data;
  data.vertices.assign(particles_.size() * 4, {engine::Vec3(0), engine::Vec3(0, 1, 0), 0u, engine::Vec2(0)});
  data.indices.reserve(particles_.size() * 6);
  // Both triangles share the diagonal from q to q + 2; the second particle has q = 4 and indices
  // 4, 5, 6 and 4, 6, 7. Indices and uvs are written only here, while WriteQuads changes position,
  // colour and normal.
  for (std::uint32_t q = 0; q < data.vertices.size(); q += 4) {
    data.indices.insert(data.indices.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
    data.vertices[q + 1].uv = {1, 0};
    data.vertices[q + 2].uv = {1, 1};
    data.vertices[q + 3].uv = {0, 1};
  }
  mesh_ = engine::Mesh::Create(std::move(data), name);
  engine::GameObject* go = engine.CreateGameObject(name);
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(mesh_);
  renderer->SetSharedMaterial(std::move(material));
  renderer->castShadows = false;
  renderer->SetEnabled(false);
  object_ = go;
  renderer_ = renderer;
}

void ParticleCloud::Destroy() {
  // Create sets object_ and engine_ together, so a call before Create finds no object and leaves
  // the null engine_ alone.
  if (engine::GameObject* go = object_.Get()) engine_->Destroy(go);
  object_ = nullptr;
  renderer_ = nullptr;
  for (Particle& p : particles_) p.life = 0;
  alive_ = 0;
}

int ParticleCloud::TakeSlot() {
  int oldest = 0;
  for (int i = 0; i < capacity(); ++i) {
    const Particle& p = particles_[static_cast<size_t>(i)];
    if (p.life <= 0) return i;
    // Oldest means furthest through its own life: 0.8 s of 1 s (0.8) is taken before 1 s of 2 s
    // (0.5). Neither division meets a zero life, because a free slot would have returned already.
    if (p.age / p.life > particles_[static_cast<size_t>(oldest)].age / particles_[static_cast<size_t>(oldest)].life)
      oldest = i;
  }
  return oldest;
}

void ParticleCloud::Emit(engine::Vec3 position, engine::Vec3 velocity, float lifeS) {
  // Written as a negation so that a NaN life is turned away too.
  if (particles_.empty() || !(lifeS > 0)) return;
  Particle& p = particles_[static_cast<size_t>(TakeSlot())];
  // Overwriting a live particle leaves the count unchanged; only a free slot raises it.
  if (p.life <= 0) ++alive_;
  p = {position, velocity, 0.0f, lifeS};
  ++emitted_;
}

float ParticleCloud::Random(float lo, float hi) {
  // A xorshift step, which never reaches 0 from a nonzero seed. The top 24 bits are then divided
  // by 2^24, which a float holds exactly.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return lo + (hi - lo) * static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleCloud::Step(float dt) {
  if (alive_ == 0) {
    ShowRenderer(false);
    return;
  }
  if (!camera_ && engine_) camera_ = engine::Camera::Main(*engine_);
  engine::Vec3 eye(0, 2, 0), right(1, 0, 0), up(0, 1, 0);
  if (const engine::Camera* camera = camera_.Get()) {
    const engine::Transform& t = camera->transform();
    eye = t.position();
    right = t.rotation() * engine::Vec3(1, 0, 0);
    up = t.rotation() * engine::Vec3(0, 1, 0);
  }
  // Clamped so a long frame stops a particle rather than reversing it: drag 3 with dt 0.5 would
  // give -0.5 and becomes 0.
  const float keep = std::max(0.0f, 1.0f - look_.dragPerS * dt);
  alive_ = 0;
  for (Particle& p : particles_) {
    if (p.life <= 0) continue;
    p.age += dt;
    if (p.age >= p.life) {
      p.life = 0;
      continue;
    }
    p.velocity.y -= look_.gravityMps2 * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    ++alive_;
  }
  // Also runs when the last particle has just expired, which folds its quad before the renderer
  // goes off.
  WriteQuads(eye, right, up);
  ShowRenderer(alive_ > 0);
}

void ParticleCloud::WriteQuads(engine::Vec3 eye, engine::Vec3 right, engine::Vec3 up) {
  auto& v = mesh_->MutableData().vertices;
  // Dead slots fold onto a live particle, so the mesh's bounds hug the cloud.
  engine::Vec3 rest = eye;
  for (const Particle& p : particles_)
    if (p.life > 0) {
      rest = p.position;
      break;
    }
  for (size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    engine::Vertex* q = &v[i * 4];
    if (p.life <= 0) {
      for (int k = 0; k < 4; ++k) q[k].position = rest;
      continue;
    }
    const float t = p.age / p.life;
    const float half = 0.5f * (look_.startSizeM + (look_.endSizeM - look_.startSizeM) * t);
    const std::uint32_t color = engine::PackColor(glm::mix(look_.startColor, look_.endColor, t));
    const engine::Vec3 toEye = eye - p.position;
    // A particle at the eye has no direction to normalize, so the axis perpendicular to the
    // camera's right and up is used.
    const engine::Vec3 facing = glm::length(toEye) > 1e-4f ? glm::normalize(toEye) : -glm::cross(right, up);
    engine::Vec3 a = p.position, side = right * half, lift = up * half;
    if (look_.streakS > 0 && glm::length(p.velocity) > 1e-3f) {
      // A streak: from where the spark was a moment ago to where it is, as wide as its size.
      const engine::Vec3 along = p.velocity * look_.streakS;
      engine::Vec3 across = glm::cross(along, facing);
      const float len = glm::length(across);
      // Motion straight along the view line gives a cross product near zero, and the camera's own
      // right is kept as the width.
      side = len > 1e-6f ? across * (half / len) : side;
      // The centre moves back half a streak so the front edge lies on the particle: 10 m/s with
      // streakS 0.05 gives a 0.5 m quad centred 0.25 m behind it.
      a = p.position - along * 0.5f;
      lift = along * 0.5f;
    }
    q[0].position = a - side - lift;
    q[1].position = a + side - lift;
    q[2].position = a + side + lift;
    q[3].position = a - side + lift;
    for (int k = 0; k < 4; ++k) {
      q[k].color = color;
      q[k].normal = facing;
    }
  }
  mesh_->MarkDirty();
}

void ParticleCloud::ShowRenderer(bool on) {
  if (on == shown_) return;
  if (engine::MeshRenderer* r = renderer_.Get()) r->SetEnabled(on);
  shown_ = on;
}

}  // namespace tarmac
