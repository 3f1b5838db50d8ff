/*
 * Opens the mediation network's offerwall from a button and logs offerwall events. The button
 * handler reaches the network through the controller on the same object, while the event handlers
 * write to the log and change no state.
 */
#include "ads/iron_source_offerwall.h"

#include "ads/iron_source_controller.h"
#include "platform/core/log.h"

namespace tarmac {

using engine::Log;

void IronSource_Offerwall::Init() {
  // The stand-in networks carry no offerwall: there is nothing to subscribe to.
  Log::Info("IronSource_Offerwall: no offerwall events on this network");
}

void IronSource_Offerwall::ShowOfferwallButtonClicked() {
  // The network is looked up on each click because the controller creates it in its Init and drops
  // it when destroyed. A missing controller, a missing network and an unavailable offerwall all
  // end in the same log line.
  IronSource_Controller* c = GetComponent<IronSource_Controller>();
  engine::MediationNetwork* n = c ? c->network() : nullptr;
  if (n && n->IsOfferwallAvailable())
    n->ShowOfferwall();
  else
    Log::Info("IronSource_Offerwall: the offerwall is not available");
}

void IronSource_Offerwall::OnOfferwallOpened() { Log::Info("I got OfferwallOpenedEvent"); }
void IronSource_Offerwall::OnOfferwallClosed() { Log::Info("I got OfferwallClosedEvent"); }

void IronSource_Offerwall::OnOfferwallShowFailed(int code, const std::string& description) {
  Log::Info("I got OfferwallShowFailedEvent, code :  " + std::to_string(code) + ", description : " + description);
}

// Logs the credits only; no balance in the game is changed here.
void IronSource_Offerwall::OnOfferwallAdCredited(int credits, int totalCredits) {
  Log::Info("I got OfferwallAdCreditedEvent, current credits = " + std::to_string(credits) +
            " totalCredits = " + std::to_string(totalCredits));
}

void IronSource_Offerwall::OnGetOfferwallCreditsFailed(int code, const std::string& description) {
  Log::Info("I got GetOfferwallCreditsFailedEvent, code :  " + std::to_string(code) + ", description : " +
            description);
}

void IronSource_Offerwall::OnOfferwallAvailable(bool available) {
  Log::Info(std::string("I got OfferwallAvailableEvent, value = ") + (available ? "true" : "false"));
}

}  // namespace tarmac
