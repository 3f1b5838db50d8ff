#include "vehicle/paint_car.h"

#include "platform/core/log.h"

namespace tarmac {

void PaintCar::IniPaintMaterials(engine::Color color) {
  for (std::size_t i = 0; i < carRenderer.size(); ++i) {
    engine::MeshRenderer* renderer = carRenderer[i].Get();
    if (!renderer) continue;
    // A renderer without a material of its own keeps its current one and is still
    // painted, rather than the whole car staying unpainted. No list at all is how a
    // template says "paint the body's own material"; a list too short is a set-up fault.
    if (i < carMaterial.size() && carMaterial[i])
      renderer->SetSharedMaterial(carMaterial[i]);
    else if (!carMaterial.empty())
      engine::Log::Warning("PaintCar: no material for renderer " + std::to_string(i), gameObject());
    if (engine::Material* own = renderer->material()) own->SetColor("_Color", color);
  }
}

}  // namespace tarmac
