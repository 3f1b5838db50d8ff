#pragma once
#include <memory>

namespace engine {
class Texture;
}

namespace tarmac {

// The window texture of building facades, drawn in code: one bay (FACADE_BAY_M wide,
// one storey high) per repeat along u. Style 0, the old town's framed windows with sills:
// v from 0 to 0.5 is an upper storey (0 at its top), 0.5 to 1 a shop-front ground
// storey. Style 1, downtown's glass bands: v from 0 to 1 is one upper storey, so a whole
// tower side repeats it along v. White wall takes the building's colour.
std::shared_ptr<engine::Texture> MakeFacadeTexture(int style);

inline constexpr float FACADE_BAY_M = 3.0f;

}  // namespace tarmac
