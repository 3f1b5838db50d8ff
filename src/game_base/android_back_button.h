#pragma once
#include <functional>
#include <memory>
#include <stack>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace tarmac {

// The device's back key (Escape on desktop) runs whatever the screen on top asked for.
// Screens push one-shot actions; one release of the key pops the top action and runs it.
// An action that must stay available pushes its successor itself (pause pushes resume).
// The stack is emptied whenever a single-mode scene load replaces the old scenes, so no
// action of a vanished screen can run.
//
// The back-button object is the one persistent object made by code: the first
// registration creates it (named "AndroidBackButton", with DontDestroyOnLoad).
class AndroidBackButton : public engine::Component {
 public:
  using BackAction = std::function<void()>;

  static constexpr const char* OBJECT_NAME = "AndroidBackButton";

  // The back-button component; made by CreateInstance() when missing or destroyed.
  static AndroidBackButton* instance();
  static AndroidBackButton* CreateInstance();
  // Pushes `action` on top of the stack (creating the back-button object on first use).
  static void RegisterAndroidBackButtonAction(BackAction action);
  // Pops the top action and runs it; an empty stack or an empty action does nothing.
  static void OnBackButtonPressed();

  // Resets the static state; the object stays. Nothing in the game calls it.
  void Destroy();
  // Same as a back-key press, for trying the stack by hand.
  void Test_DoNextAction();

  // State for tests and the debug overlay.
  static bool instanciated() { return instanciated_; }
  static std::size_t PendingActions();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

  static bool instanciated_;
  static engine::Ref<AndroidBackButton> instance_;
  static std::unique_ptr<std::stack<BackAction>> actionsStack_;

};

}  // namespace tarmac
