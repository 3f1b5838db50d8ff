/*
 * Carries out changes to an object's layer, active flag, components and parent. All of these
 * except the layer change are passed on to the engine's World, reached through engine_.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer >= 0 && layer < 32) layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : transform_.children()) c->gameObject()->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_->world().RefreshActive(this);
}

Scene GameObject::scene() const { return Scene(&engine_->world(), sceneHandle_); }

// The owner pointer is set and the list holds the component before World hears of it, so
// OnAttached already sees it in place.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  engine_->world().OnAttached(raw);
  return raw;
}

void GameObject::OnParentChanged() { engine_->world().OnParentChanged(this); }

}  // namespace engine
