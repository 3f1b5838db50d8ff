#pragma once

namespace engine {
class Engine;
}

// The phone's own services behind the engine's platform hooks: link and store opening
// through the activity (PlatformBridge.java over JNI). On a desktop build of this entry
// it leaves the desktop's link opener in place.
class PhonePlatform {
 public:
  static void Install(engine::Engine& engine);
  // PlatformBridge.openLink(url); false when Java refused or is not reachable.
  static bool OpenLink(const char* url);
};
