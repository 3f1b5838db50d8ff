/*
 * Converts between places on a hue palette and colours, and keeps the selected colour, its place
 * and the marker in step. A finger's position becomes a (u, v) that Sample turns into a colour; a
 * colour set from code goes the other way through FindPosition. Both Select calls update value,
 * place and marker before running the callbacks, so a callback sees the finished state.
 */
#include "platform/ui/ui_color_picker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/ui_collider.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {

Vec3 HueColor(float h) {
  h = h - std::floor(h);
  // Each channel is a clamped ramp over six hue steps: h = 1/3 gives h * 6 = 2, so r = 0, g = 2
  // and b = 0, which clamps to pure green.
  const float r = std::abs(h * 6 - 3) - 1, g = 2 - std::abs(h * 6 - 2), b = 2 - std::abs(h * 6 - 4);
  return glm::clamp(Vec3(r, g, b), Vec3(0), Vec3(1));
}

Vec3 ToHsv(Vec3 c) {
  const float mx = std::max({c.x, c.y, c.z}), mn = std::min({c.x, c.y, c.z}), d = mx - mn;
  float h = 0;
  if (d > 1e-6f) {
    // Adding 6 keeps the hue from going negative when blue exceeds green: (1, 0, 0.5) gives 5.5,
    // not -0.5.
    if (mx == c.x) h = std::fmod((c.y - c.z) / d + 6.0f, 6.0f);
    else if (mx == c.y) h = (c.z - c.x) / d + 2;
    else h = (c.x - c.y) / d + 4;
    h /= 6;
  }
  return {h, mx > 0 ? d / mx : 0, mx};
}

}  // namespace

Color UIColorPicker::Sample(Vec2 uv) {
  // Stays below 1 because HueColor wraps; a u of 1.2 stops at the right end instead of becoming
  // 0.2.
  const Vec3 hue = HueColor(std::clamp(uv.x, 0.0f, 0.9999f));
  const float v = Clamp01(uv.y);
  Vec3 c = v >= 0.5f ? glm::mix(hue, Vec3(1), (v - 0.5f) * 2) : hue * (v * 2);
  return Color(c, 1);
}

Vec2 UIColorPicker::FindPosition(const Color& c) {
  const Vec3 hsv = ToHsv(Vec3(c));
  // The colour is either a tint (upper half) or a shade (lower half); take the closer.
  const Vec2 tint(hsv.x, 1.0f - hsv.y * 0.5f), shade(hsv.x, hsv.z * 0.5f);
  // Pink (1, 0.5, 0.5) has saturation 0.5, so its tint lies at v = 0.75 and samples back exactly,
  // while its shade at v = 0.5 gives pure red; the tint wins.
  auto err = [&](Vec2 p) {
    Vec3 d = Vec3(Sample(p)) - Vec3(c);
    return glm::dot(d, d);
  };
  return err(tint) <= err(shade) ? tint : shade;
}

void UIColorPicker::Awake() {
  UICollider::Ensure(gameObject());
  PlaceMarker();
}

void UIColorPicker::SetInitialValue(const Color& c) {
  value_ = c;
  position_ = FindPosition(c);
  PlaceMarker();
}

void UIColorPicker::Select(const Color& c) {
  value_ = c;
  position_ = FindPosition(c);
  PlaceMarker();
  onChange.Execute();
}

void UIColorPicker::Select(Vec2 uv) {
  position_ = glm::clamp(uv, Vec2(0), Vec2(1));
  value_ = Sample(position_);
  PlaceMarker();
  onChange.Execute();
}

void UIColorPicker::FollowFinger() {
  auto* w = GetComponent<UIWidget>();
  UISystem* ui = UISystem::Find(engine());
  if (!w || !ui) return;
  Vec3 local = transform().InverseTransformPoint(Vec3(ui->camera().lastTouchPosition(), 0));
  Rect r = w->localRect();
  if (r.width <= 0 || r.height <= 0) return;
  // May fall outside 0..1 when the finger leaves the widget; Select clamps it to the nearest edge.
  Select(Vec2((local.x - r.x) / r.width, (local.y - r.y) / r.height));
}

void UIColorPicker::OnPress(bool isPressed) {
  if (isPressed) FollowFinger();
}

void UIColorPicker::OnDrag(Vec2) { FollowFinger(); }

void UIColorPicker::PlaceMarker() {
  UIWidget* marker = selectionWidget.Get();
  auto* w = GetComponent<UIWidget>();
  if (!marker || !w) return;
  Rect r = w->localRect();
  Vec3 p = marker->transform().localPosition();
  p.x = r.x + position_.x * r.width;
  p.y = r.y + position_.y * r.height;
  marker->transform().SetLocalPosition(p);
}

}  // namespace engine
