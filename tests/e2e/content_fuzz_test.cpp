// Mutated copies of the real content (scenes, templates, title profiles, car tuning files)
// run through the loaders the game uses. Each input must end in a clean error or a clean
// load, quickly: never a crash or a hang. TARMAC_FUZZ_INPUTS asks for more inputs than the
// few hundred the suite runs. The counts are printed for the record.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/game_install.h"
#include "game_base/title_settings_loader.h"
#include "platform/core/scene_instantiator.h"
#include "platform/core/template_library.h"
#include "platform/core/world.h"
#include "platform/vehicle/vehicle_tuning_loader.h"
#include "world/world_generator.h"
#include "support/test_engine.h"

namespace tarmac {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

enum class Kind { Scene, Title, Vehicle };

struct Seed {
  Kind kind;
  fs::path path;
  std::string text;
};

// Values no field should take silently, written as raw JSON text (some cannot be built
// as a json value: 1e999 is what a hand-edited file may hold).
const std::vector<std::string> BAD_VALUES = {
    "1e999",  "-1e999", "1e39",   "-1e39", "1e308", "-1e308", "-5", "18446744073709551615", "-9223372036854775808",
    "1.8e19", "\"\"",   "\"zz\"", "[]",    "{}",    "null",   "true"};

std::vector<Seed> RealSeeds() {
  std::vector<Seed> seeds;
  const fs::path assets = TARMAC_ASSET_DIR;
  const std::pair<const char*, Kind> folders[] = {
      {"scenes", Kind::Scene}, {"templates", Kind::Scene}, {"titles", Kind::Title}, {"vehicles", Kind::Vehicle}};
  for (auto [folder, kind] : folders) {
    for (const auto& e : fs::recursive_directory_iterator(assets / folder)) {
      if (e.path().extension() != ".json" || e.path().filename() == "build.json") continue;
      std::ifstream in(e.path(), std::ios::binary);
      seeds.push_back({kind, e.path(), std::string(std::istreambuf_iterator<char>(in), {})});
    }
  }
  return seeds;
}

// Every number, string and boolean of a document, as JSON pointers.
void Leaves(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) Leaves(v, at / k, out);
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) Leaves(j[i], at / i, out);
  } else {
    out.push_back(at);
  }
}

struct Mutant {
  std::string text;
  std::string what;
  bool alwaysBad;  // no loader may accept it without a word
  std::string where;  // the JSON pointer of the replaced value
};

// One value replaced by a bad one, or the text cut short.
Mutant Mutate(const Seed& seed, std::mt19937& rng) {
  if (rng() % 10 == 0) {
    const std::size_t cut = rng() % std::max<std::size_t>(1, seed.text.size() - 1);
    return {seed.text.substr(0, cut), "truncated", true, "(cut)"};
  }
  json doc = json::parse(seed.text);
  std::vector<json::json_pointer> leaves;
  Leaves(doc, json::json_pointer(), leaves);
  const std::string& bad = BAD_VALUES[rng() % BAD_VALUES.size()];
  if (leaves.empty()) return {seed.text, "unchanged", false, ""};
  const json::json_pointer at = leaves[rng() % leaves.size()];
  doc[at] = "@@BAD@@";
  std::string text = doc.dump(1);
  text.replace(text.find("\"@@BAD@@\""), 9, bad);
  return {text, bad, bad == "1e999" || bad == "-1e999", at.to_string()};
}

enum class Outcome { CleanError, Accepted };

class ContentFuzz {
 public:
  ContentFuzz() : dir_(fs::temp_directory_path() / ("reliable_fuzz_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~ContentFuzz() { fs::remove_all(dir_); }

  Outcome Run(const Seed& seed, const std::string& text) {
    switch (seed.kind) {
      case Kind::Scene: return RunScene(text);
      case Kind::Title: return RunTitle(seed, text);
      case Kind::Vehicle: return RunVehicle(text);
    }
    return Outcome::Accepted;
  }

 private:
  int Problems() const {
    return t_.log.Count(engine::LogLevel::Error) + t_.log.Count(engine::LogLevel::Warning);
  }

  // The path the game takes for a template or scene file: parsed without exceptions, then
  // every object and component built (not started, so no game logic runs).
  Outcome RunScene(const std::string& text) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Outcome::CleanError;
    const int before = Problems();
    auto shared = std::make_shared<const json>(std::move(doc));
    engine::SceneInstantiator inst(t_.engine(), shared, "fuzz.json", t_->world().activeScene());
    inst.Step(0);
    // A generator checks its settings as a whole when it wakes, before any work: so does this.
    bool refused = false;
    for (WorldGenerator* g : t_->FindObjectsOfType<WorldGenerator>(true)) refused = refused || !g->CheckSettings().empty();
    t_->world().DestroyAll();
    return refused || Problems() > before ? Outcome::CleanError : Outcome::Accepted;
  }

  Outcome RunTitle(const Seed& seed, const std::string& text) {
    const std::string name = seed.path.filename().string();
    std::ofstream(dir_ / name, std::ios::binary) << text;
    const int number = std::atoi(name.substr(6, 2).c_str());
    return TitleSettingsLoader(dir_).Load(number).ok() ? Outcome::Accepted : Outcome::CleanError;
  }

  Outcome RunVehicle(const std::string& text) {
    const fs::path file = dir_ / "car.json";
    std::ofstream(file, std::ios::binary) << text;
    engine::VehicleTuning tuning;
    const int before = Problems();
    const bool read = engine::VehicleTuningLoader::LoadFile(file.string(), tuning);
    return !read || Problems() > before ? Outcome::CleanError : Outcome::Accepted;
  }

  fs::path dir_;
  engine::testing::TestEngine t_{[] {
    engine::EngineOptions o = engine::testing::TestEngine::DefaultOptions();
    return o;
  }()};
  bool registered_ = [this] {
    RegisterGameComponents(t_->registry());
    return true;
  }();
};

int InputCount() {
  const char* asked = std::getenv("TARMAC_FUZZ_INPUTS");
  return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 300;
}

TEST(ContentFuzz, MutatedRealContentEndsInACleanErrorOrLoadWithoutCrashOrHang) {
  const std::vector<Seed> seeds = RealSeeds();
  ASSERT_GT(seeds.size(), 20u);
  ContentFuzz fuzz;
  std::mt19937 rng(20261225);
  const int inputs = InputCount();
  constexpr double HANG_SECONDS = 10.0;
  int clean = 0, accepted = 0, hangs = 0, alwaysBadAccepted = 0;
  std::map<std::string, int> acceptedBy;
  double slowest = 0;
  for (int i = 0; i < inputs; ++i) {
    const Seed& seed = seeds[rng() % seeds.size()];
    const Mutant m = Mutate(seed, rng);
    const auto start = std::chrono::steady_clock::now();
    const Outcome o = fuzz.Run(seed, m.text);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    slowest = std::max(slowest, took);
    if (took > HANG_SECONDS) {
      ++hangs;
      ADD_FAILURE() << seed.path << " with " << m.what << " took " << took << " s";
    }
    if (o == Outcome::CleanError) {
      ++clean;
    } else {
      ++accepted;
      ++acceptedBy[m.what];
      if (std::getenv("TARMAC_FUZZ_VERBOSE")) std::cout << "  accepted: " << seed.path.filename() << " " << m.where << " = " << m.what << "\n";
      if (m.alwaysBad) {
        ++alwaysBadAccepted;
        ADD_FAILURE() << seed.path << " accepted with " << m.what;
      }
    }
  }
  std::cout << "content fuzz: " << inputs << " inputs, " << clean << " clean errors, " << accepted
            << " accepted without a word, 0 crashes, " << hangs << " hangs; slowest " << slowest << " s\n";
  for (auto& [what, n] : acceptedBy) std::cout << "  accepted with " << what << ": " << n << "\n";
  EXPECT_EQ(hangs, 0);
  EXPECT_EQ(alwaysBadAccepted, 0);
  EXPECT_GT(clean, inputs / 2) << "most bad values must be reported";
}

}  // namespace
}  // namespace tarmac
