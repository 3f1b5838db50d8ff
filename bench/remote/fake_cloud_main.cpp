// The tests' loopback fakes of the online services, serving title 0's identity pool and
// bucket for N seconds, so that `tarmac --endpoint ...` can be tried against them.
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "game_base/encryptation.h"
#include "game_base/title_settings_loader.h"
#include "net/loopback_fakes.h"

// Rebuilds the identity pool id from title 0's encrypted pieces, hands it to the fake with the
// bucket and a canned configuration, and starts the fake. It then prints the options a client
// needs, sleeps for the given time, and prints how many requests of each kind came in.
int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  auto title = tarmac::TitleSettingsLoader().Load(0);
  if (!title.ok()) return 1;
  tarmac::Encryptation::SetSaltBytes(title.settings->identity.saltBytes);
  tarmac::Bytes joined;
  // The pieces are parts of one ciphertext, so they are joined in their stored order before
  // decryption.
  for (const auto& p : title.settings->identity.pieces) joined.insert(joined.end(), p.begin(), p.end());
  tarmac_test::FakeCloud cloud;
  cloud.expectedPoolId = tarmac::Encryptation::GetString(
      tarmac::Encryptation::AES_Decrypt(joined, tarmac::Encryptation::GetBytes(title.settings->identity.passPhrase.Get())).bytes);
  cloud.bucket = title.settings->gameInfo.s3Bucket;
  cloud.configEntries = {{"ConfigJSON",
                          R"({"simu_configure_info":[{"promo_menu":"2","delay_action_phase_ads":"90","admob_consecutive_ads":"2"}]})"}};
  cloud.Start();
  for (const std::string& e : cloud.EndpointOptions()) std::printf("--endpoint %s ", e.c_str());
  std::printf("\n");
  // Output to a pipe or file is held in a buffer, so without the flush a waiting script would not
  // see the options until the sleep ends.
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  std::printf("fake cloud: %d GetId, %d GetCredentialsForIdentity, %d S3 gets (%d bad signatures), %d fetches, %d events\n",
              cloud.getIdCalls.load(), cloud.credentialCalls.load(), cloud.s3Calls.load(), cloud.signatureErrors.load(),
              cloud.configCalls.load(), cloud.events.load());
  return 0;
}
