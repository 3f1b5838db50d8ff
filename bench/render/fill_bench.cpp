// What a layer of pixels costs the software rasteriser: each case draws the same
// full-screen layers at 1280x720 with one GL state or shader changed, so the cases
// can be compared with each other (clears, depth test passing and failing, varyings,
// texture filtering, blending).
//
//   LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen ./bench/render/bench_fill [frames per round] [rounds]
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <string>
#include <vector>

#include "bench_stats.h"
#include "platform/core/log.h"
#include "platform/render/sdl_window.h"
#include "platform/render/shader_program.h"

using namespace engine;

namespace {

using tarmac::ThreadCpuMs;

// Runs a table of cases, each with its own shader variant, optional texture, vertex data and GL
// state, and times a run of identical frames for each. The cost of a case is the CPU time of the
// whole process minus that of the main thread, which leaves the work of the other threads. The
// lowest figures over the rounds collect in best and bestWall and are printed at the end. GL state
// outlives a case, so each case must set or undo whatever another one may change.
const char* VERTEX = R"(
layout(location = 0) in vec3 aPosition;
out vec4 vColor;
#if VARYINGS > 1
out vec4 vExtra;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
  gl_Position = vec4(aPosition.xy, aPosition.z, 1.0);
  vColor = vec4(aPosition.xy * 0.5 + 0.5, 0.5, 1.0);
#if VARYINGS > 1
  vExtra = vec4(0.2);
#endif
#ifdef TEXTURED
  vUv = aPosition.xy * 8.0;
#endif
}
)";

const char* FRAGMENT = R"(
in vec4 vColor;
#if VARYINGS > 1
in vec4 vExtra;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
  vec4 c = vColor;
#if VARYINGS > 1
  c += vExtra;
#endif
#if defined(TEXTURED) && SAMPLE == 0
  c *= texture(uTex, vUv);
#elif defined(TEXTURED) && SAMPLE == 1
  c *= textureLod(uTex, vUv, 0.0);
#elif defined(TEXTURED) && SAMPLE == 2
  c *= texelFetch(uTex, ivec2(vUv * vec2(64.0, 128.0)) & ivec2(63, 127), 0);
#endif
  fragColor = c;
}
)";

// The table fills these fields by position, so a new field belongs at the end with a default;
// anywhere else it would shift the values of the existing rows.
struct Case {
  const char* name;
  // With 0 only the tiny triangle is drawn, which leaves the cost of the clears.
  int layers;          // full-screen quads drawn
  bool clearColor;
  bool depthTest;
  bool backToFront;    // with the depth test: later layers nearer (all pass) or farther (all fail)
  // The shaders only test for more than 1, so 2 adds one vec4 and a higher number would add
  // nothing further.
  int varyings;
  int texture;         // 0 none, 1 nearest, 2 nearest mip nearest, 3 linear, 4 linear mip linear
  bool blend;
  int sample = 0;      // 0 texture(), 1 textureLod(0), 2 texelFetch
  bool clamp = false;
  int grid = 1;        // each layer cut into grid x grid quads
};

// Adds up the time of all threads, so over an interval it can grow by more than the wall clock
// does.
double ProcessCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
}

// The mode indexes the two filter tables below and must be 1 to 4; the caller skips the call for
// 0. The texture is left bound for the draw, and the caller has to delete it.
GLuint MakeTexture(int mode, bool clamp) {
  std::vector<unsigned char> px(64 * 128 * 4);
  // A checkerboard of 8 x 8 texel squares, alpha included: texel (8, 0) gives 1 + 0, odd, so 255,
  // while (8, 8) gives 1 + 1, even, so 90.
  for (int i = 0; i < 64 * 128; ++i)
    for (int k = 0; k < 4; ++k) px[i * 4 + k] = static_cast<unsigned char>(((i % 64) / 8 + (i / 64) / 8) % 2 ? 255 : 90);
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // Mipmaps only apply when a texture is minified, so the magnification table repeats plain
  // nearest and linear for the mip modes.
  const GLint minF[] = {0, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
  const GLint magF[] = {0, GL_NEAREST, GL_NEAREST, GL_LINEAR, GL_LINEAR};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF[mode]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magF[mode]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  Log::SetConsoleQuiet(true);
  SdlWindow window;
  WindowOptions opts;
  // With vsync on, Present could wait for the display and the wall times would show its refresh
  // rate.
  opts.vsync = false;
  if (!window.Open(opts)) return 1;
  GlContext& gl = *window.Context();
  GLint depthBits = 0, stencilBits = 0;
  // The default framebuffer is queried with GL_DEPTH and GL_STENCIL; the attachment names used for
  // framebuffer objects are not valid for it.
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
  std::printf("command: LP_NUM_THREADS=%s bench_fill %d\nGL: %s; default framebuffer depth %d bits, stencil %d bits\n",
              std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "(unset)", frames,
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), depthBits, stencilBits);

  // A grid of 32 makes 32 x 32 x 2 = 2 048 triangles per layer and one of 64 makes 8 192, over the
  // same pixels, so these rows show the cost of triangles apart from that of shading.
  const Case cases[] = {
      {"clear colour+depth, one tiny triangle", 0, true, true, false, 1, 0, false},
      {"clear depth only, one tiny triangle", 0, false, true, false, 1, 0, false},
      {"1 layer, no depth test", 1, false, false, false, 1, 0, false},
      {"1 layer, depth test", 1, false, true, false, 1, 0, false},
      {"4 layers, no depth test", 4, false, false, false, 1, 0, false},
      {"4 layers, depth test, each nearer (all shade)", 4, false, true, true, 1, 0, false},
      {"4 layers, depth test, each farther (3 rejected)", 4, false, true, false, 1, 0, false},
      {"4 layers of 2 048 triangles each, all shade", 4, false, true, true, 1, 0, false, 0, false, 32},
      {"4 layers of 8 192 triangles each, all shade", 4, false, true, true, 1, 0, false, 0, false, 64},
      {"4 layers of 8 192 triangles each, 3 rejected", 4, false, true, false, 1, 0, false, 0, false, 64},
      {"4 layers, depth test, 2 varyings", 4, false, true, true, 2, 0, false},
      {"4 layers, blended", 4, false, false, false, 1, 0, true},
      {"4 layers, texture nearest", 4, false, true, true, 1, 1, false},
      {"4 layers, texture nearest mip nearest", 4, false, true, true, 1, 2, false},
      {"4 layers, texture linear", 4, false, true, true, 1, 3, false},
      {"4 layers, texture trilinear", 4, false, true, true, 1, 4, false},
      {"4 layers, texture nearest, clamped", 4, false, true, true, 1, 1, false, 0, true},
      {"4 layers, textureLod 0 nearest", 4, false, true, true, 1, 1, false, 1},
      {"4 layers, texelFetch", 4, false, true, true, 1, 1, false, 2},
  };

  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  // The vertex array remembers this buffer and its 12-byte stride of three floats, so each case
  // only has to refill the buffer.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);

  // The machine may be shared: every case runs in several rounds, interleaved with the
  // others, and the least rasteriser CPU of its rounds is printed.
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const size_t count = sizeof(cases) / sizeof(cases[0]);
  std::vector<double> best(count, 1e30), bestWall(count, 1e30);
  for (int round = 0; round < rounds; ++round)
    for (size_t k = 0; k < count; ++k) {
      const Case& c = cases[k];
      std::string defines = "#define VARYINGS " + std::to_string(c.varyings) + "\n#define SAMPLE " +
                            std::to_string(c.sample) + "\n";
      if (c.texture) defines += "#define TEXTURED 1\n";
      ShaderProgram prog;
      if (!prog.Build(gl.ShaderPrelude(), defines, VERTEX, FRAGMENT, "fill")) return 1;
      GLuint tex = c.texture ? MakeTexture(c.texture, c.clamp) : 0;
      // Layer i at depth z_i: full-screen quads as two triangles each, plus one tiny triangle.
      std::vector<float> v;
      for (int i = 0; i < c.layers; ++i) {
        // Four layers get z 0.9, 0.7, 0.5, 0.3 from back to front, so each passes GL_LESS; the
        // other way they get 0.1, 0.3, 0.5, 0.7 and only the first passes. All layers go out in
        // one draw, where the order in the buffer decides.
        float z = c.backToFront ? 0.9f - 0.2f * i : 0.1f + 0.2f * i;
        const float step = 2.0f / c.grid;
        for (int gy = 0; gy < c.grid; ++gy)
          for (int gx = 0; gx < c.grid; ++gx) {
            const float x0 = -1 + gx * step, y0 = -1 + gy * step, x1 = x0 + step, y1 = y0 + step;
            // Six vertices of three floats, hence the 18 below; the two triangles share a
            // diagonal.
            const float q[] = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y0, z, x1, y1, z, x0, y1, z};
            v.insert(v.end(), q, q + 18);
          }
      }
      const float tiny[] = {0, 0, 0.5f, 0.01f, 0, 0.5f, 0, 0.01f, 0.5f};
      v.insert(v.end(), tiny, tiny + 9);
      glBufferData(GL_ARRAY_BUFFER, v.size() * sizeof(float), v.data(), GL_STATIC_DRAW);
      prog.Use();
      if (tex) prog.Set("uTex", 0);
      // Set either way, because the previous case's choice is still in force.
      c.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      if (c.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      }
      auto frame = [&] {
        glClearColor(0.3f, 0.4f, 0.5f, 1);
        // Depth is cleared in every case: otherwise the depths of the last frame would make
        // GL_LESS reject the same layers in the next.
        glClear((c.clearColor ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size() / 3));
        window.Present();
      };
      // These untimed frames take the first-use costs, and the glFinish after them keeps their
      // work out of the measurement.
      for (int i = 0; i < 5; ++i) frame();
      glFinish();
      const double main0 = ThreadCpuMs(), all0 = ProcessCpuMs();
      auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < frames; ++i) frame();
      // Waits for the queued drawing, so that its time falls inside the interval being read.
      glFinish();
      const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      const double mainMs = (ThreadCpuMs() - main0) / frames;
      // If the process used 12 ms a frame and the main thread 2 ms, the rasteriser gets 10 ms.
      // This minimum and the wall minimum are kept separately and may come from different rounds.
      best[k] = std::min(best[k], (ProcessCpuMs() - all0) / frames - mainMs);
      bestWall[k] = std::min(bestWall[k], wall / frames);
      glDisable(GL_BLEND);
      if (tex) glDeleteTextures(1, &tex);
    }
  for (size_t k = 0; k < count; ++k)
    std::printf("%-50s rasteriser CPU %6.2f ms/frame (wall %5.2f ms)\n", cases[k].name, best[k], bestWall[k]);
  return 0;
}
