// The game's components refuse numbers a designer could not mean (a negative mass, a field
// of view of nothing, a volume above full) with an error naming the field, and keep the
// default; the values the real scenes use and the ends of each range are read as given.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_install.h"
#include "app/zone_trigger.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_instantiator.h"
#include "platform/core/template_library.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/traffic/traffic_spawner.h"
#include "platform/ui/ui_root.h"
#include "platform/vehicle/vehicle_audio.h"
#include "support/test_engine.h"
#include "vehicle/cockpit_gauges.h"
#include "vehicle/crashable.h"

namespace tarmac {
namespace {

using engine::GameObject;
using engine::LogLevel;

// Turns a pointer to a data member into a reader that fetches the component from the object and
// widens the value to double, so int and float fields share one table. The component must be on
// the object, as the pointer is not checked.
template <typename C, typename M>
std::function<double(GameObject&)> Member(M C::*member) {
  return [member](GameObject& go) { return static_cast<double>(go.GetComponent<C>()->*member); };
}

// The volume is reached through an accessor, not a public field, so Member cannot read it.
double SourceVolume(GameObject& go) { return go.GetComponent<engine::AudioSource>()->volume(); }

// One field of one component, loaded from a template with the given value.
struct Case {
  const char* type;
  const char* field;
  // Pasted into the template without quotes, so "1e7" arrives as a number and not as a string.
  const char* value;     // raw JSON text
  const char* expected;  // part of the error; empty: the value is read
  std::function<double(GameObject&)> read;
  // For a refused value this is the component's default, otherwise the value given.
  double after;  // the field's value after loading
};

TEST(ContentFieldRanges, GameFieldsOutsideTheirRangeKeepTheDefaultWithANamedError) {
  engine::testing::TestEngine t;
  // Templates name components by type, so the game's types have to be registered before the first
  // one is instantiated.
  RegisterGameComponents(t->registry());
  // Refused rows mostly spell out the default in the message and again in the last column, so
  // changing a component's default means updating both. Rows with an empty message are accepted
  // values, among them range ends such as -1 for sceneIndex and -360 for sweepAngle.
  const Case cases[] = {
      {"Crashable", "mass", "-5", "-5 is outside 0.001 .. 100000; keeps the default 5", Member(&Crashable::mass), 5},
      {"Crashable", "mass", "1900", "", Member(&Crashable::mass), 1900},
      {"Crashable", "resetDistance", "-1", "is outside 0 .. 100000; keeps the default 40",
       Member(&Crashable::resetDistance), 40},
      {"Camera", "fieldOfView", "0", "0 is outside 1 .. 179; keeps the default 60",
       Member(&engine::Camera::fieldOfView), 60},
      {"Camera", "nearClipPlane", "0", "0 is outside 0.001 .. 100000", Member(&engine::Camera::nearClipPlane), 0.3f},
      {"Camera", "farClipPlane", "1500", "", Member(&engine::Camera::farClipPlane), 1500},
      {"VehicleAudio", "idleVolume", "2", "2 is outside 0 .. 1; keeps the default 0.35",
       Member(&engine::VehicleAudio::idleVolume), 0.35f},
      {"VehicleAudio", "redlinePitch", "4", "", Member(&engine::VehicleAudio::redlinePitch), 4},
      {"TrafficSpawner", "targetCars", "-3", "-3 is outside 0 .. 10000; keeps the default 40",
       Member(&engine::TrafficSpawner::targetCars), 40},
      {"RenderSettings", "fogEndDistance", "1e7", "is outside 0 .. 100000; keeps the default 350",
       Member(&engine::RenderSettings::fogEndDistance), engine::RenderSettings{}.fogEndDistance},
      {"ZoneTrigger", "sceneIndex", "65", "65 is outside -1 .. 64; keeps the default -1",
       Member(&ZoneTrigger::sceneIndex), -1},
      {"ZoneTrigger", "sceneIndex", "-1", "", Member(&ZoneTrigger::sceneIndex), -1},
      {"UIRoot", "referenceWidth", "0", "0 is outside 1 .. 100000; keeps the default 1280",
       Member(&engine::UIRoot::referenceWidth), 1280},
      {"CockpitGauges", "sweepAngle", "720", "720 is outside -360 .. 360; keeps the default 240",
       Member(&CockpitGauges::sweepAngle), 240},
      {"CockpitGauges", "sweepAngle", "-360", "", Member(&CockpitGauges::sweepAngle), -360},
      {"Rigidbody", "mass", "-5", "-5 is outside 0.001 .. 10000000; keeps the default 1",
       [](GameObject& go) { return static_cast<double>(go.GetComponent<engine::Rigidbody>()->mass()); }, 1},
      {"AudioSource", "volume", "1.5", "1.5 is outside 0 .. 1; keeps the default 1", SourceVolume, 1},
      {"AudioSource", "maxDistance", "-5", "-5 is outside 0 .. 100000; keeps the default",
       [](GameObject& go) { return static_cast<double>(go.GetComponent<engine::AudioSource>()->maxDistance()); },
       engine::AudioSource{}.maxDistance()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field + " = " + c.value);
    // Without this, an error logged by an earlier row could satisfy a later one, or fail a row
    // that expects none.
    t.log.Clear();
    // The same path is filled anew for each row. For the first, the component part reads {"type":
    // "Crashable", "mass": -5}.
    t->templates().Put("templates/ranged.json",
                       nlohmann::json::parse(std::string(R"({"objects": [{"name": "Thing", "components": [{"type": ")") +
                                             c.type + "\", \"" + c.field + "\": " + c.value + "}]}]}"));
    GameObject* go = engine::SceneInstantiator::InstantiateNow(t.engine(), "templates/ranged.json",
                                                               t->world().activeScene(), nullptr);
    // A refused number costs only that field; the object and its component must still be built.
    ASSERT_NE(go, nullptr);
    // Compared as floats, because a default such as 0.3f widened to double is not the double 0.3.
    EXPECT_FLOAT_EQ(static_cast<float>(c.read(*go)), static_cast<float>(c.after));
    // The message must lead a designer to the spot: template path, object name, component type and
    // field.
    const std::string where =
        std::string("templates/ranged.json: object 'Thing': component ") + c.type + ", field '" + c.field + "': ";
    // Tests the first character, which is the terminating zero when no error is expected.
    if (*c.expected) {
      EXPECT_TRUE(t.log.Contains(where)) << where;
      EXPECT_TRUE(t.log.Contains(c.expected));
    } else {
      // Looks only for the range error, so other log lines do not fail an accepted value.
      EXPECT_FALSE(t.log.Contains("is outside"));
    }
    // Destroyed at once, so that things like a camera or a traffic spawner from one row are gone
    // before the next is loaded.
    t->world().DestroyImmediate(go);
  }
}

}  // namespace
}  // namespace tarmac
