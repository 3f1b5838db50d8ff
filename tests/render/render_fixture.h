#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_generator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_window.h"
#include "support/test_engine.h"

namespace engine::testing {

// A test engine with an offscreen GL window and a Renderer. Skips the test when this
// machine cannot give a GL context at all.
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 320;
  static constexpr int HEIGHT = 180;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions opts;
    opts.width = WIDTH;
    opts.height = HEIGHT;
    opts.hidden = true;
    opts.vsync = false;
    window = std::make_unique<SdlWindow>();
    if (!window->Open(opts)) GTEST_SKIP() << "no GL context can be created here (SDL offscreen/EGL)";
    renderer = window->InstallRenderer(eng.engine());
    ASSERT_TRUE(renderer->HasGl()) << "shaders failed to build";
  }
  void TearDown() override {
    eng->Shutdown();
    window.reset();
  }

  GameObject* AddCamera(Vec3 position, Vec3 euler = Vec3(0)) {
    GameObject* go = eng.Create("Main Camera");
    go->SetTag(Camera::MAIN_CAMERA_TAG);
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    go->AddComponent<Camera>();
    return go;
  }
  GameObject* AddBox(Vec3 position, Vec3 size, Color color, MaterialShader shader = MaterialShader::Lit) {
    GameObject* go = eng.Create("Box");
    go->transform().SetPosition(position);
    go->AddComponent<MeshRenderer>(Mesh::Create(MeshGenerator::Box(size)), Material::Create("box", shader, color));
    return go;
  }
  // Ticks one frame and reads the back buffer before it is presented.
  Image RenderFrame() {
    eng.Step();
    Image img = Screenshot::ReadBackBuffer(WIDTH, HEIGHT);
    window->Present();
    return img;
  }
  // Where pictures of failing (and passing) renders go for a look.
  static std::string OutputPath(const std::string& name) {
    return ::testing::TempDir() + "/" + name;
  }

  TestEngine eng;
  std::unique_ptr<SdlWindow> window;
  Renderer* renderer = nullptr;
};

}  // namespace engine::testing
