#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/math.h"

namespace engine {

// A linked GL program built from one GLSL source per stage. The sources carry no
// #version line: the context's prelude (desktop 3.3 core or ES 3.0) and the
// variant's #defines are put in front, so one file serves both APIs.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False (with the compiler's message logged) when a stage fails to compile or link.
  bool Build(const std::string& prelude, std::string_view defines, std::string_view vertexSource,
             std::string_view fragmentSource, std::string_view debugName);
  // Reads NAME.vert and NAME.frag from `shaderDir`.
  bool Load(const std::string& prelude, std::string_view defines, const std::string& shaderDir,
            const std::string& name);

  bool Valid() const { return program_ != 0; }
  unsigned Id() const { return program_; }
  void Use() const;

  int Location(const char* uniform);
  void Set(const char* uniform, float v);
  void Set(const char* uniform, int v);
  void Set(const char* uniform, const Vec2& v);
  void Set(const char* uniform, const Vec3& v);
  void Set(const char* uniform, const Vec4& v);
  void Set(const char* uniform, const Mat4& m);

  static bool ReadFile(const std::string& path, std::string& out);
  // Called once a frame: frees what the driver's shader compiler holds between compiles
  // (its built-in function library, megabytes for a software GL) once programs were
  // built and then none for QUIET_FRAMES frames. A later build brings the library back at
  // a cost (7 ms on a software GL against 0.4 for a build while it is loaded), so the
  // variants a screen needs in its first frames are built before it goes. Main thread,
  // with the context current.
  static void ReleaseCompilerWhenIdle();
  static constexpr int QUIET_FRAMES = 120;

 private:
  static bool compiledSinceRelease_;
  static int framesSinceBuild_;
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
