#include <gtest/gtest.h>

#include <functional>

#include "platform/render/mesh_generator.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

class GpuOnlyMeshTest : public RenderFixture {
 protected:
  static MeshData TwoBoxes() {
    MeshData d;
    d.Append(MeshGenerator::Box(Vec3(1)), glm::translate(Mat4(1), Vec3(-1, 0, 0)));
    d.Append(MeshGenerator::Box(Vec3(1)), glm::translate(Mat4(1), Vec3(1, 0, 0)), Color(1, 0, 0, 1));
    return d;
  }
  static void ExpectSameGeometry(const MeshData& a, const MeshData& b) {
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t i = 0; i < a.vertices.size(); ++i) {
      EXPECT_EQ(a.vertices[i].position, b.vertices[i].position) << i;
      EXPECT_EQ(a.vertices[i].normal, b.vertices[i].normal) << i;
      EXPECT_EQ(a.vertices[i].color, b.vertices[i].color) << i;
      EXPECT_EQ(a.vertices[i].uv, b.vertices[i].uv) << i;
    }
    EXPECT_EQ(a.indices, b.indices);
  }
  // The context goes and a new one comes (the renderer is not drawn with again, but its
  // shutdown needs a current context).
  void ReplaceContext(const std::function<void()>& between) {
    window.reset();
    between();
    window = std::make_unique<SdlWindow>();
    WindowOptions opts;
    opts.width = WIDTH;
    opts.height = HEIGHT;
    opts.hidden = true;
    opts.vsync = false;
    ASSERT_TRUE(window->Open(opts));
  }
};

TEST_F(GpuOnlyMeshTest, UploadLeavesRangesAndBoundsButNoCpuGeometry) {
  const MeshData original = TwoBoxes();
  auto mesh = Mesh::Create(original);
  mesh->KeepOnlyGpuCopy();
  EXPECT_TRUE(mesh->HasCpuCopy()) << "nothing is dropped before the upload";
  ASSERT_TRUE(mesh->Upload());
  EXPECT_FALSE(mesh->HasCpuCopy());
  EXPECT_TRUE(mesh->Data().vertices.empty());
  EXPECT_TRUE(mesh->Data().indices.empty());
  ASSERT_EQ(mesh->Data().SubMeshCount(), 1);
  EXPECT_EQ(mesh->Data().GetSubMesh(0).indexCount, original.indices.size());
  EXPECT_EQ(mesh->LocalBounds().min, original.bounds.min);
  EXPECT_EQ(mesh->LocalBounds().max, original.bounds.max);
  EXPECT_TRUE(mesh->Uploaded());
}

TEST_F(GpuOnlyMeshTest, EditingOrCloningReadsTheBuffersBack) {
  const MeshData original = TwoBoxes();
  auto mesh = Mesh::Create(original);
  mesh->KeepOnlyGpuCopy();
  ASSERT_TRUE(mesh->Upload());
  auto copy = mesh->Clone();
  ExpectSameGeometry(copy->Data(), original);
  ExpectSameGeometry(mesh->MutableData(), original);
  // Once edited, the mesh keeps its CPU data through later uploads.
  mesh->MutableData().vertices[0].position.y += 1;
  mesh->MarkDirty();
  ASSERT_TRUE(mesh->Upload());
  EXPECT_TRUE(mesh->HasCpuCopy());
}

TEST_F(GpuOnlyMeshTest, GeometryOutlivesItsContextAndGoesIntoTheNext) {
  const MeshData original = TwoBoxes();
  auto mesh = Mesh::Create(original);
  mesh->KeepOnlyGpuCopy();
  AddCamera({0, 0, -6});
  GameObject* go = eng.Create("Boxes");
  go->AddComponent<MeshRenderer>(mesh, Material::Create("boxes", MaterialShader::Unlit, Color(1)));
  const Image drawn = RenderFrame();
  ASSERT_FALSE(mesh->HasCpuCopy());
  EXPECT_NE(drawn.PixelAt(WIDTH / 2 - 20, HEIGHT / 2), drawn.PixelAt(2, 2)) << "the boxes were drawn from their buffers";

  ReplaceContext([&] { ExpectSameGeometry(mesh->Data(), original); });
  ASSERT_TRUE(mesh->Upload());
  EXPECT_FALSE(mesh->HasCpuCopy()) << "uploaded into the new context, then dropped again";
  ExpectSameGeometry(mesh->Clone()->Data(), original);
}

TEST_F(GpuOnlyMeshTest, UploadInPartsEndsWithTheSameBuffers) {
  const MeshData original = TwoBoxes();
  auto mesh = Mesh::Create(original);
  mesh->KeepOnlyGpuCopy();
  int calls = 1;
  while (!mesh->UploadSome(100)) {
    ASSERT_TRUE(mesh->HasCpuCopy()) << "kept until every part is up";
    EXPECT_FALSE(mesh->Uploaded());
    ++calls;
  }
  // 48 vertices and 72 indices, 100 bytes at a time.
  EXPECT_GT(calls, 10);
  EXPECT_TRUE(mesh->Uploaded());
  ExpectSameGeometry(mesh->Clone()->Data(), original);
}

TEST_F(GpuOnlyMeshTest, NormalsReadBackWithinTheirPackedPrecision) {
  MeshData d = MeshGenerator::Box(Vec3(1));
  for (Vertex& v : d.vertices) v.normal = glm::normalize(Vec3(v.position.x + 0.3f, -0.7f, v.position.z * 2));
  auto mesh = Mesh::Create(d);
  mesh->KeepOnlyGpuCopy();
  ASSERT_TRUE(mesh->Upload());
  const MeshData back = mesh->Clone()->Data();
  ASSERT_EQ(back.vertices.size(), d.vertices.size());
  for (size_t i = 0; i < d.vertices.size(); ++i) {
    EXPECT_EQ(back.vertices[i].position, d.vertices[i].position);
    EXPECT_LT(glm::length(back.vertices[i].normal - d.vertices[i].normal), 2.0f / 511) << i;
  }
}

// Indices go to GL in 16 bits while they can reach every vertex. A mesh that grows past
// that reach keeps its index count, so only the wider type tells its buffer to change:
// drawn or read back with the narrow one, the box would vanish into the unused vertices.
TEST_F(GpuOnlyMeshTest, IndicesPastSixteenBitsDrawAndReadBack) {
  AddCamera({0, 0, -6});
  auto mesh = Mesh::Create(MeshGenerator::Box(Vec3(1)));
  GameObject* go = eng.Create("Box");
  go->AddComponent<MeshRenderer>(mesh, Material::Create("box", MaterialShader::Unlit, Color(1)));
  const Image narrow = RenderFrame();
  ASSERT_NE(narrow.PixelAt(WIDTH / 2, HEIGHT / 2), narrow.PixelAt(2, 2)) << "the box is drawn";

  MeshData& data = mesh->MutableData();
  constexpr std::uint32_t UNUSED = 70000;
  data.vertices.insert(data.vertices.begin(), UNUSED, Vertex{});
  for (std::uint32_t& i : data.indices) i += UNUSED;
  const MeshData grown = data;
  mesh->MarkDirty();
  mesh->KeepOnlyGpuCopy();
  const Image wide = RenderFrame();
  EXPECT_EQ(wide.PixelAt(WIDTH / 2, HEIGHT / 2), narrow.PixelAt(WIDTH / 2, HEIGHT / 2));
  ASSERT_FALSE(mesh->HasCpuCopy());
  EXPECT_EQ(mesh->Clone()->Data().indices, grown.indices);
}

TEST_F(GpuOnlyMeshTest, TexturePixelsComeBackFromGlExactlyAndOutliveTheContext) {
  std::vector<std::uint8_t> px(17 * 5 * 4);  // an odd width: rows are not 4-byte multiples
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 37 + 11);
  auto texture = Texture::Create(17, 5, px, "pattern");
  texture->KeepOnlyGpuCopy();
  ASSERT_TRUE(texture->Bind(0));
  EXPECT_FALSE(texture->HasCpuCopy());
  EXPECT_EQ(texture->Pixels(), px) << "read back row for row, top row first";
  texture->MarkDirty();  // uploaded again from the copy read back, then dropped again
  ASSERT_TRUE(texture->Bind(0));
  EXPECT_FALSE(texture->HasCpuCopy());
  ReplaceContext([&] {
    EXPECT_TRUE(texture->HasCpuCopy());
    EXPECT_EQ(texture->Pixels(), px);
  });
  ASSERT_TRUE(texture->Bind(0)) << "uploaded into the new context";
}


// Glyphs go to GL as their alpha alone and are sampled as white; a picture with colour in
// it goes as it is. Either way it reads back exactly and draws the same as plain RGBA.
TEST_F(GpuOnlyMeshTest, WhiteTexturesStoreOnlyTheirAlphaAndDrawTheSame) {
  AddCamera({0, 0, -6});
  std::vector<std::uint8_t> white(8 * 8 * 4, 255);
  for (size_t i = 0; i < white.size() / 4; ++i) white[i * 4 + 3] = static_cast<std::uint8_t>(i * 29 + 3);
  std::vector<std::uint8_t> tinted = white;
  tinted[9 * 4 + 1] = 90;
  struct Case {
    const char* what;
    const std::vector<std::uint8_t>& pixels;
    bool alphaAlone;
  };
  for (const Case& c : {Case{"white", white, true}, Case{"one tinted texel", tinted, false}}) {
    auto plain = Texture::Create(8, 8, c.pixels, "plain");
    auto packed = Texture::Create(8, 8, c.pixels, "packed");
    packed->KeepOnlyGpuCopy();
    packed->StoreWhiteAsAlpha();
    const Texture* shown = plain.get();
    renderer->overlay.Add([&](SpriteBatch& b) { b.DrawQuad2D({20, 20, 160, 120}, Color(0.8f, 0.5f, 1, 1), shown); });
    const Image fromPlain = RenderFrame();
    shown = packed.get();
    const Image fromPacked = RenderFrame();
    renderer->overlay.Clear();
    EXPECT_EQ(packed->StoredAsAlpha(), c.alphaAlone) << c.what;
    EXPECT_FALSE(packed->HasCpuCopy()) << c.what;
    EXPECT_TRUE(fromPlain.pixels == fromPacked.pixels) << c.what;
    EXPECT_NE(fromPacked.PixelAt(100, 80), fromPacked.PixelAt(2, 2)) << c.what << ": the quad is drawn";
    EXPECT_EQ(packed->Pixels(), c.pixels) << c.what << ": read back";
  }
}

}  // namespace
}  // namespace engine::testing
