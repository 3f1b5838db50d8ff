/*
 * Teaches the component registry to fill cameras, lights, render settings and renderers from JSON.
 * Plain members are bound directly, some with a range; the rest go through reader functions that
 * return true, or set an error text and return false. Mesh readers fetch generated shapes from a
 * cache keyed by their parameters, and material readers write to a material owned by the renderer
 * being loaded.
 */
#include "platform/render/render_components.h"

#include <map>
#include <tuple>

#include "platform/core/component_registration.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_generator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_renderer.h"
#include "platform/render/render_settings.h"

namespace engine {

namespace {

using nlohmann::json;

// Generated meshes with the same shape are shared, so that forty copies of a template
// draw as one instanced call. Weak: a shape nobody uses any more is freed.
std::shared_ptr<Mesh> SharedShape(const std::string& key, const std::function<MeshData()>& make) {
  // The map has no lock, so calls must stay on one thread. The key has to name everything that
  // shapes the mesh, or two different shapes would share one.
  static std::map<std::string, std::weak_ptr<Mesh>> cache;
  // An expired or new entry locks to null. The mesh is then built and stored under the same key,
  // while the returned pointer keeps it alive.
  if (auto m = cache[key].lock()) return m;
  auto m = Mesh::Create(make(), key);
  cache[key] = m;
  return m;
}

bool ReadMesh(MeshRenderer& r, const json& j, FieldContext&, std::string& err) {
  // The comma expression stores the message and then yields false, so the error and the failed
  // result leave in one statement.
  if (!j.is_object() || !j.contains("shape") || !j["shape"].is_string())
    return err = "expected {\"shape\": \"box|cylinder|cone|sphere|plane\", ...}", false;
  const std::string shape = j["shape"].get<std::string>();
  // A missing or wrongly typed number falls back to the default without an error. `count` takes
  // JSON integers only: "segments": 8.0 is a float and gives 12.
  auto num = [&](const char* k, float d) { return j.contains(k) && j[k].is_number() ? j[k].get<float>() : d; };
  auto count = [&](const char* k, int d) { return j.contains(k) && j[k].is_number_integer() ? j[k].get<int>() : d; };
  Color color(1);
  if (j.contains("vertexColor")) {
    FieldContext none;
    // A malformed colour fails the field before a mesh is set, so the renderer keeps the one it
    // had.
    if (!FieldTraits<Vec4>::Read(j["vertexColor"], color, none, err)) return false;
  }
  // The colour is baked into the vertices, so it belongs in the key. Colours that pack to the same
  // number share a mesh.
  const std::string tint = std::to_string(PackColor(color));
  if (shape == "box") {
    Vec3 size(1);
    // Fills x, y and z through a pointer to x, which relies on the three floats lying next to each
    // other.
    if (j.contains("size") && !ReadFloats(j["size"], &size.x, 3, err)) return false;
    // to_string writes six decimals: a size of 2, 1, 4 gives "box 2.000000 1.000000 4.000000" and
    // then the tint. Sizes that differ only beyond the sixth decimal share a mesh.
    std::string key = "box " + std::to_string(size.x) + " " + std::to_string(size.y) + " " + std::to_string(size.z);
    r.SetMesh(SharedShape(key + " " + tint, [&] { return MeshGenerator::Box(size, color); }));
  } else if (shape == "cylinder" || shape == "cone") {
    float radius = num("radius", 0.5f), height = num("height", 1.0f);
    int segments = count("segments", 12);
    std::string key = shape + " " + std::to_string(radius) + " " + std::to_string(height) + " " +
                      std::to_string(segments) + " " + tint;
    // Capturing by reference works because SharedShape calls the function, if at all, before it
    // returns. The shape word at the front of the key keeps a cone apart from a cylinder of the
    // same measures.
    r.SetMesh(SharedShape(key, [&] {
      return shape == "cone" ? MeshGenerator::Cone(radius, height, segments, color)
                             : MeshGenerator::Cylinder(radius, height, segments, color);
    }));
  } else if (shape == "sphere") {
    float radius = num("radius", 0.5f);
    int segments = count("segments", 12), rings = count("rings", 8);
    std::string key = "sphere " + std::to_string(radius) + " " + std::to_string(segments) + " " +
                      std::to_string(rings) + " " + tint;
    r.SetMesh(SharedShape(key, [&] { return MeshGenerator::Sphere(radius, segments, rings, color); }));
  } else if (shape == "plane") {
    float w = num("width", 10), d = num("depth", 10);
    int cx = count("cellsX", 1), cz = count("cellsZ", 1);
    std::string key = "plane " + std::to_string(w) + " " + std::to_string(d) + " " + std::to_string(cx) + " " +
                      std::to_string(cz) + " " + tint;
    r.SetMesh(SharedShape(key, [&] { return MeshGenerator::Plane(w, d, cx, cz, color); }));
  } else {
    return err = "unknown shape '" + shape + "'", false;
  }
  return true;
}

// The renderer's own material, made on first use by a material field.
Material& OwnMaterial(MeshRenderer& r) {
  // A renderer without a material gets a fresh one, already marked as its own. Otherwise
  // material() clones the shared one on the first call and returns that same copy afterwards, so
  // several fields add up in one material.
  if (!r.sharedMaterial()) r.SetMaterial(Material::Create("Material"));
  return *r.material();
}

// Turns a setter into a field reader. T has to be named at the call, since it can't be deduced
// from a lambda passed as a std::function.
template <typename T>
std::function<bool(MeshRenderer&, const json&, FieldContext&, std::string&)> MaterialField(
    std::function<void(Material&, const T&)> apply) {
  return [apply](MeshRenderer& r, const json& j, FieldContext& ctx, std::string& err) {
    T value{};
    // Read before OwnMaterial is called, so a bad value neither makes nor clones a material.
    if (!FieldTraits<T>::Read(j, value, ctx, err)) return false;
    apply(OwnMaterial(r), value);
    return true;
  };
}

// A layer mask as a number or as a list of layer names.
bool ReadLayerMask(std::uint32_t& mask, const json& j, FieldContext& ctx, std::string& err) {
  if (j.is_number_integer()) {
    // Keeps the low 32 bits, so -1 selects all 32 layers.
    mask = static_cast<std::uint32_t>(j.get<long long>());
    return true;
  }
  if (!j.is_array()) return err = "expected a mask or a list of layer names", false;
  // Names add to an empty mask, so an empty list selects no layer.
  mask = 0;
  for (const json& n : j) {
    if (!n.is_string()) return err = "layer names must be strings", false;
    // Names can be looked up only through an engine. Without one in the context a name is reported
    // as unknown, while a numeric mask still works.
    int layer = ctx.engine ? ctx.engine->layers().NameToLayer(n.get<std::string>()) : -1;
    if (layer < 0) return err = "no layer named '" + n.get<std::string>() + "'", false;
    // Layers 2 and 5 give 4 + 32 = 36. Naming a layer twice changes nothing.
    mask |= 1u << layer;
  }
  return true;
}

}  // namespace

void RegisterRenderComponents(ComponentRegistry& registry) {
  EnumNames::Register<MaterialShader>({"Lit", "Unlit"});
  EnumNames::Register<ClearMode>({"Sky", "SolidColor", "DepthOnly", "Nothing"});
  EnumNames::Register<LightShadows>({"None", "Soft"});

  // The material fields here, texture included, go through OwnMaterial, so loading one renderer
  // leaves a material shared with others as it was.
  registry.Register<MeshRenderer>("MeshRenderer")
      .Custom("mesh", ReadMesh)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Custom("color", MaterialField<Vec4>([](Material& m, const Vec4& c) { m.SetMainColor(c); }))
      .Custom("shader", MaterialField<MaterialShader>([](Material& m, const MaterialShader& s) { m.shader = s; }))
      .Custom("doubleSided", MaterialField<bool>([](Material& m, const bool& b) { m.doubleSided = b; }))
      .Custom("transparent", MaterialField<bool>([](Material& m, const bool& b) { m.transparent = b; }))
      .Custom("renderQueue", MaterialField<int>([](Material& m, const int& q) { m.renderQueue = q; }))
      .Custom("texture", [](MeshRenderer& r, const json& j, FieldContext& ctx, std::string& err) {
        if (!j.is_string()) return err = "expected a texture path under assets/", false;
        std::string path = ctx.engine ? ctx.engine->AssetPath(j.get<std::string>()) : j.get<std::string>();
        // Loaded before the material is touched: a texture that can't be read fails the field and
        // leaves the material alone.
        auto tex = Texture::Load(path);
        if (!tex) return err = "cannot read texture " + path, false;
        OwnMaterial(r).mainTexture = tex;
        return true;
      });

  registry.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView, FieldRange{1, 179})
      .Field("nearClipPlane", &Camera::nearClipPlane, FieldRange{0.001, 100000})
      .Field("farClipPlane", &Camera::farClipPlane, FieldRange{0.01, 100000})
      .Field("depth", &Camera::depth, FieldRange{-100000, 100000})
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize, FieldRange{0.001, 100000})
      .Custom("cullingMask",
              [](Camera& c, const json& j, FieldContext& ctx, std::string& err) {
                return ReadLayerMask(c.cullingMask, j, ctx, err);
              })
      .Custom("rect", [](Camera& c, const json& j, FieldContext&, std::string& err) {
        // Read into a local array first, so the camera's rect changes only when all four numbers
        // are good.
        float v[4];
        if (!ReadFloats(j, v, 4, err)) return false;
        c.rect = {v[0], v[1], v[2], v[3]};
        return true;
      });

  registry.Register<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity, FieldRange{0, 100})
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength, FieldRange{0, 1});

  registry.Register<RenderSettings>("RenderSettings")
      .Field("ambientSkyColor", &RenderSettings::ambientSkyColor)
      .Field("ambientGroundColor", &RenderSettings::ambientGroundColor)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStartDistance", &RenderSettings::fogStartDistance, FieldRange{0, 100000})
      .Field("fogEndDistance", &RenderSettings::fogEndDistance, FieldRange{0, 100000})
      .Field("skyTopColor", &RenderSettings::skyTopColor)
      .Field("skyHorizonColor", &RenderSettings::skyHorizonColor)
      .Field("skyGroundColor", &RenderSettings::skyGroundColor)
      .Field("shadowDistance", &RenderSettings::shadowDistance, FieldRange{0, 100000});

  // These readers use the ModelRenderer setters instead of OwnMaterial. Going through OwnMaterial
  // would give each renderer a private material and end the sharing between equal models.
  registry.Register<ModelRenderer>("ModelRenderer")
      .Custom("model",
              [](ModelRenderer& r, const json& j, FieldContext& ctx, std::string& err) {
                std::string name;
                if (!FieldTraits<std::string>::Read(j, name, ctx, err)) return false;
                // An unknown name is no error here: the mesh becomes null, the field still
                // succeeds, and Awake logs the warning.
                r.SetModel(name);
                return true;
              })
      .Custom("color",
              [](ModelRenderer& r, const json& j, FieldContext& ctx, std::string& err) {
                Color c;
                if (!FieldTraits<Color>::Read(j, c, ctx, err)) return false;
                // Each setter applies model, colour and shading together, so their order in the
                // file does not matter. A red colour followed by unlit first picks the lit red
                // material, then swaps it for the unlit red one.
                r.SetColor(c);
                return true;
              })
      .Custom("unlit",
              [](ModelRenderer& r, const json& j, FieldContext& ctx, std::string& err) {
                bool v = false;
                if (!FieldTraits<bool>::Read(j, v, ctx, err)) return false;
                r.SetUnlit(v);
                return true;
              })
      .Custom("castShadows", [](ModelRenderer& r, const json& j, FieldContext& ctx, std::string& err) {
        // castShadows is declared in MeshRenderer, and the value is read straight into that
        // inherited member.
        return FieldTraits<bool>::Read(j, r.castShadows, ctx, err);
      });
}

}  // namespace engine
