#include "game_base/android_back_button.h"

#include "game_base/dont_destroy_on_load.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace tarmac {

bool AndroidBackButton::instanciated_ = false;
engine::Ref<AndroidBackButton> AndroidBackButton::instance_;
std::unique_ptr<std::stack<AndroidBackButton::BackAction>> AndroidBackButton::actionsStack_;

AndroidBackButton* AndroidBackButton::instance() {
  if (!instance_) instance_ = CreateInstance();
  return instance_.Get();
}

AndroidBackButton* AndroidBackButton::CreateInstance() {
  engine::Engine* eng = engine::Engine::CurrentOrNull();
  if (!eng) return nullptr;
  engine::GameObject* go = eng->CreateGameObject(OBJECT_NAME);
  go->AddComponent<DontDestroyOnLoad>();
  actionsStack_ = std::make_unique<std::stack<BackAction>>();
  instanciated_ = true;
  return go->AddComponent<AndroidBackButton>();
}

void AndroidBackButton::RegisterAndroidBackButtonAction(BackAction action) {
  if (!instance() || !actionsStack_) return;
  actionsStack_->push(std::move(action));
}

void AndroidBackButton::OnBackButtonPressed() {
  if (!actionsStack_ || actionsStack_->empty()) return;
  // Off the stack before it runs, so whatever it pushes lands on top.
  BackAction action = std::move(actionsStack_->top());
  actionsStack_->pop();
  if (action) action();
}

std::size_t AndroidBackButton::PendingActions() { return actionsStack_ ? actionsStack_->size() : 0; }

void AndroidBackButton::Destroy() {
  instance_.Reset();
  if (actionsStack_) {
    while (!actionsStack_->empty()) actionsStack_->pop();
  }
  actionsStack_.reset();
  instanciated_ = false;
}

void AndroidBackButton::Test_DoNextAction() { OnBackButtonPressed(); }

void AndroidBackButton::Awake() {
  engine().scenes().sceneLoaded.Add(
      [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); }, this);
}

void AndroidBackButton::Update() {
  // On release, as the phone's back key does; holding it down does nothing.
  if (instanciated_ && engine::Input::Of(engine()).GetKeyUp(engine::KeyCode::Escape)) OnBackButtonPressed();
}

void AndroidBackButton::OnSceneLoaded(engine::Scene /*scene*/, engine::LoadSceneMode mode) {
  // The new scene's screens push their actions in Start, which comes after this report.
  if (mode != engine::LoadSceneMode::Single || !instanciated_ || !actionsStack_) return;
  while (!actionsStack_->empty()) actionsStack_->pop();
}

void AndroidBackButton::OnDestroy() {
  engine().scenes().sceneLoaded.RemoveOwner(this);
  // Once the object is gone (the engine is quitting) its stack can never be popped
  // again; a later registration starts over with a new object and an empty stack.
  if (instance_.Get() == this || !instance_) {
    instance_.Reset();
    actionsStack_.reset();
    instanciated_ = false;
  }
}

}  // namespace tarmac
