/*
 * Ties the UI toolkit to the engine's frame and holds what its widgets share. Frame begin lays out
 * the roots and routes touches; late frame lays out again, and drawing uses that result, through
 * the renderer's overlay event or BuildDrawList. The language table, atlas and font are made on
 * first request, the last two possibly from work that Prewarm started. Roots and toggles are held
 * as raw pointers, so each must unregister before it is destroyed.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/worker_pool.h"
#include "platform/input/input.h"
#include "platform/render/font.h"
#include "platform/render/renderer.h"
#include "platform/ui/atlas_builder.h"
#include "platform/ui/ui_draw_context.h"
#include "platform/ui/ui_event_handler.h"
#include "platform/ui/ui_root.h"

namespace engine {

UISystem::UISystem(Engine& engine) : engine_(engine), camera_(*this) {
  localization_.languageChanged.Add([this](const std::string&) { BroadcastLocalize(); }, this);
}

UISystem::~UISystem() = default;

UISystem* UISystem::Find(Engine& engine) { return engine.GetSystem<UISystem>(); }

UISystem& UISystem::Of(Engine& engine) {
  if (UISystem* ui = Find(engine)) return *ui;
  return *engine.AddSystem(std::make_unique<UISystem>(engine));
}

Vec2 UISystem::screenSize() const {
  if (screenOverride_) return *screenOverride_;
  if (Renderer* r = engine_.GetSystem<Renderer>()) return Vec2(r->ScreenSize());
  if (Input* in = engine_.GetSystem<Input>()) return Vec2(in->screenWidth(), in->screenHeight());
  return Vec2(DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

Vec2 UISystem::InputToScreenScale() const {
  Input* in = engine_.GetSystem<Input>();
  if (!in || in->screenWidth() <= 0 || in->screenHeight() <= 0) return Vec2(1);
  // A back buffer 2560 pixels wide behind a window 1280 wide gives 2.
  return screenSize() / Vec2(in->screenWidth(), in->screenHeight());
}

void UISystem::HookRenderer() {
  Renderer* r = engine_.GetSystem<Renderer>();
  // This runs every late frame, so a renderer added after the UI is still found; the remembered
  // pointer keeps the handler from being added twice.
  if (!r || r == hookedRenderer_) return;
  hookedRenderer_ = r;
  // The handler holds a weak reference because a shared one would keep the flag alive and the
  // check could not fail.
  std::weak_ptr<bool> alive = alive_;
  r->overlay.Add(
      [this, alive](SpriteBatch& batch) {
        if (alive.lock()) Draw(batch);
      },
      this);
}

void UISystem::OnFrameBegin() {
  Input* in = engine_.GetSystem<Input>();
  if (!in) return;
  // Hit tests need this frame's arrangement; skip the work when nothing points at it.
  if (in->touchCount() == 0 && camera_.touches().empty() && in->mousePosition() == Vec2(0)) return;
  Layout();
  camera_.ProcessInput(*in);
}

void UISystem::OnLateFrame() {
  HookRenderer();
  Layout();
  ReportChange();
}

// For a run that draws only changed frames. A frame already known to change is drawn
// anyway, so the UI's own comparison is skipped (and starts afresh next time).
void UISystem::ReportChange() {
  ScreenActivity& activity = engine_.activity();
  if (!engine_.skipsUnchangedFrames() || activity.changed()) {
    changeWatch_.Forget();
    return;
  }
  if (changeWatch_.Changed(*this)) activity.Changed();
}

void UISystem::Layout() { layout_.Run(roots_, screenSize()); }

Localization& UISystem::localization() {
  if (!localizationLoaded_) {
    // Set before the load, so a missing file is warned about once and not looked for again.
    localizationLoaded_ = true;
    const std::string path = engine_.AssetPath(Localization::DEFAULT_PATH);
    if (std::filesystem::exists(path)) localization_.LoadFromFile(path);
    else Log::Warning("Localization: " + path + " not found; texts show their keys");
  }
  return localization_;
}

void UISystem::BroadcastLocalize() {
  // Targets are gathered before the first call, because OnLocalize may change the tree; a Ref that
  // has become null by its turn is skipped.
  std::vector<Ref<Component>> targets;
  std::vector<Transform*> stack;
  for (UIRoot* r : roots_) stack.push_back(&r->transform());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) continue;
    for (auto& c : go->components())
      if (c->isActiveAndEnabled() && dynamic_cast<UILocalizable*>(c.get())) targets.emplace_back(c.get());
    // Pushed in reverse, so the first child is popped first and siblings keep their order.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  for (auto& ref : targets)
    if (Component* c = ref.Get()) dynamic_cast<UILocalizable*>(c)->OnLocalize();
}

void UISystem::Prewarm() {
  if (!atlas_ && !atlasPending_.valid()) {
    // A packaged_task cannot be copied; the shared_ptr lets the lambda be copied and keeps the
    // task alive until the worker has run it.
    auto job = std::make_shared<std::packaged_task<std::shared_ptr<UIAtlas>()>>([] { return AtlasBuilder::BuildDefault(); });
    atlasPending_ = job->get_future().share();
    engine_.workers().Submit([job] { (*job)(); });
  }
  // With a renderer present font() shares its font, so only a run without one loads a font here.
  if (!font_ && !fontTried_ && !fontPending_.valid() && !engine_.GetSystem<Renderer>()) {
    auto job = std::make_shared<std::packaged_task<std::shared_ptr<Font>()>>([] { return Font::Load(); });
    fontPending_ = job->get_future().share();
    engine_.workers().Submit([job] { (*job)(); });
  }
}

const UIAtlas* UISystem::atlas() {
  // An atlas already set wins over a pending one. If the worker is still painting, get() blocks
  // until it is done.
  if (!atlas_) atlas_ = atlasPending_.valid() ? atlasPending_.get() : AtlasBuilder::BuildDefault();
  return atlas_.get();
}

Font* UISystem::font() {
  if (!font_ && !fontTried_) {
    // Remembered even when the load yields null, so a missing font is not tried again on every
    // call.
    fontTried_ = true;
    Renderer* r = engine_.GetSystem<Renderer>();
    if (fontPending_.valid()) font_ = fontPending_.get();
    else font_ = r ? r->DefaultFont() : Font::Load();
  }
  return font_.get();
}

void UISystem::SetFont(std::shared_ptr<Font> font) {
  font_ = std::move(font);
  // Makes a null font final too: font() then returns null and loads nothing.
  fontTried_ = true;
}

void UISystem::RegisterRoot(UIRoot* root) {
  if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) roots_.push_back(root);
}

void UISystem::UnregisterRoot(UIRoot* root) { std::erase(roots_, root); }

void UISystem::RegisterToggle(UIToggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void UISystem::UnregisterToggle(UIToggle* t) { std::erase(toggles_, t); }

void UISystem::Draw(SpriteBatch& batch) {
  const float h = batch.ScreenSize().y;
  UIDrawContext ctx(batch, *this, h);
  layout_.Draw(ctx, h);
}

void UISystem::BuildDrawList(SpriteBatch& batch) {
  batch.Begin(screenSize());
  Draw(batch);
  batch.End();
}

void UISystem::ReportMissingSprite(std::string_view name) {
  // insert tells whether the name is new, so each missing name is logged once however often it is
  // looked up.
  if (missingSprites_.insert(std::string(name)).second)
    Log::Warning("UI: the atlas has no sprite named '" + std::string(name) + "'");
}

}  // namespace engine
