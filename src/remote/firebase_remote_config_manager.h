#pragma once
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "remote/firebase_data.h"

namespace engine::net {
class AnalyticsClient;
class RemoteConfigClient;
}  // namespace engine::net

namespace tarmac {

// Reads the "ConfigJSON" parameter of the remote-config service once the player has
// accepted the terms, and applies the document: the ads values, the two promotions and
// the remote pop-up. Until a fetch succeeds the default document set in the scene (or
// the last activated one) is applied, once; failed fetches are retried every 10 s of game
// time. The outcome goes to analytics as "remote_config_status".
class FirebaseRemoteConfigManager : public engine::Component {
 public:
  static constexpr const char* PARAMETER = "ConfigJSON";
  static constexpr const char* STATUS_EVENT = "remote_config_status";
  static constexpr float RETRY_DELAY = 10.0f;         // game seconds after a failure
  static constexpr float PENDING_RECHECK = 1.0f;      // game seconds while pending
  static constexpr float STATUS_EVENT_DELAY = 60.0f;  // game seconds
  // A fetch not answered by then is checked as pending (it may still complete).
  static constexpr float FETCH_WAIT = 2.0f;

  std::string defaultEconomyJSON;
  bool firebaseInitFail = false;
  bool firebaseInitSuccess = false;

  static FirebaseData fetchedData;
  static engine::Event<const FirebaseData&> OnRemoteFileRead;

  FirebaseRemoteConfigManager();
  ~FirebaseRemoteConfigManager() override;

  void Awake() override;
  void OnDisable() override;

  void Init();
  void GetFirebaseConfig();
  void CheckFirebaseStatus();
  void ParseJSON();
  engine::Routine SendRemoteConfigStatusEvent();

  // The status name of the last fetch ("Success", "Failure", "Pending").
  std::string StatusName() const;

 private:
  void AfterFetch();
  void LogStatusEvent();

  std::unique_ptr<engine::net::RemoteConfigClient> client_;
  std::unique_ptr<engine::net::AnalyticsClient> analytics_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool fetchHandled_ = true;
};

}  // namespace tarmac
