/*
 * Computes a drag force that opposes the velocity and grows with its square.
 */
#include "platform/vehicle/aerodynamics.h"

namespace engine {

btVector3 Aerodynamics::Drag(const btVector3& velocity) const { return velocity * (-DragFactor() * velocity.length()); }

}  // namespace engine
