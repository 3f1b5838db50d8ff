// The JSON scene and template loader: fields, "@id" references, templates, bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_util.h"

namespace engine::coretest {
namespace {

class SceneFileTest : public ::testing::Test {
 protected:
  // The engine's options are made from `dir`, which must therefore be constructed first. The
  // component types are registered before any load, because scene files name them by string.
  SceneFileTest() : t(OptionsFor(dir)) { RegisterTestComponents(t->registry()); }

  // Writes the scene, loads it as build index 0 (single, plain) and runs one frame.
  void LoadScene(const std::string& text, const std::string& file = "scenes/s.json") {
    // Empty text writes nothing, which is how a test asks for a file that does not exist.
    if (!text.empty()) dir.Write(file, text);
    t->scenes().SetBuildList({file});
    t->scenes().LoadScene(0);
    // LoadScene only requests the load. The scene is built at the end of a frame, so its objects
    // can be looked up only after this step.
    t.Step();
  }
  // Gives null when the object is missing as well as when it has no Fields, so callers check the
  // result before using it.
  Fields* FieldsOf(const char* name) {
    GameObject* go = t->Find(name);
    return go ? go->GetComponent<Fields>() : nullptr;
  }

  // Keep this above `t`: members are built in order and destroyed in reverse, so the folder exists
  // before the engine and outlasts it.
  TempDir dir;
  testing::TestEngine t;
};

TEST_F(SceneFileTest, ReadsObjectsFieldsAndHierarchy) {
  LoadScene(R"({"objects": [
    {"id": "car", "name": "Car", "tag": "Player", "layer": 3, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [{"type": "Fields", "speed": 2.5, "count": 4, "flag": true, "text": "hola", "offset": [0, 1, 0],
                     "prefab": "template:templates/box.json"}],
     "children": [{"name": "Wheel", "active": false, "transform": {"position": [0, 0, 1]}}]},
    {"name": "Off", "components": [{"type": "Hooks", "enabled": false}]}
  ]})");
  // Unknown fields and wrong types are logged as errors, so zero errors means that every entry was
  // accepted.
  EXPECT_EQ(t.log.Count(LogLevel::Error), 0);
  Fields* f = FieldsOf("Car");
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(f->speed, 2.5f);
  EXPECT_EQ(f->count, 4);
  EXPECT_TRUE(f->flag);
  EXPECT_EQ(f->text, "hola");
  EXPECT_FLOAT_EQ(f->offset.y, 1.0f);
  // The "template:" prefix marks the kind of value in the file and is not part of the stored path.
  EXPECT_EQ(f->prefab.path, "templates/box.json");
  GameObject* car = f->gameObject();
  EXPECT_EQ(car->tag(), "Player");
  EXPECT_EQ(car->layer(), 3);
  EXPECT_EQ(t->FindWithTag("Player"), car);
  Transform* wheel = car->transform().Find("Wheel");
  ASSERT_NE(wheel, nullptr);
  EXPECT_FALSE(wheel->gameObject()->activeSelf());
  Vec3 wp = wheel->position();  // (0,0,1) under a car turned 90 degrees at (1,2,3)
  // The turn maps the wheel's local +Z to world +X, so x = 1 + 1 = 2 and z stays 3.
  EXPECT_NEAR(wp.x, 2, 1e-4);
  EXPECT_NEAR(wp.z, 3, 1e-4);
  GameObject* off = t->Find("Off");
  ASSERT_NE(off, nullptr);
  // A disabled component is still created and can be found; only its enabled state differs.
  EXPECT_FALSE(off->GetComponent<Hooks>()->enabled());
}

TEST_F(SceneFileTest, ReferencesResolveInASecondPhaseBeforeAnyAwake) {
  // A points to an object further down, B to an earlier one, and C to a child nested inside
  // another object. An explicit null is valid: it leaves the reference empty without an error.
  LoadScene(R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "Fields", "target": "@b", "peer": "@b", "list": ["@b", "@a"]}]},
    {"id": "b", "name": "B", "components": [{"type": "Fields", "target": "@a", "peer": "@a"}],
     "children": [{"id": "deep", "name": "Deep"}]},
    {"name": "C", "components": [{"type": "Fields", "target": "@deep", "peer": null}]}
  ]})");
  EXPECT_EQ(t.log.Count(LogLevel::Error), 0);
  Fields* a = FieldsOf("A");
  Fields* b = FieldsOf("B");
  Fields* c = FieldsOf("C");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->target.Get(), b->gameObject()) << "forward reference";
  EXPECT_EQ(b->target.Get(), a->gameObject()) << "backward reference";
  EXPECT_EQ(a->peer.Get(), b);
  EXPECT_EQ(b->peer.Get(), a);
  ASSERT_EQ(a->list.size(), 2u);
  EXPECT_EQ(a->list[0].Get(), b->gameObject());
  EXPECT_EQ(a->list[1].Get(), a->gameObject());
  EXPECT_EQ(c->target.Get(), t->Find("B/Deep"));
  EXPECT_FALSE(c->peer);
  // A is the hard case: its target stands later in the file, so an Awake run while the objects are
  // being created would still find it empty.
  EXPECT_TRUE(a->targetSetInAwake && b->targetSetInAwake && c->targetSetInAwake);
}

struct BadCase {
  const char* what;
  // Pasted unchanged into the scene text below, so it must be a complete JSON object.
  const char* component;  // the bad object's component entry
  const char* mentions;   // the error names this besides the file and the object
};

TEST_F(SceneFileTest, BadEntriesAreReportedWithFileAndObjectAndTheRestLoads) {
  const BadCase cases[] = {
      {"unknown type", R"({"type": "NoSuchThing"})", "NoSuchThing"},
      {"unknown field", R"({"type": "Fields", "bogus": 1, "speed": 3})", "bogus"},
      {"wrong type number", R"({"type": "Fields", "speed": "fast"})", "speed"},
      {"wrong type integer", R"({"type": "Fields", "count": 1.5})", "count"},
      {"wrong type vector", R"({"type": "Fields", "offset": [1, 2]})", "offset"},
      {"wrong type string", R"({"type": "Fields", "text": 12})", "text"},
      {"reference not @id", R"({"type": "Fields", "target": "Good"})", "target"},
      {"dangling @id", R"({"type": "Fields", "target": "@nowhere"})", "@nowhere"},
      {"dangling @id in a list", R"({"type": "Fields", "list": ["@good", "@gone"]})", "@gone"},
      {"reference to an object without the component", R"({"type": "Fields", "peer": "@plain"})", "@plain"},
      {"template reference without its prefix", R"({"type": "Fields", "prefab": "templates/x.json"})", "prefab"},
  };
  // Numbers the files so that each case loads its own and the error must name that one.
  int n = 0;
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = "scenes/bad" + std::to_string(n++) + ".json";
    // Drops the messages of the previous case, so the count below belongs to this one alone.
    t.log.Clear();
    // The bad component sits between sound neighbours: Hooks after it in the same object, and
    // whole objects before and after. "plain" exists but has no Fields, so "@plain" finds an
    // object and fails only for lack of the component.
    LoadScene(std::string(R"({"objects": [
      {"id": "good", "name": "Good", "components": [{"type": "Fields", "speed": 1}]},
      {"name": "Bad", "components": [)") + c.component + R"(, {"type": "Hooks"}]},
      {"id": "plain", "name": "Plain"},
      {"name": "After", "components": [{"type": "Fields", "target": "@good"}]}]})",
              file);
    auto errors = t.log.Entries(LogLevel::Error);
    // Exactly one error: a bad entry must not cause follow-up messages, for its own object or for
    // others.
    ASSERT_EQ(errors.size(), 1u);
    const std::string& m = errors[0].message;
    EXPECT_NE(m.find(file), std::string::npos) << m;
    EXPECT_NE(m.find("'Bad'"), std::string::npos) << m;
    EXPECT_NE(m.find(c.mentions), std::string::npos) << m;
    ASSERT_NE(t->Find("Bad"), nullptr);
    EXPECT_NE(t->Find("Bad")->GetComponent<Hooks>(), nullptr) << "later components of the object still load";
    ASSERT_NE(FieldsOf("Good"), nullptr);
    ASSERT_NE(FieldsOf("After"), nullptr);
    // References in later objects must still resolve after the failure.
    EXPECT_EQ(FieldsOf("After")->target.Get(), t->Find("Good"));
  }
}

TEST_F(SceneFileTest, BrokenFilesAreReportedByNameAndNeverCrash) {
  struct FileCase {
    const char* what;
    const char* text;  // empty: no file
    const char* mentions;
  };
  // The first four cases leave no usable object list. The last three spoil a single entry and put
  // a good object named "Fine" after it.
  const FileCase cases[] = {
      {"missing", "", "file not found"},
      {"not JSON", "{ \"objects\": [ {\"name\": ", "not valid JSON"},
      {"not an object", "[1, 2]", "not a JSON object"},
      {"no objects array", R"({"objects": 3})", "objects"},
      {"entry not an object", R"({"objects": [7, {"name": "Fine"}]})", "not a JSON object"},
      {"components not an array", R"({"objects": [{"name": "X", "components": {}}, {"name": "Fine"}]})",
       "components"},
      {"bad transform", R"({"objects": [{"name": "X", "transform": {"position": "up"}}, {"name": "Fine"}]})",
       "position"},
  };
  int n = 0;
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = "scenes/broken" + std::to_string(n++) + ".json";
    t.log.Clear();
    LoadScene(c.text, file);
    auto errors = t.log.Entries(LogLevel::Error);
    // Unlike the bad components above, a broken file may log more than one error, but the first
    // must name the file and the cause.
    ASSERT_GE(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find(file), std::string::npos) << errors[0].message;
    EXPECT_NE(errors[0].message.find(c.mentions), std::string::npos) << errors[0].message;
    EXPECT_EQ(t->scenes().GetActiveScene().path(), file) << "the scene still loads";
    // Looks for the name in the case's own text, so the check applies only where a good object was
    // written.
    if (std::string(c.text).find("Fine") != std::string::npos) {
      EXPECT_NE(t->Find("Fine"), nullptr);
    }
  }
}

TEST_F(SceneFileTest, TemplatesAreInstantiatedWithPlacementAndParent) {
  // Root and wheel refer to each other by ids that belong to this file, which lets the test see
  // which copy a reference ends up in.
  dir.Write("templates/car.json", R"({"objects": [
    {"id": "root", "name": "Car", "components": [{"type": "Fields", "target": "@wheel"}],
     "children": [{"id": "wheel", "name": "Wheel", "transform": {"position": [0, 0, 2]},
                   "components": [{"type": "Fields", "target": "@root"}]}]}]})");
  LoadScene(R"({"objects": [{"name": "Garage", "transform": {"position": [10, 0, 0]}}]})");
  Transform* garage = &t->Find("Garage")->transform();

  // The position is in world space even with a parent: the garage stands at x = 10 and the car
  // must be at 10 as well, not at 20.
  GameObject* car = t->Instantiate(TemplateRef{"templates/car.json"}, Vec3(10, 0, 5), EulerToQuat({0, 90, 0}), garage);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->transform().parent(), garage);
  Vec3 p = car->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  EXPECT_NEAR(car->transform().eulerAngles().y, 90, 1e-3);
  auto* cf = car->GetComponent<Fields>();
  ASSERT_NE(cf, nullptr);
  EXPECT_NEAR(cf->positionInAwake.z, 5, 1e-4) << "Awake sees the final placement";
  Transform* wheel = car->transform().Find("Wheel");
  ASSERT_NE(wheel, nullptr);
  // The wheel lies 2 along the root's local +Z, which the 90 degree turn makes world +X: 10 + 2 =
  // 12.
  EXPECT_NEAR(wheel->position().x, 12, 1e-4) << "the child follows the turned root";
  EXPECT_EQ(cf->target.Get(), wheel->gameObject());

  // A second copy of the same file reuses the same ids while the first is alive. With no parent
  // given it becomes a root object in the active scene.
  GameObject* second = t->Instantiate(TemplateRef{"templates/car.json"}, Vec3(0, 0, 0), Quat(1, 0, 0, 0));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, car);
  EXPECT_EQ(second->transform().parent(), nullptr);
  EXPECT_EQ(second->scene(), t->scenes().GetActiveScene());
  EXPECT_EQ(second->GetComponent<Fields>()->target.Get(), second->transform().Find("Wheel")->gameObject())
      << "references stay inside their own copy";
  EXPECT_EQ(t.log.Count(LogLevel::Error), 0);
}

TEST_F(SceneFileTest, TemplateNodesInAScene) {
  dir.Write("templates/lamp.json", R"({"objects": [{"name": "Lamp", "tag": "Light",
    "components": [{"type": "Fields", "speed": 1}], "children": [{"name": "Bulb"}]}]})");
  // A template node accepts the path with or without the "template:" prefix, whereas a component
  // field needs it. The node's name and transform replace those of the template's root.
  LoadScene(R"({"objects": [
    {"id": "l1", "template": "template:templates/lamp.json", "name": "LampA", "transform": {"position": [5, 0, 0]}},
    {"template": "templates/lamp.json", "name": "LampB", "components": [{"type": "Hooks"}]},
    {"name": "User", "components": [{"type": "Fields", "target": "@l1"}]},
    {"template": "templates/none.json", "name": "Ghost"}
  ]})");
  GameObject* a = t->Find("LampA");
  GameObject* b = t->Find("LampB");
  ASSERT_TRUE(a && b);
  EXPECT_NEAR(a->transform().position().x, 5, 1e-5);
  // The node sets no tag, so the one from the template remains.
  EXPECT_EQ(a->tag(), "Light");
  EXPECT_NE(t->Find("LampA/Bulb"), nullptr);
  EXPECT_NE(b->GetComponent<Hooks>(), nullptr) << "a template node may add components";
  // The id on the node stands for the root of the copy, so other objects can refer to it like any
  // other.
  EXPECT_EQ(FieldsOf("User")->target.Get(), a);
  // One error, for the missing file of "Ghost"; the three nodes before it load normally.
  ASSERT_EQ(t.log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(t.log.Contains("templates/none.json"));
  EXPECT_TRUE(t.log.Contains("'Ghost'"));
}

TEST_F(SceneFileTest, ATemplateThatContainsItselfStopsWithAnError) {
  // Each copy has a child that loads the same file again, so without a depth limit the loading
  // would never end.
  dir.Write("templates/loop.json", R"({"objects": [{"name": "Loop", "children": [
    {"template": "templates/loop.json", "name": "Inner"}]}]})");
  GameObject* go = t->Instantiate(TemplateRef{"templates/loop.json"}, Vec3(0), Quat(1, 0, 0, 0));
  // The limit cuts off only the deepest copy: the caller still gets the outer object, along with
  // the error.
  ASSERT_NE(go, nullptr);
  EXPECT_GE(t.log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(t.log.Contains("templates/loop.json"));
  EXPECT_TRUE(t.log.Contains("nested too deep"));
}

TEST_F(SceneFileTest, InstantiatingAMissingOrEmptyTemplateReturnsNull) {
  // A reference without a path gives null, just like one whose file is missing, with or without a
  // placement.
  EXPECT_EQ(t->Instantiate(TemplateRef{}), nullptr);
  EXPECT_EQ(t->Instantiate(TemplateRef{"templates/nope.json"}, Vec3(0), Quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(t->Instantiate(TemplateRef{"templates/nope.json"}), nullptr);
  // This file is valid, but it holds no object that could be returned as the root.
  dir.Write("templates/empty.json", R"({"objects": []})");
  EXPECT_EQ(t->Instantiate(TemplateRef{"templates/empty.json"}, Vec3(0), Quat(1, 0, 0, 0)), nullptr);
  // Four calls return null but only three errors are demanded, so one of them may stay silent.
  EXPECT_GE(t.log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(t.log.Contains("templates/nope.json"));
}

}  // namespace
}  // namespace engine::coretest
