#include "phone_platform.h"

#include <SDL.h>

#include <string>

#include "platform/core/engine.h"

#ifdef __ANDROID__
#include <jni.h>

namespace {
// A static method of PlatformBridge taking one string and returning a boolean.
bool CallBridge(const char* method, const char* argument) {
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  if (!env) return false;
  jclass bridge = env->FindClass("com/tarmac/game/PlatformBridge");
  if (!bridge) {
    env->ExceptionClear();
    return false;
  }
  jmethodID m = env->GetStaticMethodID(bridge, method, "(Ljava/lang/String;)Z");
  bool ok = false;
  if (m) {
    jstring arg = env->NewStringUTF(argument);
    ok = env->CallStaticBooleanMethod(bridge, m, arg);
    env->DeleteLocalRef(arg);
  }
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    ok = false;
  }
  env->DeleteLocalRef(bridge);
  return ok;
}
}  // namespace

bool PhonePlatform::OpenLink(const char* url) { return CallBridge("openLink", url); }

void PhonePlatform::Install(engine::Engine& engine) {
  // The engine has already checked the link (http, https, market, no control characters).
  engine.app().SetLinkOpener([](const std::string& url) { return OpenLink(url.c_str()); });
}
#else
bool PhonePlatform::OpenLink(const char*) { return false; }

void PhonePlatform::Install(engine::Engine&) {}
#endif
