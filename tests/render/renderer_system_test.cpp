/*
 * Exercises how the renderer tracks render components, merges settings and lights into one
 * environment, and picks what a camera sees. The fixture adds a renderer with a null context to a
 * test engine; tests then create objects through the engine and question the renderer directly,
 * mostly without stepping a frame, so changes must show up at the next question. The last test
 * leaves the renderer out entirely and checks that the same components still run.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_generator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "support/test_engine.h"

namespace engine::testing {
namespace {

// The renderer's bookkeeping and culling, with no GL at all.
class RendererSystemTest : public ::testing::Test {
 protected:
  // Ownership moves into the engine, and the fixture keeps only a borrowed pointer that is good
  // while the engine holds the system.
  void SetUp() override { renderer = eng->AddSystem(std::make_unique<Renderer>(eng.engine(), nullptr)); }

  // Boxes share the fixture's mesh and material, so within a test only their transforms tell their
  // draw items apart.
  MeshRenderer* AddBox(const std::string& name, Vec3 pos, int layer = 0) {
    GameObject* go = eng.Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition(pos);
    return go->AddComponent<MeshRenderer>(box, material);
  }
  Camera* AddCamera(Vec3 pos) {
    GameObject* go = eng.Create("Camera");
    go->transform().SetPosition(pos);
    return go->AddComponent<Camera>();
  }
  // Draw items are turned back into object names by matching the mesh pointer and the exact model
  // matrix. Tests must therefore put each box somewhere different: two boxes at one spot would
  // both match either item. Sorting the names makes the result independent of draw order.
  std::vector<std::string> Visible(Camera& cam) {
    std::vector<std::string> names;
    for (const DrawItem& d : renderer->CollectVisible(cam, cam.Projection(), renderer->Environment()))
      for (MeshRenderer* r : renderer->Renderers())
        if (r->mesh().get() == d.mesh && r->transform().localToWorldMatrix() == d.model)
          names.push_back(r->gameObject()->name());
    std::sort(names.begin(), names.end());
    return names;
  }

  TestEngine eng;
  Renderer* renderer = nullptr;
  std::shared_ptr<Mesh> box = Mesh::Create(MeshGenerator::Box(Vec3(1)));
  std::shared_ptr<Material> material = Material::Create("template", MaterialShader::Lit, Color(1, 0, 0, 1));
};

TEST_F(RendererSystemTest, RenderersSignInWhileEnabledAndActive) {
  MeshRenderer* r = AddBox("a", {0, 0, 5});
  EXPECT_EQ(renderer->Renderers().size(), 1u);
  r->SetEnabled(false);
  EXPECT_TRUE(renderer->Renderers().empty());
  r->SetEnabled(true);
  // The component's enabled flag and the object's active flag are separate switches, and either
  // one alone takes the renderer off the list.
  r->gameObject()->SetActive(false);
  EXPECT_TRUE(renderer->Renderers().empty());
  r->gameObject()->SetActive(true);
  // A second renderer is present while the first is destroyed, so the check also shows that the
  // right entry was removed.
  MeshRenderer* other = AddBox("b", {0, 0, 6});
  eng->DestroyImmediate(r->gameObject());
  ASSERT_EQ(renderer->Renderers().size(), 1u);
  EXPECT_EQ(renderer->Renderers()[0], other);
}

TEST_F(RendererSystemTest, ComponentsMadeBeforeTheRendererAreFoundByIt) {
  // A separate engine is needed because SetUp has already given the fixture's engine its renderer.
  TestEngine other;
  GameObject* go = other.Create("early");
  go->AddComponent<MeshRenderer>(box, material);
  go->AddComponent<Camera>();
  Renderer* late = other->AddSystem(std::make_unique<Renderer>(other.engine(), nullptr));
  EXPECT_EQ(late->Renderers().size(), 1u);
  EXPECT_EQ(late->Cameras().size(), 1u);
  // Components picked up late must also sign out when they are destroyed, just like those that
  // signed in themselves.
  other->DestroyImmediate(go);
  EXPECT_TRUE(late->Renderers().empty());
}

TEST_F(RendererSystemTest, CullsByFrustumLayerMaskAndFogEnd) {
  AddBox("ahead", {0, 0, 20});
  AddBox("behind", {0, 0, -20});
  // The x offset of 1 keeps this box's matrix different from that of "ahead", which Visible needs
  // to name them correctly. An unrotated camera looks along +z, so both are in view.
  AddBox("on layer 5", {1, 0, 20}, 5);
  AddBox("in thick fog", {0, 0, 600});
  Camera* cam = AddCamera({0, 0, 0});
  EXPECT_EQ(Visible(*cam), (std::vector<std::string>{"ahead", "on layer 5"}));
  // Clears bit 5 alone, so layer 0 stays visible.
  cam->cullingMask &= ~(1u << 5);
  EXPECT_EQ(Visible(*cam), (std::vector<std::string>{"ahead"}));
  // Without fog the far box is in view again (far plane 1000).
  auto* settings = eng.Create("Look")->AddComponent<RenderSettings>();
  // The box on layer 5 stays hidden in the next check because its mask bit is still cleared.
  settings->fog = false;
  EXPECT_EQ(Visible(*cam), (std::vector<std::string>{"ahead", "in thick fog"}));
}

TEST_F(RendererSystemTest, MovedRendererIsCulledWhereItIsNow) {
  MeshRenderer* r = AddBox("mover", {0, 0, 20});
  Camera* cam = AddCamera({0, 0, 0});
  // Asking once before the move gives the renderer the chance to keep the old box, so a stale one
  // would show up in the second question.
  EXPECT_EQ(Visible(*cam).size(), 1u);
  r->transform().SetPosition({0, 0, -20});
  EXPECT_TRUE(Visible(*cam).empty());
}

TEST_F(RendererSystemTest, ARendererIsCulledWhereItsParentPutsIt) {
  // The culled box is kept between frames: a move of any ancestor, even one made while
  // the child's placement was already due to be worked out again, must reach it.
  MeshRenderer* r = AddBox("child", {0, 0, 0});
  GameObject* parent = eng.Create("parent");
  GameObject* grandparent = eng.Create("grandparent");
  parent->transform().SetParent(&grandparent->transform(), false);
  r->transform().SetParent(&parent->transform(), false);
  r->transform().SetLocalPosition({0, 0, 20});
  Camera* cam = AddCamera({0, 0, 0});
  EXPECT_EQ(Visible(*cam).size(), 1u);
  // The child now sits at -40 + 0 + 20 = -20, behind the camera, though neither its own nor its
  // parent's local position changed.
  grandparent->transform().SetPosition({0, 0, -40});
  EXPECT_TRUE(Visible(*cam).empty());
  r->transform().SetLocalPosition({0, 0, 50});  // child and then parent, with no look in between
  parent->transform().SetLocalPosition({0, 0, 5});
  EXPECT_EQ(Visible(*cam).size(), 1u);
  // The three offsets add up: -40 from the grandparent, 5 from the parent and 50 from the child
  // give 15.
  EXPECT_FLOAT_EQ(r->bounds().Center().z, 15.0f);
}

TEST_F(RendererSystemTest, MaterialIsTheRenderersOwnCopy) {
  MeshRenderer* a = AddBox("car a", {0, 0, 5});
  MeshRenderer* b = AddBox("car b", {0, 0, 6});
  EXPECT_EQ(a->sharedMaterial(), material.get());
  // The first call to material() makes this renderer's copy; until then sharedMaterial() is the
  // template itself. Painting through material() therefore cannot reach the other car.
  a->material()->SetColor(Material::COLOR, Color(0, 0, 1, 1));
  EXPECT_NE(a->sharedMaterial(), material.get());
  EXPECT_EQ(a->material(), a->material()) << "one copy, made once";
  EXPECT_EQ(material->color(), Color(1, 0, 0, 1)) << "the template keeps its paint";
  EXPECT_EQ(b->sharedMaterial()->color(), Color(1, 0, 0, 1)) << "the other car keeps its paint";
  EXPECT_EQ(a->material()->GetColor("_Color"), Color(0, 0, 1, 1));
  EXPECT_EQ(a->material()->GetColor("_Missing"), Color(1)) << "an unknown colour reads white";
}

TEST_F(RendererSystemTest, LatestRenderSettingsAndOldestSunWin) {
  auto* first = eng.Create("World look")->AddComponent<RenderSettings>();
  first->fogEndDistance = 200;
  auto* zone = eng.Create("Zone look")->AddComponent<RenderSettings>();
  // While both settings are enabled the later one decides, so the fog ends at 90 and not 200.
  zone->fogEndDistance = 90;
  EXPECT_FLOAT_EQ(renderer->Environment().fogEnd, 90);
  zone->SetEnabled(false);
  EXPECT_FLOAT_EQ(renderer->Environment().fogEnd, 200) << "the world's look comes back";

  GameObject* sun = eng.Create("Sun");
  // The light shines towards -y while sunDirection points back at the light, so its y comes out as
  // +1.
  sun->transform().SetEulerAngles({90, 0, 0});  // shining straight down
  Light* light = sun->AddComponent<Light>();
  light->intensity = 1.5f;
  // A light added later does not take over as the sun, so the intensity stays 1.5.
  eng.Create("Second sun")->AddComponent<Light>()->intensity = 0.1f;
  RenderEnvironment env = renderer->Environment();
  EXPECT_NEAR(env.sunDirection.y, 1, 1e-4f) << "direction is towards the light";
  EXPECT_FLOAT_EQ(env.sunIntensity, 1.5f);
  // The environment's shadows follow the setting of the light chosen as the sun.
  light->shadows = LightShadows::None;
  EXPECT_FALSE(renderer->Environment().shadows);
}

TEST_F(RendererSystemTest, ScreenQuestionsUseTheRenderersSize) {
  renderer->SetScreenSize({800, 600});
  Camera* cam = AddCamera({0, 0, 0});
  // The rect is in fractions of the screen: half of 800 is 400 pixels wide, and the full height is
  // 600.
  cam->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(cam->pixelWidth(), 400);
  EXPECT_EQ(cam->pixelHeight(), 600);
  // The right half of the screen: its centre is at x = 600.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 10}).x, 600, 1e-2f);
  // The middle of this view is x = 400 + 400 / 2 = 600 and y = 600 / 2 = 300, so the ray runs
  // straight along +z.
  Ray r = cam->ScreenPointToRay({600, 300});
  EXPECT_NEAR(r.direction.z, 1, 1e-5f);
}

TEST(RenderComponentsWithoutRendererTest, WorkHeadlessAndDrawNothing) {
  TestEngine eng;
  GameObject* go = eng.Create("Main Camera");
  go->SetTag(Camera::MAIN_CAMERA_TAG);
  Camera* cam = go->AddComponent<Camera>();
  GameObject* car = eng.Create("Car");
  auto* r = car->AddComponent<MeshRenderer>(Mesh::Create(MeshGenerator::Box(Vec3(1))), Material::Create());
  car->AddComponent<Light>();
  car->AddComponent<RenderSettings>();
  eng.Step(3);
  EXPECT_EQ(Camera::Main(eng.engine()), cam);
  EXPECT_EQ(cam->pixelWidth(), Camera::FALLBACK_WIDTH);
  // With no renderer to give a screen size, projection uses the fallback size, and a point
  // straight ahead lands at half its width.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 10}).x, Camera::FALLBACK_WIDTH / 2.0f, 1e-2f);
  r->material()->SetMainColor(Color(0, 1, 0, 1));
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::Main(eng.engine()), nullptr) << "a disabled camera is not the main one";
  // Destroying components that never had a renderer to sign in to must work too, and the engine
  // has to step on afterwards.
  eng->DestroyImmediate(car);
  eng.Step();
}

}  // namespace
}  // namespace engine::testing
