#pragma once

namespace engine {
class ModelLibrary;
}

namespace tarmac {

// The player car and the traffic shapes, their wheels, steering wheel and brake lamp.
void AddCarModels(engine::ModelLibrary& library);

}  // namespace tarmac
