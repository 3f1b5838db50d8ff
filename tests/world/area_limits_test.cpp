// Settings that each sit inside their field's range can still ask for a world too big to
// build; the generators refuse them with a reason instead of running for minutes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "world/area_limits.h"
#include "world/city_layout.h"
#include "world/country_generator.h"
#include "world/forest_layout.h"
#include "world/park_generator.h"

namespace tarmac {
namespace {

// An empty string means the settings are accepted. Default-constructed parameters have to stay
// within the limits, so raising a default too far fails here.
TEST(AreaLimits, TheRealZonesPass) {
  EXPECT_EQ(AreaLimits::CheckCity(CityParams{}), "");
  EXPECT_EQ(AreaLimits::CheckForest(ForestParams{}), "");
  EXPECT_EQ(AreaLimits::CheckCountry(CountryParams{}), "");
  EXPECT_EQ(AreaLimits::CheckPark(ParkParams{}), "");
}

TEST(AreaLimits, SettingsThatWouldMakeTooMuchAreRefusedWithTheReason) {
  // The check is wrapped in a function without arguments so that one table can hold cases for
  // different parameter types.
  struct Case {
    const char* name;
    std::function<std::string()> check;
    const char* reason;  // part of the reason
  };
  const Case cases[] = {
      {"city: widest margin and blocks", [] {
         CityParams p;
         p.blocksX = 32;
         p.blockSize = 1000;
         p.margin = 2000;
         return AreaLimits::CheckCity(p);
       }, "more than the 10000 m an area may span (its blocks, streets and margin)"},
      {"city: lamps by the ten thousand", [] {
         // The blocks span 32 x 200 = 6400 m, which is under the 10000 m limit, so the refusal
         // comes from the number of objects and not from the size.
         CityParams p;
         p.blocksX = p.blocksZ = 32;
         p.blockSize = 200;
         p.roadWidth = 1;
         p.sidewalkWidth = 0;
         p.margin = 0;
         return AreaLimits::CheckCity(p);
       }, "objects, more than the 20000 a city may place"},
      {"forest: max below min", [] {
         ForestParams p;
         p.max.x = p.min.x - 1;
         return AreaLimits::CheckForest(p);
       }, "max x is not above its min"},
      {"forest: a land grid of a metre over 5 km", [] {
         // 5000 m at 1 m per cell is about 5000 x 5000 = 25 million points.
         ForestParams p;
         p.min = {0, 0};
         p.max = {5000, 5000};
         p.cell = 1;
         return AreaLimits::CheckForest(p);
       }, "points, more than 1000000"},
      {"forest: a road point a thousand kilometres off", [] {
         ForestParams p;
         p.road = {{0, 0, 900}, {1e6f, 0, 900}};
         return AreaLimits::CheckForest(p);
       }, "a point of the road lies more than 500 m outside the area"},
      {"country: a continent", [] {
         CountryParams p;
         p.min = {-1e6f, -1e6f};
         p.max = {1e6f, 1e6f};
         return AreaLimits::CheckCountry(p);
       }, "the area is 2e+06 m across in x"},
      {"park: no area at all", [] {
         // The corners are 2D, so their y is the world's z, the name the reason uses. Equal
         // corners are refused as well as reversed ones.
         ParkParams p;
         p.max.y = p.min.y;
         return AreaLimits::CheckPark(p);
       }, "max z is not above its min"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string why = c.check();
    // Accepted settings return an empty string, which contains no reason, so a missing refusal
    // fails here too.
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

TEST(AreaLimits, CellCountsAreAlwaysAnIntInRange) {
  // A part cell counts as a whole one: 101 / 20 = 5.05 gives 6. Results below one cell, and NaN,
  // give 1; a zero cell size, infinity and huge quotients give MAX_CELLS. Converting an
  // out-of-range float to int is undefined, so the limits must be applied before the conversion.
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(AreaLimits::Cells(100, 20), 5);
  EXPECT_EQ(AreaLimits::Cells(101, 20), 6);
  EXPECT_EQ(AreaLimits::Cells(1, 20), 1);
  EXPECT_EQ(AreaLimits::Cells(-5, 20), 1);
  EXPECT_EQ(AreaLimits::Cells(nan, 20), 1);
  EXPECT_EQ(AreaLimits::Cells(100, 0), AreaLimits::MAX_CELLS);
  EXPECT_EQ(AreaLimits::Cells(3e38f, 1), AreaLimits::MAX_CELLS);
  EXPECT_EQ(AreaLimits::Cells(inf, 1), AreaLimits::MAX_CELLS);
}

}  // namespace
}  // namespace tarmac
