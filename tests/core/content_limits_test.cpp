// Content that would crash, hang or bloat the game is refused with a clear error: values
// outside a field's range keep the default, deep nesting and multiplied content stop at
// their limits, and a message never carries a whole value.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "core_test_util.h"
#include "platform/core/scene_instantiator.h"
#include "platform/core/template_library.h"
#include "platform/core/world.h"

namespace engine::coretest {
namespace {

using nlohmann::json;

// A component with ranged and unranged numbers, as a registration file declares them.
class Ranged : public Component {
 public:
  // The initial values below are what a refused value must leave in place, so the tests compare
  // against them directly.
  float friction = 0.5f;
  int lanes = 2;
  float free = 1.0f;
  std::uint8_t small = 7;
  enum class Mode { Slow, Fast } mode = Mode::Fast;
  bool on = true;
  Color tint{0.5f, 0.5f, 0.5f, 1};
};

// Makes a whole area, as a world generator does: scene files only.
class Area : public Component {};

// Each test gets its own engine, world, log and temp folder. Tests put JSON in the template
// library, instantiate it, then check both the resulting objects and the logged errors, since a
// refusal has to show in both.
class ContentLimitsTest : public ::testing::Test {
 protected:
  // Types must be registered before any content names them. "free" and "small" are given no
  // FieldRange, yet the tests still expect limits: -1000000 .. 1000000 for the float and 0 .. 255
  // for the byte. The enum's expected 0 .. 1 matches its two registered names.
  ContentLimitsTest() {
    RegisterTestComponents(t->registry());
    t->registry()
        .Register<Ranged>("Ranged")
        .Field("friction", &Ranged::friction, FieldRange{0, 10})
        .Field("lanes", &Ranged::lanes, FieldRange{1, 8})
        .Field("free", &Ranged::free)
        .Field("small", &Ranged::small)
        .Field("mode", &Ranged::mode)
        .Field("on", &Ranged::on)
        .Field("tint", &Ranged::tint);
    EnumNames::Register<Ranged::Mode>({"Slow", "Fast"});
    t->registry().Register<Area>("Area").SceneOnly();
  }
  // Builds `text` as a template; the first root or null.
  GameObject* Build(const std::string& text) {
    // Each call reuses the same path, so a test that calls this in a loop relies on the newest
    // document replacing the one before. Malformed text throws from json::parse before anything is
    // built.
    t->templates().Put("templates/t.json", json::parse(text));
    return SceneInstantiator::InstantiateNow(t.engine(), "templates/t.json", t->world().activeScene(), nullptr);
  }
  // Joined into one string so that a failed check prints what was really logged.
  std::string Errors() const {
    std::string all;
    for (auto& e : t.log.Entries(LogLevel::Error)) all += e.message + "\n";
    return all;
  }

  // Declared before the engine because OptionsFor reads its path. Members are destroyed in
  // reverse, so the engine is gone before the folder is removed.
  TempDir dir;
  testing::TestEngine t{OptionsFor(dir)};
};

TEST_F(ContentLimitsTest, NumbersOutsideTheirRangeOrTypeKeepTheDefaultWithANamedError) {
  struct Case {
    const char* field;
    const char* value;  // raw JSON text
    const char* expected;  // part of the error
  };
  // Several values would look plausible after a careless cast: 300 cut to a byte is 300 - 256 =
  // 44, 2.5 truncated is 2, and 18446744073709551615 taken as a signed 64-bit number is -1. 1e39
  // fits a double but exceeds the largest float, about 3.4e38.
  const Case cases[] = {
      {"friction", "-0.5", "-0.5 is outside 0 .. 10; keeps the default 0.5"},
      {"friction", "1e308", "is outside 0 .. 10"},
      {"lanes", "9", "9 is outside 1 .. 8; keeps the default 2"},
      {"lanes", "2.5", "expected an integer"},
      {"lanes", "18446744073709551615", "outside"},
      {"free", "1e39", "is outside"},
      {"free", "1.8e19", "1.8e+19 is outside -1000000 .. 1000000; keeps the default 1"},
      {"free", "-1e308", "is outside"},
      {"free", "\"fast\"", "expected a number; keeps the default 1"},
      {"small", "300", "300 is outside 0 .. 255; keeps the default 7"},
      {"small", "-1", "outside"},
      // Not numbers in disguise: a flag, a member and a colour hold only what they can mean.
      {"on", "18446744073709551615", "expected a boolean (number given)"},
      {"on", "-5", "expected a boolean"},
      {"mode", "-5", "-5 is outside 0 .. 1"},
      {"mode", "2", "2 is outside 0 .. 1"},
      {"tint", "[1, 1, -5, 1]", "channel 2 (-5) is outside 0 .. 16; keeps the default"},
      {"tint", "[1e5, 1, 1]", "channel 0 (100000) is outside 0 .. 16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value);
    // The error count below is per case, so messages from the previous case must go first.
    t.log.Clear();
    // The raw string ends on an opening quote that the field name then closes, giving for the
    // first case {"type": "Ranged", "friction": -0.5}.
    GameObject* go = Build(std::string(R"({"objects": [{"name": "Road", "components": [{"type": "Ranged", ")") +
                           c.field + "\": " + c.value + "}]}]}");
    // A bad field costs only that field: the object and its component are still created.
    ASSERT_NE(go, nullptr);
    const Ranged* r = go->GetComponent<Ranged>();
    ASSERT_NE(r, nullptr);
    // Every field is compared, not just the one under test, so a refused value that spills into a
    // neighbour also fails.
    EXPECT_EQ(r->friction, 0.5f);
    EXPECT_EQ(r->lanes, 2);
    EXPECT_EQ(r->free, 1.0f);
    EXPECT_EQ(r->small, 7);
    EXPECT_EQ(r->mode, Ranged::Mode::Fast);
    EXPECT_TRUE(r->on);
    EXPECT_EQ(r->tint, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(t.log.Count(LogLevel::Error), 1) << Errors();
    EXPECT_TRUE(t.log.Contains(std::string("templates/t.json: object 'Road': component Ranged, field '") + c.field +
                               "': "))
        << Errors();
    EXPECT_TRUE(t.log.Contains(c.expected)) << Errors();
  }
}

TEST_F(ContentLimitsTest, ValuesInsideTheRangeAreRead) {
  // Limits are inclusive: 10, 8 and 255 are upper ends, -1e6 and mode 0 lower ends. A flag takes
  // the number 0 as false although -5 is refused, and a colour of three numbers gets alpha 1. Each
  // value differs from its default, so an ignored field would show.
  GameObject* go = Build(R"({"objects": [{"components": [
      {"type": "Ranged", "friction": 10, "lanes": 8, "free": -1e6, "small": 255, "mode": 0, "on": 0,
       "tint": [1.8, 1.05, 0.8]}]}]})");
  ASSERT_NE(go, nullptr);
  const Ranged* r = go->GetComponent<Ranged>();
  EXPECT_EQ(r->friction, 10.0f);
  EXPECT_EQ(r->lanes, 8);
  EXPECT_EQ(r->free, -1e6f);
  EXPECT_EQ(r->small, 255);
  EXPECT_EQ(r->mode, Ranged::Mode::Slow);
  EXPECT_FALSE(r->on);
  EXPECT_EQ(r->tint, Color(1.8f, 1.05f, 0.8f, 1));
  EXPECT_EQ(t.log.Count(LogLevel::Error), 0) << Errors();
}

TEST_F(ContentLimitsTest, NonFiniteVectorsAndPositionsKeepTheDefault) {
  GameObject* go = Build(R"({"objects": [{"name": "A", "transform": {"position": [1, 1e39, 0]},
      "components": [{"type": "Fields", "offset": [0, 0, -1e300]}]}]})");
  ASSERT_NE(go, nullptr);
  // One bad component refuses the whole vector: x stays 0 although the 1 given for it was valid.
  EXPECT_EQ(go->transform().localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(go->GetComponent<Fields>()->offset, Vec3(0, 0, 0));
  EXPECT_EQ(t.log.Count(LogLevel::Error), 2) << Errors();
  EXPECT_TRUE(t.log.Contains("(1e+39) is outside -1000000 .. 1000000; keeps the default")) << Errors();
}

// Nesting builds a chain of `depth` objects, each the child of the one before.
std::string Chain(int depth) {
  std::string text = R"({"objects": [)";
  // The first loop opens the levels and the second closes them; the last "]}" closes the outer
  // document. Chain(2) holds one object "n" whose only child is another "n" with an empty child
  // list.
  for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

TEST_F(ContentLimitsTest, DeepNestingStopsAtTheLimitWithOneError) {
  // Far deeper than any stack would take if the loader recursed.
  const int depth = 100000;
  json doc = json::parse(Chain(depth));
  // Counting stops at the same depth as building, so the count matches the objects made below. It
  // has to run before doc is moved from.
  EXPECT_EQ(SceneInstantiator::CountObjects(doc), SceneInstantiator::MAX_DEPTH);
  // Moved rather than copied: copying a json value copies its children recursively, which at this
  // depth could exhaust the stack.
  t->templates().Put("templates/t.json", std::move(doc));
  SceneInstantiator::InstantiateNow(t.engine(), "templates/t.json", t->world().activeScene(), nullptr);
  int objects = 0;
  t->world().ForEachObject([&](GameObject&) { ++objects; }, true);
  EXPECT_EQ(objects, SceneInstantiator::MAX_DEPTH);
  EXPECT_EQ(t.log.Count(LogLevel::Error), 1) << Errors();
  EXPECT_TRUE(t.log.Contains("nested deeper than 256 levels")) << Errors();
}

TEST_F(ContentLimitsTest, MultipliedContentIsCappedPerTemplateAndPerObject) {
  json many = {{"objects", json::array()}};
  // The <= makes one object more than the cap, 513 against 512.
  for (int i = 0; i <= SceneInstantiator::MAX_TEMPLATE_OBJECTS; ++i) many["objects"].push_back({{"name", "prop"}});
  t->templates().Put("templates/many.json", many);
  // An oversized template is refused whole, and the object naming it is not created either.
  EXPECT_EQ(Build(R"({"objects": [{"name": "Street", "template": "template:templates/many.json"}]})"), nullptr);
  EXPECT_TRUE(t.log.Contains("has 513 objects, more than the 512 a template may have")) << Errors();

  t.log.Clear();
  json components = json::array();
  for (int i = 0; i < 100000; ++i) components.push_back({{"type", "Hooks"}});
  // The extra braces make "objects" an array holding one object; without them the pairs would
  // become the object itself.
  t->templates().Put("templates/t.json", {{"objects", {{{"name", "Heavy"}, {"components", components}}}}});
  GameObject* go =
      SceneInstantiator::InstantiateNow(t.engine(), "templates/t.json", t->world().activeScene(), nullptr);
  ASSERT_NE(go, nullptr);
  // Unlike an oversized template, an overfull object is kept with its first 64 components' worth,
  // and the surplus is dropped.
  EXPECT_EQ(go->GetComponents<Hooks>().size(), static_cast<std::size_t>(SceneInstantiator::MAX_COMPONENTS));
  EXPECT_TRUE(t.log.Contains("100000 components, more than the 64 an object may have")) << Errors();
}

TEST_F(ContentLimitsTest, ATemplateStampedByCodeIsHeldToTheSameCap) {
  // A prop template the city places by the hundred: a thousand objects in it would be a
  // million in the city.
  json many = {{"objects", json::array()}};
  for (int i = 0; i < 1000; ++i) many["objects"].push_back({{"name", "part"}});
  t->templates().Put("templates/props/lamp.json", many);
  // Both overloads must refuse, and the zero count below shows that no partial copy stays in the
  // world.
  EXPECT_EQ(t->Instantiate(TemplateRef{"templates/props/lamp.json"}, Vec3(0), Quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(t->Instantiate(TemplateRef{"templates/props/lamp.json"}), nullptr);
  int objects = 0;
  t->world().ForEachObject([&](GameObject&) { ++objects; }, true);
  EXPECT_EQ(objects, 0);
  EXPECT_EQ(t.log.CountContaining("templates/props/lamp.json: template of 1000 objects, more than the 512"), 1)
      << "said once, however often it is stamped: " << Errors();
}

TEST_F(ContentLimitsTest, SceneOnlyTypesAreRefusedInTemplatesAndKeptInScenes) {
  t->templates().Put("templates/props/lamp.json",
                     json::parse(R"({"objects": [{"name": "Lamp", "components": [{"type": "Area"}, {"type": "Keep"}]}]})"));
  GameObject* lamp = t->Instantiate(TemplateRef{"templates/props/lamp.json"});
  ASSERT_NE(lamp, nullptr);
  // Only the scene-only component is left out; the lamp and its other component remain.
  EXPECT_EQ(lamp->GetComponent<Area>(), nullptr);
  EXPECT_NE(lamp->GetComponent<Keep>(), nullptr);
  EXPECT_TRUE(t.log.Contains("templates/props/lamp.json: object 'Lamp': component Area belongs in a scene file, "
                             "not in a template; not added"))
      << Errors();

  // The same component in a scene file, and a template that a scene names, as the loader reads them.
  t.log.Clear();
  auto scene = std::make_shared<json>(json::parse(R"({"objects": [{"name": "City", "components": [{"type": "Area"}]},
      {"name": "Street", "template": "templates/props/lamp.json"}]})"));
  // Built directly from a document under a scene path, not through the template library, so Area
  // is allowed on City but still refused inside the lamp that Street names.
  SceneInstantiator inst(t.engine(), scene, "scenes/city.json", t->world().activeScene());
  inst.Step(0);
  // Stops the test here if that single step did not build both roots, as the lines below index
  // them.
  ASSERT_EQ(inst.roots().size(), 2u);
  EXPECT_NE(inst.roots()[0]->GetComponent<Area>(), nullptr);
  EXPECT_EQ(inst.roots()[1]->GetComponent<Area>(), nullptr);
  // Depends on the stamping at the top of this test: the lamp's error was logged there and then
  // cleared.
  EXPECT_EQ(t.log.Count(LogLevel::Error), 0) << "the lamp's problem was said when it was first stamped: " << Errors();
}

TEST_F(ContentLimitsTest, MessagesDescribeABadValueByTypeAndShortPrefixOnly) {
  const std::string longName(5000, 'x');
  // The initializer list below copies this value recursively, so its depth must stay far below the
  // 100000 used for the nesting test.
  json doc = json::parse(Chain(2000));  // deep, so dumping it would be long and recursive
  json scene = {{"objects", {{{"name", "A"}, {"layer", doc}}, {{"name", "B"}, {"layer", longName}},
                             {{"name", "C"}, {"components", {{{"type", longName}}}}},
                             {{"name", "D"}, {"layer", std::numeric_limits<std::int64_t>::min()}}}}};
  t->templates().Put("templates/t.json", scene);
  SceneInstantiator::InstantiateNow(t.engine(), "templates/t.json", t->world().activeScene(), nullptr);
  // One error per object, so a bad layer or type does not stop the objects after it.
  ASSERT_EQ(t.log.Count(LogLevel::Error), 4) << Errors();
  for (auto& e : t.log.Entries(LogLevel::Error)) EXPECT_LT(e.message.size(), 160u) << e.message;
  EXPECT_TRUE(t.log.Contains("unknown layer (object of 1 element(s))")) << Errors();
  EXPECT_TRUE(t.log.Contains("unknown layer (string \"xxxxxxxxxxxxxxxxxxxxxxxx...\")")) << Errors();
  // The lowest 64-bit integer has no positive counterpart, so printing it by negating first would
  // overflow; the message must carry it in full.
  EXPECT_TRUE(t.log.Contains("unknown layer (number -9223372036854775808)")) << Errors();
}

}  // namespace
}  // namespace engine::coretest
