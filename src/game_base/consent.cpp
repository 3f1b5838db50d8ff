#include "game_base/consent.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/storage/preferences.h"

namespace tarmac {

namespace {

// Whether this engine's player has consented. One per engine, so that a run (or a test)
// never sees the answer of an earlier engine in the same process.
class ConsentState : public engine::EngineSystem {
 public:
  explicit ConsentState(bool accepted) : accepted(accepted) {}
  bool accepted;
};

}  // namespace

engine::Event<> Consent::GDPRAccepted;

bool Consent::StoredAcceptance(engine::Engine& engine) {
  return engine::Preferences::Of(engine).plain().GetInt(KEY_GDPR, 0) == GDPR_ACCEPTED;
}

bool Consent::isGDPRAccepted() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine ? isGDPRAccepted(*engine) : false;
}

bool Consent::isGDPRAccepted(engine::Engine& engine) {
  if (auto* state = engine.GetSystem<ConsentState>()) return state->accepted;
  bool accepted = StoredAcceptance(engine);
  engine.AddSystem(std::make_unique<ConsentState>(accepted));
  return accepted;
}

void Consent::SetAccepted(engine::Engine& engine, bool accepted) {
  if (auto* state = engine.GetSystem<ConsentState>())
    state->accepted = accepted;
  else
    engine.AddSystem(std::make_unique<ConsentState>(accepted));
}

}  // namespace tarmac
