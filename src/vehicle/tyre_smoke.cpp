/*
 * Emits puffs at the contact points of sliding wheels into one shared particle cloud. Start sets
 * the look and material and creates the cloud; LateUpdate runs a countdown per wheel in
 * untilPuff_, emits when it runs out, then steps the cloud by the same frame time.
 */
#include "vehicle/tyre_smoke.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/vehicle/vehicle_model.h"
#include "platform/vehicle/vehicle_physics.h"
#include "vehicle/wheel_slide.h"

namespace tarmac {

namespace {

// A soft round puff, white with the alpha falling off to the rim; made once and shared.
std::shared_ptr<engine::Texture> PuffTexture() {
  static const std::shared_ptr<engine::Texture> texture = [] {
    constexpr int N = 32;
    // Every byte starts at 255, so the colour is already white and the loop writes only the fourth
    // byte, alpha.
    std::vector<std::uint8_t> px(static_cast<size_t>(N) * N * 4, 255);
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / N * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / N * 2 - 1;
        const float edge = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
        // Squaring softens the rim: where edge is 0.5 the alpha is 63, not 127. Corners outside
        // the unit circle were clamped to 0.
        px[(static_cast<size_t>(y) * N + x) * 4 + 3] = static_cast<std::uint8_t>(255.0f * edge * edge);
      }
    return engine::Texture::Create(N, N, std::move(px), "tyre_smoke_puff");
  }();
  return texture;
}

engine::Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

}  // namespace

void TyreSmoke::Start() {
  car_ = GetComponent<engine::VehiclePhysics>();
  ParticleCloud::Look look;
  look.startColor = {0.9f, 0.9f, 0.88f, 0.6f};
  look.endColor = {0.93f, 0.93f, 0.92f, 0.0f};
  look.startSizeM = 0.45f;
  look.endSizeM = 1.8f;
  look.gravityMps2 = -0.6f;
  look.dragPerS = 1.8f;
  auto material = engine::Material::Create("TyreSmoke", engine::MaterialShader::Unlit);
  material->transparent = true;
  material->doubleSided = true;
  material->mainTexture = PuffTexture();
  cloud_.Create(engine(), "TyreSmoke", MAX_PUFFS, look, std::move(material));
}

void TyreSmoke::OnDestroy() { cloud_.Destroy(); }

void TyreSmoke::LateUpdate() {
  const float dt = engine().time().deltaTime();
  engine::VehiclePhysics* car = car_.Get();
  const engine::VehicleModel* model = car ? car->model() : nullptr;
  if (model && dt > 0) {
    const SlideThresholds slide{minSlipRatio, minSlipAngleDeg, minSpeedMps};
    const float speed = model->ForwardSpeedMps();
    for (int i = 0; i < engine::VehicleModel::WHEELS; ++i) {
      const engine::WheelState& w = model->wheel(i);
      float& wait = untilPuff_[static_cast<size_t>(i)];
      if (!WheelSlides(w, speed, slide)) {
        // A wheel that grips has its countdown cleared, so the next slide smokes on its first
        // frame.
        wait = 0;
        continue;
      }
      wait -= dt;
      if (wait > 0) continue;
      // Adding the period instead of assigning it keeps the overshoot, so the average rate does
      // not depend on the frame rate: 0.01 s left minus a 0.016 s frame is -0.006, and the next
      // wait is 0.084 s.
      wait += puffEveryS;
      // Left behind the wheel, drifting a little up and to the sides.
      const engine::Vec3 at = ToVec(w.contactPoint) + engine::Vec3(0, 0.2f, 0);
      const engine::Vec3 v(cloud_.Random(-0.6f, 0.6f), cloud_.Random(0.3f, 0.8f), cloud_.Random(-0.6f, 0.6f));
      // With puffLifeS at 0.9 a puff lives between 0.675 and 0.99 s.
      cloud_.Emit(at, v, puffLifeS * cloud_.Random(0.75f, 1.1f));
    }
  }
  // Outside the check above, so puffs already emitted keep ageing when the car or its model is
  // gone.
  cloud_.Step(dt);
}

}  // namespace tarmac
