#pragma once
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_change_watch.h"
#include "platform/ui/ui_layout.h"

namespace engine {

class Engine;
class Font;
class GameObject;
class SpriteBatch;
class UIRoot;
class UIToggle;

// The UI toolkit of one engine: its roots, the frame's layout, the UI camera that routes
// fingers, the localisation table, the generated atlas and the font. Pure logic: it
// needs no window or GL; drawing only queues quads into a SpriteBatch, which the
// renderer owns and flushes after the 3D pass.
//
// Frame: OnFrameBegin (after Input) lays out and routes the frame's touches; OnLateFrame
// (after every LateUpdate, so HUD read-outs are in) lays out again for drawing. When the
// engine has a Renderer the UI signs in to its `overlay` event and draws into its sprite
// batch after the 3D pass, in the renderer's back-buffer pixels (touches from Input's
// window pixels are scaled to match); it also shares the renderer's font. Without one,
// Draw(batch) / BuildDrawList(batch) fill any batch the caller gives.
//
// Main installs it with Install(); components that need it and find none install it
// themselves (Of), which is fine outside the engine's system loop.
class UISystem : public EngineSystem {
 public:
  static constexpr int ORDER = -900;  // right after Input
  static constexpr int DEFAULT_WIDTH = 1280;
  static constexpr int DEFAULT_HEIGHT = 720;

  explicit UISystem(Engine& engine);
  ~UISystem() override;

  static UISystem& Install(Engine& engine) { return Of(engine); }
  static UISystem& Of(Engine& engine);
  static UISystem* Find(Engine& engine);

  int order() const override { return ORDER; }
  void OnFrameBegin() override;
  void OnLateFrame() override;

  Engine& engine() const { return engine_; }
  UICamera& camera() { return camera_; }

  // The table from assets/localization.csv, read on first use.
  Localization& localization();
  // Switches the interface language by name; every label under the roots follows.
  bool SetLanguage(const std::string& name) { return localization().SetLanguage(name); }
  // Sends OnLocalize to every active UILocalizable under the roots.
  void BroadcastLocalize();

  // Starts painting the atlas and baking the font on a worker thread, so that the first
  // drawn frame finds them ready (about 25 ms of work). Call it once a display exists.
  void Prewarm();
  // Generated on first use (AtlasBuilder::BuildDefault); tests may put their own.
  const UIAtlas* atlas();
  void SetAtlas(std::shared_ptr<UIAtlas> atlas) { atlas_ = std::move(atlas); }
  // DejaVu Sans, loaded on first use; null when the font file is missing.
  Font* font();
  void SetFont(std::shared_ptr<Font> font);

  // Screen size in pixels: the size set here, else the renderer's back buffer, else
  // Input's window size, else 1280x720.
  void SetScreenSize(Vec2 pixels) { screenOverride_ = pixels; }
  Vec2 screenSize() const;
  // Input positions times this are screen pixels (1 unless the back buffer is high-DPI).
  Vec2 InputToScreenScale() const;

  std::vector<UIRoot*> roots() const { return roots_; }
  void RegisterRoot(UIRoot* root);
  void UnregisterRoot(UIRoot* root);
  const std::vector<UIToggle*>& toggles() const { return toggles_; }
  void RegisterToggle(UIToggle* t);
  void UnregisterToggle(UIToggle* t);

  void Layout();
  const UILayout& layout() const { return layout_; }
  GameObject* HitTest(Vec2 screenPoint) const { return layout_.HitTest(screenPoint); }
  // Queues the UI's quads as of the last layout; the caller did batch.Begin.
  void Draw(SpriteBatch& batch);
  // Begin, Draw and End on `batch`: the whole draw list of one frame.
  void BuildDrawList(SpriteBatch& batch);

  void ReportMissingSprite(std::string_view name);

 private:
  void HookRenderer();
  void ReportChange();

  Engine& engine_;
  UICamera camera_;
  UILayout layout_;
  Localization localization_;
  bool localizationLoaded_ = false;
  std::shared_ptr<UIAtlas> atlas_;
  std::shared_future<std::shared_ptr<UIAtlas>> atlasPending_;
  std::shared_ptr<Font> font_;
  std::shared_future<std::shared_ptr<Font>> fontPending_;
  bool fontTried_ = false;
  std::optional<Vec2> screenOverride_;
  std::vector<UIRoot*> roots_;
  std::vector<UIToggle*> toggles_;
  std::unordered_set<std::string> missingSprites_;
  UIChangeWatch changeWatch_;
  const void* hookedRenderer_ = nullptr;
  // The renderer may outlive us (systems go in reverse order): its overlay handler
  // checks this before drawing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
