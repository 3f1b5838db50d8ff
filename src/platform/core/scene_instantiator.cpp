/*
 * Turns a parsed JSON document into game objects. The constructor checks the document and stacks
 * its root nodes; Step pops nodes one by one, and CreateNode makes each object, adds its
 * components and stacks its children. Field readers can queue fixups, which Step runs once the
 * stack is empty and all ids are known. A template node runs a nested instantiator to its end
 * within a single pop. Stacked nodes are raw pointers into the document, which `doc_` keeps alive
 * between steps. Errors are counted and reported while the rest goes on.
 */
#include "platform/core/scene_instantiator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

namespace {
// Bounds the recursion through CreateFromTemplate, so a template that names itself ends with an
// error instead of recursing without end.
constexpr int MAX_TEMPLATE_DEPTH = 8;
// A missing key and a value of the wrong type give the same fallback; for names, ApplyObjectFields
// reports the wrong type later.
std::string StringOr(const nlohmann::json& node, const char* key, const char* fallback) {
  auto it = node.find(key);
  return (it != node.end() && it->is_string()) ? it->get<std::string>() : std::string(fallback);
}
}  // namespace

SceneInstantiator::SceneInstantiator(Engine& engine, std::shared_ptr<const nlohmann::json> doc, std::string file,
                                     int sceneHandle, Transform* parent, int knownTotal, Source source)
    : engine_(engine),
      doc_(std::move(doc)),
      file_(std::move(file)),
      sceneHandle_(sceneHandle),
      parent_(parent),
      source_(source) {
  // A null document ends the work without counting an error; the scene manager logs the read error
  // itself.
  if (!doc_ || !doc_->is_object()) {
    done_ = true;
    return;
  }
  auto it = doc_->find("objects");
  if (it == doc_->end() || !it->is_array()) {
    Log::Error(file_ + ": no \"objects\" array");
    ++errors_;
    done_ = true;
    return;
  }
  // Counting walks the whole document: a few milliseconds for a big scene, so the
  // scene manager counts on the worker that parsed it.
  total_ = knownTotal >= 0 ? knownTotal : CountNodes(*it);
  // Checked before anything is stacked, so a refused template leaves no partial objects: 512 pass,
  // 513 do not.
  if (source_ == Source::Template && total_ > MAX_TEMPLATE_OBJECTS) {
    Report(file_ + ": template of " + std::to_string(total_) + " objects, more than the " +
           std::to_string(MAX_TEMPLATE_OBJECTS) + " a template may have; not created");
    done_ = true;
    return;
  }
  // Pushed in reverse because Step pops from the back: the objects then come out in document
  // order. Roots are at depth 1.
  for (auto n = it->rbegin(); n != it->rend(); ++n) stack_.push_back({&*n, parent_, 1});
}

int SceneInstantiator::CountObjects(const nlohmann::json& doc) {
  if (!doc.is_object()) return 0;
  auto it = doc.find("objects");
  return it == doc.end() ? 0 : CountNodes(*it);
}

// Entries that are not objects count too, as they also raise `created_` in CreateNode. What a
// referenced template contains is not counted, so progress moves by one for such a node.
int SceneInstantiator::CountNodes(const nlohmann::json& nodes) {
  // Iterative, and no deeper than the instantiator goes: content cannot overflow the stack.
  int n = 0;
  std::vector<std::pair<const nlohmann::json*, int>> pending{{&nodes, 1}};
  while (!pending.empty()) {
    auto [list, depth] = pending.back();
    pending.pop_back();
    if (!list->is_array()) continue;
    for (auto& node : *list) {
      ++n;
      // A node at depth 256 is counted but its children are not, matching the nodes CreateNode
      // skips.
      if (depth >= MAX_DEPTH || !node.is_object()) continue;
      if (auto c = node.find("children"); c != node.end()) pending.push_back({&*c, depth + 1});
    }
  }
  return n;
}

// Keeps messages short whatever the content: a string of 30 characters shows its first 24 and
// dots, an array of 3 reads "array of 3 element(s)" and is never dumped.
std::string SceneInstantiator::Describe(const nlohmann::json& value) {
  constexpr std::size_t PREFIX = 24;
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    return "string \"" + s.substr(0, PREFIX) + (s.size() > PREFIX ? "...\"" : "\"");
  }
  if (value.is_primitive()) return std::string(value.type_name()) + " " + value.dump();
  return std::string(value.type_name()) + " of " + std::to_string(value.size()) + " element(s)";
}

void SceneInstantiator::Error(const std::string& objectName, const std::string& what) {
  Report(file_ + ": object '" + objectName + "': " + what);
}

void SceneInstantiator::Report(const std::string& line) {
  // Counted before the repeat check, so the error count includes lines that are not logged again.
  ++errors_;
  // A template stamped many times says what is wrong with it once.
  if (source_ == Source::Template && !engine_.templates().FirstReport(file_, line)) return;
  Log::Error(line);
}

bool SceneInstantiator::Step(double budgetSeconds) {
  if (done_) return true;
  WorkClock& clock = engine_.workClock();
  // Zero marks a step without a limit; the clock checks below all test for it first.
  double deadline = budgetSeconds > 0 ? clock.Now() + budgetSeconds : 0;
  int sinceCheck = 0;
  // False when an earlier step already emptied the stack. That step then goes straight to the
  // fixups, so they cannot be put off a second time.
  const bool createdSome = !stack_.empty();
  while (!stack_.empty()) {
    // Copied and popped before the call, because CreateNode pushes children onto the same stack
    // and may move its storage.
    Pending p = stack_.back();
    stack_.pop_back();
    // A template node makes all of its template's objects at once: they count one by one.
    std::size_t before = engine_.world().objectCount();
    CreateNode(*p.node, p.parent, p.depth);
    // An entry that made nothing still counts as one, so a long run of bad entries also reaches
    // the clock check.
    const std::size_t made = std::max<std::size_t>(1, engine_.world().objectCount() - before);
    sinceCheck += static_cast<int>(made);
    // Only a budgeted step charges its work: a template stamped by another budgeted loop
    // (the world's props) is in that loop's cost.
    if (deadline > 0) clock.Charge(made, WorkClock::OBJECT_CREATED_S);
    // The clock is read after every 8 or more objects: eight plain nodes, or one template node
    // that made 20. The check follows the work, so each call gets at least some nodes done.
    if (deadline > 0 && sinceCheck >= 8) {
      sinceCheck = 0;
      if (clock.Now() >= deadline) return false;
    }
  }
  // Resolving every reference of a big scene is a slice of its own when the budget is spent.
  if (createdSome && deadline > 0 && clock.Now() >= deadline) return false;
  // Run only now so that a reference can name an object that appears later in the document. They
  // all run in one go, without a deadline check.
  for (auto& f : fixups_) f();
  fixups_.clear();
  done_ = true;
  return true;
}

void SceneInstantiator::CreateNode(const nlohmann::json& node, Transform* parent, int depth) {
  // Raised before any check, so that rejected entries also move the progress forward.
  ++created_;
  if (!node.is_object()) {
    Error("?", "entry is not a JSON object");
    return;
  }
  GameObject* go = nullptr;
  if (node.contains("template")) {
    go = CreateFromTemplate(node, parent);
    if (!go) return;
  } else {
    go = engine_.world().Create(StringOr(node, "name", "GameObject"), sceneHandle_, true);
    // The parent is set before the fields, since the transform values applied next are local to
    // it.
    if (parent) go->transform().SetParent(parent, false);
    ApplyObjectFields(*go, node);
    if (auto c = node.find("components"); c != node.end()) AddComponents(*go, *c);
    if (auto ch = node.find("children"); ch != node.end()) {
      if (ch->is_array() && depth >= MAX_DEPTH && !ch->empty()) {
        Error(go->name(), "\"children\" nested deeper than " + std::to_string(MAX_DEPTH) +
                              " levels; the deeper objects are skipped");
      } else if (ch->is_array()) {
        // Reversed as for the roots. With the stack, an object's whole subtree is created before
        // its next sibling.
        for (auto n = ch->rbegin(); n != ch->rend(); ++n) stack_.push_back({&*n, &go->transform(), depth + 1});
      } else {
        Error(go->name(), "\"children\" is not an array");
      }
    }
  }
  // Objects placed directly under the caller's parent count as roots, as do those without a
  // parent.
  if (!parent || parent == parent_) roots_.push_back(go);
  // A repeated id replaces the earlier entry, and fixups run after all nodes, so they see the last
  // one. For a template node the id names the template's first root.
  if (auto id = node.find("id"); id != node.end()) {
    if (id->is_string())
      ids_[id->get<std::string>()] = go;
    else
      Error(go->name(), "\"id\" is not a string");
  }
}

// Builds the template in full under `parent`, then applies the node's own fields on top. Returns
// null, with the error already reported, when there is nothing to apply them to.
GameObject* SceneInstantiator::CreateFromTemplate(const nlohmann::json& node, Transform* parent) {
  const auto& t = node.at("template");
  std::string name = StringOr(node, "name", "?");
  if (!t.is_string()) {
    Error(name, "\"template\" is not a string");
    return nullptr;
  }
  std::string path = t.get<std::string>();
  // The prefix is 9 characters long: "template:props/crate" becomes "props/crate", and a bare path
  // is used as it is.
  if (path.rfind("template:", 0) == 0) path = path.substr(9);
  if (templateDepth_ >= MAX_TEMPLATE_DEPTH) {
    Error(name, "templates nested too deep at " + path);
    return nullptr;
  }
  std::string err;
  auto doc = engine_.templates().Get(path, &err);
  if (!doc) {
    Error(name, "template " + path + ": " + err);
    return nullptr;
  }
  // Counted here so that the error names the node asking for the template; the count is then
  // handed on and not taken twice.
  const int objects = CountObjects(*doc);
  if (objects > MAX_TEMPLATE_OBJECTS) {
    Error(name, "template " + path + " has " + std::to_string(objects) + " objects, more than the " +
                    std::to_string(MAX_TEMPLATE_OBJECTS) + " a template may have; not created");
    return nullptr;
  }
  SceneInstantiator inner(engine_, doc, path, sceneHandle_, parent, objects, Source::Template);
  inner.templateDepth_ = templateDepth_ + 1;
  // No budget: the template's objects exist and its fixups have run when this returns. Its ids
  // stay in the inner instantiator, so equal ids in two copies do not clash.
  inner.Step(0);
  errors_ += inner.errors_;
  if (inner.roots_.empty()) {
    Error(name, "template " + path + " has no objects");
    return nullptr;
  }
  GameObject* go = inner.roots_.front();
  // Only the first root stands for the node and gets its overrides; the others are just passed on
  // in the root list.
  for (size_t i = 1; i < inner.roots_.size(); ++i) roots_.push_back(inner.roots_[i]);
  // Applied after the template's own values, so the node wins; keys it leaves out keep what the
  // template set. Components are added to the template's, not swapped for them.
  ApplyObjectFields(*go, node);
  if (auto c = node.find("components"); c != node.end()) AddComponents(*go, *c);
  return go;
}

// Touches only what the node names, which lets the same code serve new objects and template
// overrides. A bad value is reported and leaves that property unchanged.
void SceneInstantiator::ApplyObjectFields(GameObject& go, const nlohmann::json& node) {
  if (auto n = node.find("name"); n != node.end()) {
    if (n->is_string())
      go.SetName(n->get<std::string>());
    else
      Error(go.name(), "\"name\" is not a string (" + Describe(*n) + ")");
  }
  if (auto tag = node.find("tag"); tag != node.end()) {
    if (tag->is_string())
      go.SetTag(tag->get<std::string>());
    else
      Error(go.name(), "\"tag\" is not a string");
  }
  if (auto l = node.find("layer"); l != node.end()) {
    // Stays -1 for a number out of range or a value of another type, so all failures meet in the
    // one check below: 31 is accepted, 32 is not.
    int layer = -1;
    // Compared before the conversion: a huge number must not wrap round to a valid layer.
    if (l->is_number_integer() && *l >= 0 && *l < 32) layer = l->get<int>();
    if (l->is_string()) layer = engine_.layers().NameToLayer(l->get<std::string>());
    if (layer < 0 || layer >= 32)
      Error(go.name(), "unknown layer (" + Describe(*l) + ")");
    else
      go.SetLayer(layer);
  }
  if (auto a = node.find("active"); a != node.end()) {
    if (a->is_boolean())
      go.SetActive(a->get<bool>());
    else
      Error(go.name(), "\"active\" is not a boolean");
  }
  if (auto t = node.find("transform"); t != node.end()) ApplyTransform(go, *t);
}

void SceneInstantiator::ApplyTransform(GameObject& go, const nlohmann::json& t) {
  if (!t.is_object()) {
    Error(go.name(), "\"transform\" is not an object");
    return;
  }
  std::string err;
  // Shared by the three reads, which fill it from `x` onward and so rely on x, y and z lying side
  // by side. It is applied only after a successful read.
  Vec3 v;
  if (auto p = t.find("position"); p != t.end()) {
    if (ReadFloats(*p, &v.x, 3, err)) go.transform().SetLocalPosition(v);
    else Error(go.name(), "transform position: " + err);
  }
  if (auto r = t.find("rotation"); r != t.end()) {
    if (ReadFloats(*r, &v.x, 3, err)) go.transform().SetLocalEulerAngles(v);
    else Error(go.name(), "transform rotation: " + err);
  }
  if (auto s = t.find("scale"); s != t.end()) {
    if (ReadFloats(*s, &v.x, 3, err)) go.transform().SetLocalScale(v);
    else Error(go.name(), "transform scale: " + err);
  }
}

void SceneInstantiator::AddComponents(GameObject& go, const nlohmann::json& list) {
  if (!list.is_array()) {
    Error(go.name(), "\"components\" is not an array");
    return;
  }
  if (list.size() > static_cast<std::size_t>(MAX_COMPONENTS)) {
    Error(go.name(), std::to_string(list.size()) + " components, more than the " + std::to_string(MAX_COMPONENTS) +
                         " an object may have; only the first " + std::to_string(MAX_COMPONENTS) + " are added");
  }
  std::size_t index = 0;
  for (auto& cj : list) {
    // The index rises before the entry is checked, so broken entries use up places too: of 70
    // entries the first 64 are looked at, valid or not.
    if (index++ >= static_cast<std::size_t>(MAX_COMPONENTS)) break;
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      Error(go.name(), "component without a \"type\"");
      continue;
    }
    std::string type = cj["type"].get<std::string>();
    const ComponentTypeInfo* info = engine_.registry().Find(type);
    if (!info) {
      Error(go.name(), "unknown component type (" + Describe(cj["type"]) + ")");
      continue;
    }
    if (info->sceneOnly && source_ == Source::Template) {
      Error(go.name(), "component " + type + " belongs in a scene file, not in a template; not added");
      continue;
    }
    std::unique_ptr<Component> c = info->create();
    // The context lasts for this one component, while the fixups and ids it points to belong to
    // the instantiator and last until the references are resolved.
    FieldContext ctx;
    ctx.file = file_;
    ctx.objectName = go.name();
    ctx.engine = &engine_;
    ctx.fixups = &fixups_;
    ctx.ids = &ids_;
    // Captures `this`, so it must not be called once the instantiator is gone.
    ctx.reportError = [this](const std::string& what) { Report(file_ + ": " + what); };
    for (auto& [key, value] : cj.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (value.is_boolean()) c->SetEnabled(value.get<bool>());
        else Error(go.name(), type + ".enabled is not a boolean");
        continue;
      }
      const FieldInfo* f = info->FindField(key);
      if (!f) {
        Error(go.name(), "unknown field (" + Describe(nlohmann::json(key)) + ") of " + type);
        continue;
      }
      std::string err;
      // A failed field is reported and the loop goes on; the component is still added with its
      // other fields.
      if (!f->read(*c, value, ctx, err)) Error(go.name(), "component " + type + ", field '" + key + "': " + err);
    }
    // Handed over only after its fields are read, so the object receives a configured component,
    // though its queued references are not resolved yet.
    go.AddComponent(std::move(c));
  }
}

GameObject* SceneInstantiator::InstantiateNow(Engine& engine, const std::string& path, int sceneHandle,
                                              Transform* parent, std::vector<GameObject*>* roots) {
  std::string err;
  auto doc = engine.templates().Get(path, &err);
  if (!doc) {
    Log::Error("Cannot instantiate " + path + ": " + err);
    return nullptr;
  }
  // The -1 makes the constructor count the objects; a template over the limit then yields no
  // roots, and the result is null.
  SceneInstantiator inst(engine, doc, path, sceneHandle, parent, -1, Source::Template);
  inst.Step(0);
  // Activation waits until Step has finished, so objects wake with all roots present and the
  // references resolved.
  for (GameObject* g : inst.roots_) engine.world().ActivateTree(g);
  // Reached only when the template was read; after a failed read the caller's vector keeps its old
  // content.
  if (roots) *roots = inst.roots_;
  return inst.roots_.empty() ? nullptr : inst.roots_.front();
}

}  // namespace engine
