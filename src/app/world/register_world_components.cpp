/*
 * Registers what a world scene file can name: the engine's render types, ModelRenderer and the
 * generators. Three styles of registration are used. Render types list their fields directly and
 * are skipped when already present, ModelRenderer parses its values through custom readers, and
 * generators take their fields from the parameter table that each class supplies.
 * RegisterWorldComponents runs all of them on the same registry.
 */
#include "app/world/register_world_components.h"

#include "app/world/city_generator.h"
#include "app/world/country_generator.h"
#include "app/world/forest_generator.h"
#include "app/world/park_generator.h"
#include "app/world/world_lane_graph.h"
#include "app/world/zone_stand_in_generator.h"
#include "app/world/model_renderer.h"
#include "platform/core/component_registration.h"
#include "platform/core/component_registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"

namespace tarmac {

namespace {

// C and P are both deduced from the member pointer, so params has to be declared in the generator
// class itself. For a member inherited from a base, the pointer would have the base's type and C
// would become the base.
template <typename C, typename P>
void RegisterGenerator(engine::ComponentRegistry& registry, const char* name, const ParamTable<P>& fields,
                       P C::*params) {
  auto builder = registry.Register<C>(name);
  // The table describes fields of P, not of C; the member pointer tells the builder where P sits
  // inside the component. A setting added to a generator's table therefore needs no change here.
  fields.RegisterOn(builder, params);
}

void RegisterModelRenderer(engine::ComponentRegistry& registry) {
  using engine::FieldContext;
  using engine::FieldTraits;
  // Model, colour and unlit go through setters, so they cannot be bound as plain member pointers.
  // Each reader parses into a local first and calls the setter only on success; on failure it
  // returns false, with err passed on to the reader for the message, and the setter is not called.
  registry.Register<ModelRenderer>("ModelRenderer")
      .Custom("model",
              [](ModelRenderer& r, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
                std::string name;
                if (!FieldTraits<std::string>::Read(j, name, ctx, err)) return false;
                r.SetModel(name);
                return true;
              })
      .Custom("color",
              [](ModelRenderer& r, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
                engine::Color c;
                if (!FieldTraits<engine::Color>::Read(j, c, ctx, err)) return false;
                r.SetColor(c);
                return true;
              })
      .Custom("unlit",
              [](ModelRenderer& r, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
                bool v = false;
                if (!FieldTraits<bool>::Read(j, v, ctx, err)) return false;
                r.SetUnlit(v);
                return true;
              })
      .Custom("castShadows", [](ModelRenderer& r, const nlohmann::json& j, FieldContext& ctx, std::string& err) {
        return FieldTraits<bool>::Read(j, r.castShadows, ctx, err);
      });
}

// The render module's scene types, for as long as that module does not register them.
void RegisterRenderTypes(engine::ComponentRegistry& registry) {
  using namespace engine;
  // The enum names are checked separately from the component types below, so either can already be
  // present without blocking the other. As with other enums, the order of the strings has to
  // follow the enumerators.
  if (!EnumNames::Get<LightShadows>()) EnumNames::Register<LightShadows>({"None", "Soft"});
  if (!EnumNames::Get<ClearMode>()) EnumNames::Register<ClearMode>({"Sky", "SolidColor", "DepthOnly", "Nothing"});
  // The check sees only what was registered before this call. If "Light" is already there, its
  // existing field list stays as it is and none of the fields below are added.
  if (!registry.Find("Light"))
    registry.Register<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
  if (!registry.Find("RenderSettings"))
    registry.Register<RenderSettings>("RenderSettings")
        .Field("ambientSkyColor", &RenderSettings::ambientSkyColor)
        .Field("ambientGroundColor", &RenderSettings::ambientGroundColor)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance)
        .Field("skyTopColor", &RenderSettings::skyTopColor)
        .Field("skyHorizonColor", &RenderSettings::skyHorizonColor)
        .Field("skyGroundColor", &RenderSettings::skyGroundColor)
        .Field("shadowDistance", &RenderSettings::shadowDistance);
  if (!registry.Find("Camera"))
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
}

}  // namespace

// Adding a generator takes one more line here, provided the class has a static Fields() table and
// a public params member of the matching type. WorldLaneGraph meets the same two conditions and so
// uses the same helper.
void RegisterWorldComponents(engine::ComponentRegistry& registry) {
  RegisterRenderTypes(registry);
  RegisterModelRenderer(registry);
  RegisterGenerator(registry, "CityGenerator", CityGenerator::Fields(), &CityGenerator::params);
  RegisterGenerator(registry, "ForestGenerator", ForestGenerator::Fields(), &ForestGenerator::params);
  RegisterGenerator(registry, "CountryGenerator", CountryGenerator::Fields(), &CountryGenerator::params);
  RegisterGenerator(registry, "ZoneStandInGenerator", ZoneStandInGenerator::Fields(), &ZoneStandInGenerator::params);
  RegisterGenerator(registry, "ParkGenerator", ParkGenerator::Fields(), &ParkGenerator::params);
  RegisterGenerator(registry, "WorldLaneGraph", WorldLaneGraph::Fields(), &WorldLaneGraph::params);
}

}  // namespace tarmac
