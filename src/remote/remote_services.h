#pragma once
#include <string>

namespace engine {
class Engine;
namespace net {
class NetService;
}
}  // namespace engine

namespace tarmac {

// The game's view of the online services: their addresses come from `--endpoint` and the
// title profile's "endpoints" section (the command line wins). With none set, remote
// configuration is off: nothing is sent and one line says so.
class RemoteServices {
 public:
  static constexpr const char* COGNITO = "cognito";
  static constexpr const char* S3 = "s3";
  static constexpr const char* REMOTE_CONFIG = "remote-config";
  static constexpr const char* ANALYTICS = "analytics";
  static constexpr const char* OFF_LINE =
      "Remote configuration is off: no service addresses are set (--endpoint NAME=URL or the title profile's "
      "\"endpoints\"); the built-in values apply";

  // The address of `name`, or empty. The first call of a run with no address at all logs OFF_LINE.
  static std::string Endpoint(engine::Engine& engine, const char* name);
  static engine::net::NetService& Net(engine::Engine& engine);
};

}  // namespace tarmac
