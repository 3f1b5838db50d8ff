/*
 * Turns a pair of GLSL sources into a linked GL program and sets its uniforms by name. Load reads
 * both files and hands them to Build, which compiles each stage behind the same head, links them
 * and only then replaces the program held. Set writes to whichever program is bound, so Use must
 * come first. Builds of all instances share one static flag and frame count, from which
 * ReleaseCompilerWhenIdle decides when to let the driver's compiler go.
 */
#include "platform/render/shader_program.h"

#include <epoxy/gl.h>

#include <fstream>
#include <sstream>

#include "platform/core/freed_memory.h"
#include "platform/core/log.h"

namespace engine {

namespace {

// Returns 0 after logging when the stage fails, with the shader object already deleted; otherwise
// the caller owns the result.
GLuint CompileStage(GLenum stage, const std::string& source, std::string_view debugName) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetShaderInfoLog(s, sizeof(info) - 1, nullptr, info);
    Log::Error(std::string("GL: shader ") + std::string(debugName) +
               (stage == GL_VERTEX_SHADER ? ".vert" : ".frag") + " does not compile: " + info);
    glDeleteShader(s);
    return 0;
  }
  // A stage that compiles with remarks is still a fault to fix: the ES compiler of a
  // phone may reject what the desktop one only warns about.
  GLint logLength = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &logLength);
  // The length counts the terminating null, so 1 still means an empty log.
  if (logLength > 1) {
    char info[2048] = {};
    glGetShaderInfoLog(s, sizeof(info) - 1, nullptr, info);
    Log::Warning(std::string("GL: shader ") + std::string(debugName) +
                 (stage == GL_VERTEX_SHADER ? ".vert" : ".frag") + " compiles with warnings: " + info);
  }
  return s;
}

// Desktop GL has the call from 4.1 on or with the ES 2 compatibility extension; every ES
// context has it.
bool CanReleaseCompiler() {
  // epoxy gives the version as ten times the major plus the minor: 41 is 4.1.
  return !epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
}

}  // namespace

bool ShaderProgram::compiledSinceRelease_ = false;
int ShaderProgram::framesSinceBuild_ = 0;

void ShaderProgram::ReleaseCompilerWhenIdle() {
  // The count moves only while a release is due. Build sets it to 0, so the 120th call after the
  // last build releases.
  if (!compiledSinceRelease_ || ++framesSinceBuild_ < QUIET_FRAMES) return;
  // Cleared before the check below, so a context without the call is not asked again until another
  // build.
  compiledSinceRelease_ = false;
  if (!CanReleaseCompiler()) return;
  glReleaseShaderCompiler();
  FreedMemory::NoteRelease();
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  // An empty file sets only the stream's fail bit: the result is still true, with empty text.
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool ShaderProgram::Build(const std::string& prelude, std::string_view defines, std::string_view vertexSource,
                          std::string_view fragmentSource, std::string_view debugName) {
  std::string head = prelude + std::string(defines);
  // Without the newline, a last #define would run into the first line of the source.
  if (!head.empty() && head.back() != '\n') head += '\n';
  compiledSinceRelease_ = true;
  framesSinceBuild_ = 0;
  GLuint vs = CompileStage(GL_VERTEX_SHADER, head + std::string(vertexSource), debugName);
  GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, head + std::string(fragmentSource), debugName) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked here; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetProgramInfoLog(p, sizeof(info) - 1, nullptr, info);
    Log::Error(std::string("GL: shader ") + std::string(debugName) + " does not link: " + info);
    glDeleteProgram(p);
    return false;
  }
  // Reached only after a good link, so a failed rebuild leaves the earlier program and its
  // locations in use.
  if (program_) glDeleteProgram(program_);
  program_ = p;
  locations_.clear();
  return true;
}

bool ShaderProgram::Load(const std::string& prelude, std::string_view defines, const std::string& shaderDir,
                         const std::string& name) {
  std::string vs, fs;
  std::string base = shaderDir + "/" + name;
  if (!ReadFile(base + ".vert", vs) || !ReadFile(base + ".frag", fs)) {
    Log::Error("GL: shader source missing: " + base + ".vert/.frag");
    return false;
  }
  return Build(prelude, defines, vs, fs, name);
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  int loc = glGetUniformLocation(program_, uniform);
  // A name the program lacks is stored as -1 too, which glUniform calls silently ignore.
  locations_.emplace(uniform, loc);
  return loc;
}

void ShaderProgram::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void ShaderProgram::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void ShaderProgram::Set(const char* u, const Vec2& v) { glUniform2f(Location(u), v.x, v.y); }
void ShaderProgram::Set(const char* u, const Vec3& v) { glUniform3f(Location(u), v.x, v.y, v.z); }
void ShaderProgram::Set(const char* u, const Vec4& v) { glUniform4f(Location(u), v.x, v.y, v.z, v.w); }
void ShaderProgram::Set(const char* u, const Mat4& m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, &m[0][0]); }

}  // namespace engine
