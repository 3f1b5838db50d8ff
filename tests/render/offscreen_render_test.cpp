/*
 * Renders small scenes into a hidden frame and judges them by reading pixels back, with thresholds
 * wide enough for rounding and shading. A typical test sets the renderer's switches, adds a camera
 * and boxes, calls RenderFrame and samples the image at fixed places or at projected world points.
 * Image rows count from the top while projected points count y from the bottom, so the two are
 * converted where they meet. The EsContextTest cases open windows of their own instead of using
 * the fixture, because they choose which kind of GL context they get.
 */
#include <stb_image.h>

#include "platform/render/render_settings.h"
#include "platform/render/shader_program.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

using OffscreenRenderTest = RenderFixture;

// A plain mean of the three channels, alpha left out. It only ranks colours against each other, so
// no weighting for the eye is needed.
float Brightness(const Color& c) { return (c.x + c.y + c.z) / 3; }

TEST_F(OffscreenRenderTest, RedBoxInTheMiddleUnderTheSky) {
  AddCamera({0, 0, -5});
  AddBox({0, 0, 0}, Vec3(1.5f), Color(0.9f, 0.1f, 0.1f, 1), MaterialShader::Unlit);
  Image img = RenderFrame();
  Screenshot::WritePng(img, OutputPath("red_box.png"));
  Color centre = img.PixelAt(WIDTH / 2, HEIGHT / 2);
  EXPECT_GT(centre.x, 0.8f);
  EXPECT_LT(centre.y, 0.2f);
  Color top = img.PixelAt(WIDTH / 2, 2);
  // The camera looks level, so the horizon is at half height. The sample is taken just above it
  // and at the left edge, clear of the box.
  Color horizon = img.PixelAt(4, HEIGHT / 2 - 2);
  EXPECT_LT(top.x, top.z) << "the sky is blue at the top";
  EXPECT_LT(Brightness(top), Brightness(horizon)) << "and pales towards the horizon";
}

// The shader compiler is let go once the frames stop building programs; a material met
// later still gets its variant built and drawn.
TEST_F(OffscreenRenderTest, AVariantFirstNeededAfterTheCompilerWentIsStillBuilt) {
  AddCamera({0, 0, -5});
  AddBox({-1, 0, 0}, Vec3(1), Color(0.9f, 0.1f, 0.1f, 1));
  // One frame more than QUIET_FRAMES: the first builds the program for the lit box, and the rest
  // pass without a new one.
  for (int i = 0; i <= ShaderProgram::QUIET_FRAMES; ++i) RenderFrame();
  AddBox({1, 0, 0}, Vec3(1), Color(0.1f, 0.9f, 0.1f, 1), MaterialShader::Unlit);
  const Image img = RenderFrame();
  const Color unlit = img.PixelAt(WIDTH / 2 + WIDTH / 8, HEIGHT / 2);
  // Its own colour, unshaded: the lit variant in its place would shade the face.
  EXPECT_NEAR(unlit.x, 0.1f, 0.02f);
  EXPECT_NEAR(unlit.y, 0.9f, 0.02f);
  const Color lit = img.PixelAt(WIDTH / 2 - WIDTH / 8, HEIGHT / 2);
  EXPECT_GT(std::abs(lit.x - 0.9f), 0.02f) << "the lit box is shaded, so the check above can tell";
}

// Full-screen sky frames are drawn without clears, the depth range swapping halves each
// frame: nothing of an earlier frame may show through or hide what is drawn now.
TEST_F(OffscreenRenderTest, FramesWithoutClearsLeaveNothingOfTheLastFrame) {
  renderer->Pass().clearFreeFrames = true;
  AddCamera({0, 0, -5});
  GameObject* box = AddBox({0, 0, 0}, Vec3(1.5f), Color(0.9f, 0.1f, 0.1f, 1), MaterialShader::Unlit);
  GameObject* near = AddBox({0, 0, -3}, Vec3(0.5f), Color(0.1f, 0.1f, 0.9f, 1), MaterialShader::Unlit);
  box->SetActive(false);
  near->SetActive(false);
  // The reference is taken with both boxes switched off, so the empty steps below can be compared
  // with a real sky pixel instead of a fixed colour.
  const Color sky = RenderFrame().PixelAt(WIDTH / 2, HEIGHT / 2);
  // The blue box's front face is 1.75 from the camera. The red one drawn in the next frame is 4.25
  // away, so depth left over from this frame would hide it.
  near->SetActive(true);
  EXPECT_GT(RenderFrame().PixelAt(WIDTH / 2, HEIGHT / 2).z, 0.8f);
  near->SetActive(false);
  // Far and near, shown and hidden, over frames of both parities.
  struct Step {
    bool shown;
    float z;
  };
  // Frames two apart use the same half of the depth range. The box at z = 40 therefore follows the
  // one at z = 0 in its own half, where stale depth would hide it, and the two empty steps in a
  // row cover both halves.
  const Step steps[] = {{true, 0}, {false, 0}, {true, 40}, {true, -2}, {false, 0}, {false, 0}, {true, 0}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    box->SetActive(steps[i].shown);
    box->transform().SetPosition({0, 0, steps[i].z});
    Image img = RenderFrame();
    Color centre = img.PixelAt(WIDTH / 2, HEIGHT / 2);
    if (steps[i].shown) {
      EXPECT_GT(centre.x, 0.8f) << "frame " << i << ": the box is drawn whatever the last frame held";
    } else {
      EXPECT_NEAR(centre.x, sky.x, 0.02f) << "frame " << i << ": only sky";
      EXPECT_NEAR(centre.z, sky.z, 0.02f) << "frame " << i << ": only sky";
    }
  }
  // A clearing camera in between (the depth then holds the full range) and back.
  renderer->Pass().clearFreeFrames = false;
  EXPECT_GT(RenderFrame().PixelAt(WIDTH / 2, HEIGHT / 2).x, 0.8f);
  renderer->Pass().clearFreeFrames = true;
  // The last step left the box shown at z = 0. Two frames are drawn so that each half of the depth
  // range is used once after the cleared frame.
  for (int i = 0; i < 2; ++i) EXPECT_GT(RenderFrame().PixelAt(WIDTH / 2, HEIGHT / 2).x, 0.8f) << i;
}

// Looking down at nothing, both ways of starting a frame give the sky's colour below the
// horizon (the cleared frame leaves its lowest rings out), never what an earlier frame drew.
TEST_F(OffscreenRenderTest, BelowTheHorizonNothingShowsTheSkysLowColourInEitherFrameStart) {
  AddCamera({0, 0, -5}, {50, 0, 0});
  // Seen from the camera the box is 4 down and 4 ahead, 45 degrees below level, so with a pitch of
  // 50 it covers the middle of the picture.
  GameObject* box = AddBox({0, -4, -1}, Vec3(3), Color(0.9f, 0.1f, 0.1f, 1), MaterialShader::Unlit);
  const RenderEnvironment env;
  const Vec3 horizon(env.skyHorizon), ground(env.skyGround);
  for (bool clearFree : {false, true}) {
    renderer->Pass().clearFreeFrames = clearFree;
    // The red box is drawn first in each mode so that there is something to be left behind when it
    // is switched off.
    box->SetActive(true);
    ASSERT_GT(RenderFrame().PixelAt(WIDTH / 2, HEIGHT / 2).x, 0.8f) << "the box is in view";
    box->SetActive(false);
    for (int frame = 0; frame < 3; ++frame) {
      Image img = RenderFrame();
      for (int y : {HEIGHT / 2, HEIGHT - 4}) {
        Vec3 c(img.PixelAt(WIDTH / 2, y));
        // On the line from the horizon's colour to the ground's.
        float t = glm::clamp(glm::dot(c - horizon, ground - horizon) / glm::dot(ground - horizon, ground - horizon), 0.0f, 1.0f);
        // Since t is clamped, a colour beyond either end is measured from that end. Any blend of
        // the two passes, so the test does not depend on how far down the sky each row looks.
        EXPECT_LT(glm::distance(c, glm::mix(horizon, ground, t)), 0.04f)
            << (clearFree ? "clear-free" : "cleared") << " frame " << frame << " row " << y;
      }
    }
  }
}

TEST_F(OffscreenRenderTest, SunLightsTheTopOfABoxMoreThanItsSides) {
  AddCamera({0, 3, -4}, {35, 0, 0});
  GameObject* sun = eng.Create("Sun");
  // A pitch of 80 degrees sends the light almost straight onto the top and lets it only graze the
  // front. Shadows are off, so the difference comes from the angle alone.
  sun->transform().SetEulerAngles({80, 20, 0});
  sun->AddComponent<Light>()->shadows = LightShadows::None;
  AddBox({0, 0, 0}, Vec3(2), Color(0.8f, 0.8f, 0.8f, 1));
  Image img = RenderFrame();
  Screenshot::WritePng(img, OutputPath("lit_box.png"));
  // Project the face centres to find their pixels.
  Camera* cam = Camera::Main(eng.engine());
  // Screen y = 0 is the bottom row, which is row HEIGHT - 1 in the image. The point has to be in
  // view, as nothing here clamps the result.
  auto pixel = [&](Vec3 world) {
    Vec3 s = cam->WorldToScreenPoint(world);
    return img.PixelAt(int(s.x), HEIGHT - 1 - int(s.y));
  };
  Color top = pixel({0, 1, 0}), front = pixel({0, 0, -1});
  EXPECT_GT(Brightness(top), Brightness(front) + 0.1f);
  EXPECT_GT(Brightness(front), 0.1f) << "ambient light keeps the shaded side visible";
}

TEST_F(OffscreenRenderTest, CamerasDrawInDepthOrderWithTheirLayerMasks) {
  GameObject* main = AddCamera({0, 0, -6});
  main->GetComponent<Camera>()->cullingMask = ~(1u << 8);
  GameObject* overlay = eng.Create("Overlay Camera");
  overlay->transform().SetPosition({0, 0, -6});
  Camera* oc = overlay->AddComponent<Camera>();
  oc->depth = 1;
  // Keeps the colours the main camera drew but drops their depth. Without that the red box, whose
  // front is at z = -1, would hide the green one at z = 3.
  oc->clearFlags = ClearMode::DepthOnly;
  oc->cullingMask = 1u << 8;
  AddBox({0, 0, 0}, Vec3(2), Color(0.9f, 0.1f, 0.1f, 1), MaterialShader::Unlit);
  GameObject* green = AddBox({0, 0, 3}, Vec3(1), Color(0.1f, 0.9f, 0.1f, 1), MaterialShader::Unlit);
  green->SetLayer(8);
  Image img = RenderFrame();
  // Behind the red box in the world, but drawn by the later camera after a depth clear.
  Color centre = img.PixelAt(WIDTH / 2, HEIGHT / 2);
  EXPECT_GT(centre.y, 0.8f);
  EXPECT_LT(centre.x, 0.2f);
  oc->SetEnabled(false);
  centre = RenderFrame().PixelAt(WIDTH / 2, HEIGHT / 2);
  EXPECT_GT(centre.x, 0.8f) << "the main camera's mask leaves layer 8 out";
}

TEST_F(OffscreenRenderTest, DistantGeometryFadesIntoFog) {
  AddCamera({0, 0, 0});
  auto* look = eng.Create("Look")->AddComponent<RenderSettings>();
  look->fogStartDistance = 10;
  look->fogEndDistance = 100;
  look->fogColor = Color(0.8f, 0.8f, 0.3f, 1);
  // The front faces are sampled: 8 - 1 = 7 ahead, short of the fog's start at 10, and 95 - 10 =
  // 85, close to its end at 100. The boxes stand on opposite sides so that neither covers the
  // other.
  AddBox({-3, 0, 8}, Vec3(2), Color(0.1f, 0.1f, 0.9f, 1), MaterialShader::Unlit);
  AddBox({30, 0, 95}, Vec3(20), Color(0.1f, 0.1f, 0.9f, 1), MaterialShader::Unlit);
  Image img = RenderFrame();
  Screenshot::WritePng(img, OutputPath("fog.png"));
  Camera* cam = Camera::Main(eng.engine());
  auto pixel = [&](Vec3 w) {
    Vec3 s = cam->WorldToScreenPoint(w);
    return img.PixelAt(int(s.x), HEIGHT - 1 - int(s.y));
  };
  Color nearBox = pixel({-3, 0, 7}), farBox = pixel({30, 0, 85});
  EXPECT_GT(nearBox.z, 0.8f) << "before the fog starts the colour is untouched";
  EXPECT_NEAR(farBox.x, 0.8f, 0.08f) << "near the fog's end only fog is left";
  EXPECT_NEAR(farBox.z, 0.3f, 0.1f);
}

TEST_F(OffscreenRenderTest, SunCastsAShadowOnTheGround) {
  renderer->shadowsEnabled = true;
  AddCamera({0, 8, -10}, {40, 0, 0});
  GameObject* sun = eng.Create("Sun");
  sun->transform().SetEulerAngles({90, 0, 0});  // straight down: the shadow is right under the box
  Light* light = sun->AddComponent<Light>();
  light->shadowStrength = 1;
  GameObject* ground = eng.Create("Ground");
  ground->AddComponent<MeshRenderer>(Mesh::Create(MeshGenerator::Plane(40, 40, 8, 8)),
                                     Material::Create("ground", MaterialShader::Lit, Color(0.7f, 0.7f, 0.7f, 1)));
  // With the sun straight above, the shadow covers x and z from -1.5 to 1.5. The sample at z = 1.2
  // is inside it and the one at x = 6 well outside, both at the same z.
  AddBox({0, 4, 0}, Vec3(3, 1, 3), Color(0.7f, 0.2f, 0.2f, 1));
  Image img = RenderFrame();
  Screenshot::WritePng(img, OutputPath("shadow.png"));
  Camera* cam = Camera::Main(eng.engine());
  auto pixel = [&](Vec3 w) {
    Vec3 s = cam->WorldToScreenPoint(w);
    return img.PixelAt(int(s.x), HEIGHT - 1 - int(s.y));
  };
  // The ground just behind the box's centre is hidden from the camera by nothing but lies in its shadow.
  Color shaded = pixel({0, 0, 1.2f}), lit = pixel({6, 0, 1.2f});
  EXPECT_LT(Brightness(shaded), Brightness(lit) - 0.2f);
  EXPECT_GT(renderer->LastFrameStats().shadowDrawCalls, 0);
}

TEST_F(OffscreenRenderTest, TransparentMaterialBlendsWithWhatIsBehind) {
  AddCamera({0, 0, -5});
  AddBox({0, 0, 2}, Vec3(4), Color(0, 0, 1, 1), MaterialShader::Unlit);
  // Half red over blue gives 0.5 in each channel. The front face at z = -0.5 stands before the
  // blue one at z = 0, while the back face lies inside the blue box and adds nothing.
  AddBox({0, 0, 0}, Vec3(1), Color(1, 0, 0, 0.5f), MaterialShader::Unlit);
  Color c = RenderFrame().PixelAt(WIDTH / 2, HEIGHT / 2);
  EXPECT_NEAR(c.x, 0.5f, 0.06f);
  EXPECT_NEAR(c.z, 0.5f, 0.06f);
}

TEST_F(OffscreenRenderTest, OverlayDrawsQuadsAndTextFromTheTopLeft) {
  AddCamera({0, 0, -5})->GetComponent<Camera>()->clearFlags = ClearMode::SolidColor;
  Camera::Main(eng.engine())->backgroundColor = Color(0, 0, 0, 1);
  auto font = renderer->DefaultFont();
  ASSERT_TRUE(font);
  // The callback runs while the frame is drawn, not here, and holds the font by reference, so the
  // local pointer has to live until RenderFrame returns.
  renderer->overlay.Add([&](SpriteBatch& b) {
    b.DrawQuad2D({10, 10, 40, 30}, Color(1, 0, 0, 1));
    // The clip spans x 100 to 120 and y 10 to 30, while the quad would reach 160 and 70. The
    // samples at x = 130 and at y = 40 each fall outside on one axis only.
    b.PushClipRect({100, 10, 20, 20});
    b.DrawQuad2D({100, 10, 60, 60}, Color(0, 1, 0, 1), nullptr, {0, 0, 1, 1}, 2);
    b.PopClipRect();
    font->DrawText(b, "ÑÑ", {200, 100}, 48, Color(1), 5);
  });
  Image img = RenderFrame();
  Screenshot::WritePng(img, OutputPath("overlay.png"));
  EXPECT_GT(img.PixelAt(20, 20).x, 0.9f);
  EXPECT_LT(img.PixelAt(60, 20).x, 0.1f);
  EXPECT_GT(img.PixelAt(110, 20).y, 0.9f) << "inside the clip";
  EXPECT_LT(img.PixelAt(130, 20).y, 0.1f) << "cut off by the clip";
  EXPECT_LT(img.PixelAt(110, 40).y, 0.1f) << "cut off by the clip";
  int white = 0;
  for (int y = 100; y < 150; ++y)
    for (int x = 200; x < 270; ++x) white += img.PixelAt(x, y).x > 0.8f;
  EXPECT_GT(white, 100) << "the letters are drawn";
  EXPECT_LT(white, 70 * 50 / 2) << "as letters, not a block";
}

TEST_F(OffscreenRenderTest, ScreenshotIsAPngOfTheFrame) {
  AddCamera({0, 0, -5});
  AddBox({0, 0, 0}, Vec3(1.5f), Color(0.9f, 0.1f, 0.1f, 1), MaterialShader::Unlit);
  std::string path = OutputPath("screenshot_test.png");
  // A picture left by an earlier run would otherwise satisfy the checks even if none were written
  // now.
  std::remove(path.c_str());
  eng.Step();
  // The request goes in after the frame is drawn and before Present, and the file is read only
  // once Present has returned.
  window->RequestScreenshot(path);
  window->Present();
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels fixes the layout at RGBA whatever the file holds, which the offsets
  // below count on. The file's own channel count goes to n and is not used.
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, WIDTH);
  EXPECT_EQ(h, HEIGHT);
  const unsigned char* centre = px + (size_t(HEIGHT / 2) * WIDTH + WIDTH / 2) * 4;
  EXPECT_GT(centre[0], 200);
  // The top row is sky, the right way up.
  const unsigned char* top = px + (size_t(1) * WIDTH + WIDTH / 2) * 4;
  EXPECT_GT(top[2], top[0]);
  stbi_image_free(px);
}

TEST_F(OffscreenRenderTest, EveryShaderVariantBuilds) {
  EXPECT_TRUE(renderer->BuildAllShaders());
  EXPECT_EQ(eng.log.Count(LogLevel::Error), 0);
  // A shader can build and still draw warnings, which the return value does not tell. The text has
  // to match the wording used in the log.
  EXPECT_EQ(eng.log.CountContaining("compiles with warnings"), 0);
}

TEST(EsContextTest, ShadersBuildForOpenGlEs) {
  // The last argument 0 keeps a driver already chosen in the environment. SDL reads the variable
  // when its video starts, so it is set before the window opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  TestEngine eng;
  SdlWindow window;
  WindowOptions opts;
  opts.width = 64;
  opts.height = 64;
  opts.api = GlApi::Es;
  if (!window.Open(opts)) GTEST_SKIP() << "no OpenGL ES context can be created here";
  ASSERT_TRUE(window.Context()->IsEs());
  Renderer* r = window.InstallRenderer(eng.engine());
  ASSERT_TRUE(r->HasGl());
  EXPECT_TRUE(r->BuildAllShaders()) << "a shader variant failed under #version 300 es";
  EXPECT_EQ(eng.log.Count(LogLevel::Error), 0);
  EXPECT_EQ(eng.log.CountContaining("compiles with warnings"), 0);
  // The window is declared after the engine and so is destroyed before it. Shutting down here lets
  // the renderer release its GL objects while the context still exists.
  eng->Shutdown();
}

// The switch the CI's ES pass sets: every context asked for without a preference is ES.
TEST(EsContextTest, EnvironmentSwitchPicksTheContext) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const char* before = std::getenv("TARMAC_GL");
  // Copied because the setenv calls below may invalidate what getenv returned. Afterwards the
  // pointer is only tested for null.
  std::string saved = before ? before : "";
  const struct {
    const char* value;
    bool es;
  } cases[] = {{"es", true}, {"gl", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    setenv("TARMAC_GL", c.value, 1);
    SdlWindow window;
    WindowOptions opts;
    opts.width = 64;
    opts.height = 64;
    opts.hidden = true;
    if (!window.Open(opts)) {
      // A fatal assertion would return from the test and leave the variable changed for the tests
      // after it, so the failure is recorded and the loop goes on.
      ADD_FAILURE() << "no context for TARMAC_GL=" << c.value;
      continue;
    }
    EXPECT_EQ(window.Context()->IsEs(), c.es);
    // With a start position of 0, rfind can match only at the very beginning, where GLSL requires
    // the version line to be.
    EXPECT_EQ(window.Context()->ShaderPrelude().rfind(c.es ? "#version 300 es" : "#version 330 core", 0), 0u);
  }
  if (before) setenv("TARMAC_GL", saved.c_str(), 1);
  else unsetenv("TARMAC_GL");
}

}  // namespace
}  // namespace engine::testing
