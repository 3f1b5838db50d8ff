/*
 * Builds render components from JSON through the type and field tables of the component registry
 * and checks what arrives in them. SetUp fills the registry, Make looks up a type by name,
 * attaches a new component to a fresh game object and reads one field after another into it, and
 * the tests then inspect the result. A test that expects a bad field passes an error string, which
 * collects the messages instead of failing the test.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/component_registry.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_components.h"
#include "support/test_engine.h"

namespace engine::testing {
namespace {

// Builds a component the way the scene loader does: by type name, then field by field.
class RenderComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterRenderComponents(registry); }

  template <typename T>
  T* Make(const std::string& type, const nlohmann::json& fields, std::string* error = nullptr) {
    const ComponentTypeInfo* info = registry.Find(type);
    EXPECT_NE(info, nullptr) << type;
    // The cast is unchecked, so T must be the class that the registry creates for this type name.
    // The component is already attached to its object when the fields are read.
    auto* c = static_cast<T*>(eng.Create(type)->AddComponent(info->create()));
    FieldContext ctx;
    ctx.engine = &eng.engine();
    // A default nlohmann object iterates in sorted key order, not in the order written, so "color"
    // is read before "mesh" here. Field readers cannot count on the order in the JSON.
    for (auto& [name, value] : fields.items()) {
      const FieldInfo* f = info->FindField(name);
      EXPECT_NE(f, nullptr) << name;
      std::string err;
      bool ok = f->read(*c, value, ctx, err);
      // With an error string the result of each read is not checked; messages from several fields
      // are joined end to end.
      if (error) *error += err;
      else EXPECT_TRUE(ok) << name << ": " << err;
    }
    return c;
  }

  TestEngine eng;
  ComponentRegistry registry;
};

TEST_F(RenderComponentsTest, SameShapeIsSharedAndEachRendererHasItsOwnPaint) {
  nlohmann::json car = {{"mesh", {{"shape", "box"}, {"size", {1.8, 0.7, 4.2}}}}, {"color", "#c03030"}};
  auto* a = Make<MeshRenderer>("MeshRenderer", car);
  auto* b = Make<MeshRenderer>("MeshRenderer", car);
  ASSERT_TRUE(a->mesh());
  EXPECT_EQ(a->mesh(), b->mesh()) << "one mesh for both, so they draw instanced";
  EXPECT_NEAR(a->mesh()->LocalBounds().Size().z, 4.2f, 1e-5f);
  EXPECT_NE(a->sharedMaterial(), b->sharedMaterial());
  // Painting a blue must leave b at the red from the JSON: 0xc0 is 192, and 192 / 255 is about
  // 0.753.
  a->material()->SetMainColor(Color(0, 0, 1, 1));
  EXPECT_NEAR(b->material()->color().x, 0xc0 / 255.0f, 1e-3f);
  // The size is part of what makes a shape the same: another box with other sides gets another
  // mesh.
  auto* c = Make<MeshRenderer>("MeshRenderer", {{"mesh", {{"shape", "box"}, {"size", {1, 1, 1}}}}});
  EXPECT_NE(c->mesh(), a->mesh());
}

TEST_F(RenderComponentsTest, ShapesAndMaterialFieldsRead) {
  auto* r = Make<MeshRenderer>("MeshRenderer", {{"mesh", {{"shape", "cylinder"}, {"radius", 0.35}, {"segments", 10}}},
                                                {"shader", "Unlit"},
                                                {"doubleSided", true},
                                                {"castShadows", false}});
  // Ten segments give 10 * 4 + 2 * 11 = 62 vertices, which shows that the segments field reached
  // the generator.
  EXPECT_EQ(r->mesh()->Data().vertices.size(), 10u * 4 + 2 * 11);
  EXPECT_EQ(r->sharedMaterial()->shader, MaterialShader::Unlit);
  EXPECT_TRUE(r->sharedMaterial()->doubleSided);
  EXPECT_FALSE(r->castShadows);
  std::string error;
  Make<MeshRenderer>("MeshRenderer", {{"mesh", {{"shape", "teapot"}}}}, &error);
  EXPECT_NE(error.find("teapot"), std::string::npos);
}

TEST_F(RenderComponentsTest, CameraReadsLayerNamesAndClearMode) {
  // The layer table has to be loaded before the camera is made, because the names in cullingMask
  // are looked up while the field is read. With "Car" on layer 8 the mask becomes 1 << 8 = 256.
  eng->layers().LoadFromJsonText(R"({"layers": {"0": "Default", "8": "Car"}})", "test");
  int car = eng->layers().NameToLayer("Car");
  ASSERT_GE(car, 0);
  auto* cam = Make<Camera>("Camera", {{"fieldOfView", 75}, {"clearFlags", "SolidColor"}, {"cullingMask", {"Car"}}});
  EXPECT_FLOAT_EQ(cam->fieldOfView, 75);
  EXPECT_EQ(cam->clearFlags, ClearMode::SolidColor);
  EXPECT_EQ(cam->cullingMask, 1u << car);
  std::string error;
  Make<Camera>("Camera", {{"cullingMask", {"NoSuchLayer"}}}, &error);
  EXPECT_NE(error.find("NoSuchLayer"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
