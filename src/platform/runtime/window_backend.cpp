#include <memory>

#include "platform/runtime/runner_backend.h"

namespace engine {

// Until the SDL window backend lands, every run is headless.
std::unique_ptr<RunnerBackend> MakeWindowBackend() { return nullptr; }

}  // namespace engine
