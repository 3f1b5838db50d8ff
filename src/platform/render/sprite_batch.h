#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/shader_program.h"
#include "platform/render/texture.h"

namespace engine {

// Pixel rectangle with the origin at the top-left corner of the screen, y down.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < xMax() && p.y < yMax(); }
  // Whether the two share any area (touching edges share none).
  bool Overlaps(const Rect& o) const { return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax(); }
  // The overlap of two rectangles (zero-sized when they do not meet).
  static Rect Intersect(const Rect& a, const Rect& b);
  bool operator==(const Rect&) const = default;
};

// One quad as queued: corners clockwise from the top-left, in pixels.
struct SpriteQuad {
  Vec2 corners[4];
  Vec2 uvs[4];
  Color color{1};
  const Texture* texture = nullptr;  // null draws white
  std::optional<Rect> clip;          // scissor rectangle, pixels
  int order = 0;
  int sequence = 0;                  // queue position: keeps equal orders in call order
  // The box of the corners (the clip left aside: the scissor rounds it to pixels).
  Rect Bounds() const;
};

// The UI's 2D drawing: textured, coloured quads with a clip rectangle and a draw
// order. Quads are collected between Begin and End on the CPU (so the UI can be
// tested without GL); End sorts them by order and, when GL is set up, draws them with
// as few calls as texture and clip changes allow.
class SpriteCoverage;

class SpriteBatch {
 public:
  SpriteBatch();
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // GL side; without it End only sorts and counts.
  bool InitGl(const std::string& shaderPrelude, const std::string& shaderDir);

  void Begin(Vec2 screenSize);
  // `uv` is the part of the texture to show, 0..1 with v = 0 at the top of the image.
  void DrawQuad2D(const Rect& rect, const Color& color, const Texture* texture = nullptr,
                  const Rect& uv = {0, 0, 1, 1}, int order = 0);
  // A quad of any shape (rotated dials, the steering wheel).
  void DrawQuad2D(const Vec2 corners[4], const Vec2 uvs[4], const Color& color, const Texture* texture = nullptr,
                  int order = 0);
  // Quads queued from now on are clipped to `clip` (intersected with the current one).
  void PushClipRect(const Rect& clip);
  void PopClipRect();
  void End();

  Vec2 ScreenSize() const { return screenSize_; }
  // The quads of the last frame in drawing order (after End) or queue order (before).
  const std::vector<SpriteQuad>& Quads() const { return quads_; }
  int DrawCallsLastFrame() const { return drawCalls_; }
  // On (the default), End sends GL only what can change the picture (CollectDrawn);
  // off, every quad whole, as queued.
  bool coverageCulling = true;
  // A quad is cut into bands trimmed each to what shows (SpriteCoverage::Split) where a
  // cut leaves out at least this many pixels: below that, the rasteriser's setup of one
  // more quad costs more than the pixels it saves.
  float splitMinSaving = 256;
  // Rows of the screen (bottom, top) that an opaque quad queued since Begin covers
  // from side to side: what is drawn under them before End never shows.
  glm::ivec2 HiddenRows();
  // The area of the quads last sent to GL, in pixels: only the parts that show
  // (SpriteCoverage), and none hidden under an opaque quad drawn later.
  double DrawnPixelsLastFrame() const { return drawnPixels_; }

 private:
  void Flush();
  // The quads as GL gets them (`drawn_`) and their area.
  void CollectDrawn();
  // Each quad trimmed to what shows (SpriteCoverage), those wholly hidden under a later
  // opaque one left out.
  void CullHidden();
  // Quads moved into an earlier run of their texture and clip where no quad between
  // shares a pixel with them.
  void JoinRuns();
  // Appends a piece of a quad to what is drawn, untextured when that shows the same.
  void Keep(SpriteQuad& q, std::vector<size_t>& covering);

  Vec2 screenSize_{1, 1};
  std::vector<SpriteQuad> quads_;
  std::vector<Rect> clipStack_;
  int drawCalls_ = 0;
  int sequence_ = 0;
  double drawnPixels_ = 0;
  std::unique_ptr<SpriteCoverage> coverage_;
  std::vector<SpriteQuad> drawn_, joined_;
  ShaderProgram shader_, untextured_;
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  unsigned generation_ = 0;
  size_t eboQuads_ = 0;
};

}  // namespace engine
