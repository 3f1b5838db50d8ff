#include "render_fixture.h"

namespace engine::testing {
namespace {

using OffscreenRenderTest = RenderFixture;

TEST_F(OffscreenRenderTest, RedBoxInTheMiddleUnderTheSky) {
  AddCamera({0, 0, -5});
  AddBox({0, 0, 0}, Vec3(1.5f), Color(0.9f, 0.1f, 0.1f, 1), MaterialShader::Unlit);
  Image img = RenderFrame();
  Screenshot::WritePng(img, OutputPath("red_box.png"));
  Color centre = img.PixelAt(WIDTH / 2, HEIGHT / 2);
  EXPECT_GT(centre.x, 0.8f);
  EXPECT_LT(centre.y, 0.2f);
  Color top = img.PixelAt(WIDTH / 2, 2);
  EXPECT_LT(top.x, top.z) << "the sky is blue at the top";
}

}  // namespace
}  // namespace engine::testing
