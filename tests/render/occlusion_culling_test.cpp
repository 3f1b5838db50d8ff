#include <cstdlib>

#include "render_fixture.h"

namespace engine::testing {
namespace {

// A wall close to the camera with a detailed piece (a ball of 160 triangles) behind it;
// the camera slides sideways at driving speed until the piece comes out from behind.
class OcclusionCullingTest : public RenderFixture {
 protected:
  void BuildScene() {
    renderer->Pass().Occlusion().enabled = true;
    camera = AddCamera({0, 1, -10});
    AddBox({0, 1, 0}, Vec3(8, 8, 0.5f), Color(0.6f, 0.6f, 0.6f, 1), MaterialShader::Unlit);
    hidden = eng.Create("Hidden piece");
    hidden->transform().SetPosition({0, 1, 6});
    hidden->AddComponent<MeshRenderer>(Mesh::Create(MeshGenerator::Sphere(1.5f, 16, 10)),
                                       Material::Create("ball", MaterialShader::Unlit, Color(0.9f, 0.1f, 0.1f, 1)));
  }
  // Pixels that differ by more than a tenth in any channel.
  static int Differences(const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        Color d = glm::abs(a.PixelAt(x, y) - b.PixelAt(x, y));
        n += std::max({d.x, d.y, d.z}) > 0.1f;
      }
    return n;
  }

  GameObject* camera = nullptr;
  GameObject* hidden = nullptr;
};

TEST_F(OcclusionCullingTest, HiddenPieceIsLeftOutAndNoFrameLooksDifferent) {
  BuildScene();
  constexpr int FRAMES = 60;
  constexpr float STEP = 0.25f;  // 15 m/s at 60 frames a second
  std::vector<Image> reference;
  renderer->Pass().Occlusion().enabled = false;
  for (int i = 0; i < FRAMES; ++i) {
    camera->transform().SetPosition({i * STEP, 1, -10});
    reference.push_back(RenderFrame());
  }
  int red = 0;
  for (int x = 0; x < WIDTH; ++x) red += reference.back().PixelAt(x, HEIGHT / 2).x > 0.8f;
  ASSERT_GT(red, 10) << "the ball is in view at the end";

  renderer->Pass().Occlusion().enabled = true;
  camera->transform().SetPosition({0, 1, -10});
  RenderFrame();  // first sight: everything drawn, the ball found hidden
  int culledFrames = 0;
  for (int i = 0; i < FRAMES; ++i) {
    camera->transform().SetPosition({i * STEP, 1, -10});
    Image img = RenderFrame();
    culledFrames += renderer->LastFrameStats().occludedDraws > 0;
    EXPECT_EQ(Differences(img, reference[i]), 0) << "frame " << i;
  }
  EXPECT_GT(culledFrames, 5) << "the ball was left out while the wall hid it";
  EXPECT_EQ(renderer->LastFrameStats().occludedDraws, 0) << "and drawn once it showed";
}

TEST_F(OcclusionCullingTest, CameraCutDrawsEverythingOnTheFirstFrame) {
  BuildScene();
  for (int i = 0; i < 5; ++i) RenderFrame();
  ASSERT_GT(renderer->LastFrameStats().occludedDraws, 0);
  // A cut to the far side of the wall: the ball must be there at once.
  camera->transform().SetPosition({0, 1, 14});
  camera->transform().SetEulerAngles({0, 180, 0});
  Image img = RenderFrame();
  EXPECT_GT(img.PixelAt(WIDTH / 2, HEIGHT / 2).x, 0.8f);
  EXPECT_EQ(renderer->LastFrameStats().occludedDraws, 0);
}

TEST_F(OcclusionCullingTest, OnlyTheFirstFullScreenViewIsFollowed) {
  BuildScene();
  // A second camera on the right half, looking at the ball from behind: it sees the
  // ball every frame even though the main view has it hidden.
  GameObject* back = eng.Create("Mirror");
  back->transform().SetPosition({0, 1, 14});
  back->transform().SetEulerAngles({0, 180, 0});
  Camera* mirror = back->AddComponent<Camera>();
  mirror->depth = 1;
  mirror->rect = {0.5f, 0, 0.5f, 1};
  for (int i = 0; i < 5; ++i) {
    Image img = RenderFrame();
    EXPECT_GT(img.PixelAt(WIDTH * 3 / 4, HEIGHT / 2).x, 0.8f) << "frame " << i;
  }
}

}  // namespace
}  // namespace engine::testing
