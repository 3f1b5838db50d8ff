#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/traffic/traffic_paint.h"

namespace tarmac {

// The paint job of a traffic car: the traffic spawner hands it the colour CarsColors chose.
class PaintCar : public engine::Component, public engine::TrafficPaintTarget {
 public:
  enum class PaintGroup : std::int32_t { paintGroup0 = 0, paintGroup1 = 1, paintGroup2 = 2 };

  // One material per renderer, in the same order.
  std::vector<std::shared_ptr<engine::Material>> carMaterial;
  std::vector<engine::Ref<engine::MeshRenderer>> carRenderer;
  PaintGroup paintGroup = PaintGroup::paintGroup0;

  void IniPaintMaterials(engine::Color color) override;
};

}  // namespace tarmac
