#pragma once

namespace engine {
class ModelLibrary;
}

namespace tarmac {

// Street furniture, trees and markers the world generators stamp and the prop templates name.
void AddPropModels(engine::ModelLibrary& library);

}  // namespace tarmac
