#pragma once
#include "platform/core/event.h"

namespace engine {
class Engine;
}

namespace tarmac {

// The player's consent to the terms, as every module reads it (the ads and the remote
// configuration start only after it). The consent screen decides it and raises the event.
class Consent {
 public:
  static constexpr const char* KEY_GDPR = "gdpr";
  static constexpr int GDPR_ACCEPTED = 1;

  // Raised once, when the player accepts in this run.
  static engine::Event<> GDPRAccepted;
  // Consent given in this run or an earlier one. Right from the start of a run: until
  // the consent screen has decided, it is read from the store, so components that are
  // created before the screen (or test it in their Awake) get the same answer.
  static bool isGDPRAccepted();
  static bool isGDPRAccepted(engine::Engine& engine);

  // The answer stored in the plain store by an earlier run.
  static bool StoredAcceptance(engine::Engine& engine);
  // The answer of this run (the consent screen's).
  static void SetAccepted(engine::Engine& engine, bool accepted);
};

}  // namespace tarmac
