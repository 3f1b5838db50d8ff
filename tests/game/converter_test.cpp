/*
 * Checks the numbers and texts that Converter gives for speeds, distances and durations, through
 * its static functions. The number locale and the units source belong to Converter itself, not to
 * an object, so a value set by one test would reach the next unless the fixture put it back.
 * Absent and non-finite inputs are expected to show placeholders in the texts, while negative
 * speeds and distances show their magnitude. Functions for the current units ask the installed
 * source which unit applies, so a test switches units by installing a source or changing what it
 * returns.
 */
#include "game_base/converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace tarmac {
namespace {

// Overrides the decimal point alone. Digit grouping keeps the std::numpunct default, which is
// none, so a text can differ from the classic one by the comma only.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

class ConverterTest : public ::testing::Test {
 protected:
  void SetUp() override { Converter::SetNumberLocale(std::locale::classic()); }
  void TearDown() override {
    // CurrentUnitsAreReadOnEveryCall installs a lambda that refers to its own locals. Left in
    // place, it would be called after those locals are gone.
    Converter::SetUnitsSource(nullptr);
    Converter::SetNumberLocale(std::locale::classic());
  }
  void UseUnits(Units units) {
    // Captured by value, because the source is called after this function has returned and its
    // parameter is gone.
    Converter::SetUnitsSource([units] { return units; });
  }
};

// An input in m/s whose single-precision product with `factor` is exactly `target`, so
// the rounding of exact halves can be tested through the public texts.
float InputGiving(float target, float factor) {
  // Division rounds, so the quotient may miss the wanted float by a step. The search starts one
  // float below it and walks up through 16 neighbours. For 12.5 and a factor of 3.6 that is around
  // 3.4722.
  float v = std::nextafter(target / factor, 0.0f);
  for (int i = 0; i < 16; ++i, v = std::nextafter(v, target)) {
    if (v * factor == target) return v;
  }
  // Fatal gtest assertions need a void function, so this records a plain failure and still returns
  // a value.
  ADD_FAILURE() << "no float input gives exactly " << target;
  return 0.0f;
}

TEST_F(ConverterTest, AbsentValuesGiveMinusOneAndPlaceholders) {
  const std::optional<float> none;
  EXPECT_EQ(Converter::MSToKMH(none), -1.0f);
  EXPECT_EQ(Converter::MSToMPH(none), -1.0f);
  EXPECT_EQ(Converter::MetersToKM(none), -1.0f);
  EXPECT_EQ(Converter::MetersToMI(none), -1.0f);
  EXPECT_EQ(Converter::MSToStringKMH(none, false), "---");
  EXPECT_EQ(Converter::MSToStringKMH(none, true), "--- KM/H");
  EXPECT_EQ(Converter::MSToStringMPH(none, true), "--- MPH");
  // The flag for decimals has no effect on the placeholder: it stays three dashes.
  EXPECT_EQ(Converter::MetersToStringKM(none, true, true), "--- KM");
  EXPECT_EQ(Converter::MetersToStringMI(none, true, false), "--- MI");
  EXPECT_EQ(Converter::GetRaceTimeFromSeconds(none, true), "-:--:---");
  EXPECT_EQ(Converter::GetRaceTimeFromSeconds(none, false), "-:--:---");
}

TEST_F(ConverterTest, SpeedTexts) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Converter::MSToStringKMH(-10.0f, false), "36");  // reversing shows a positive speed
  EXPECT_EQ(Converter::MSToStringMPH(-10.0f, false), "22");  // 22.37
  EXPECT_EQ(Converter::MSToStringKMH(-3.0f, false), "11");   // 10.8
  EXPECT_EQ(Converter::MSToStringKMH(10.0f, true), "36 KM/H");
  EXPECT_EQ(Converter::MSToStringMPH(0.0f, true), "0 MPH");
  EXPECT_EQ(Converter::MSToStringKMH(nan, false), "---");
  EXPECT_EQ(Converter::MSToStringMPH(nan, true), "--- MPH");
  // The numeric conversion drops the sign as well, not just the text.
  EXPECT_FLOAT_EQ(Converter::MSToKMH(-10.0f), 36.0f);
  EXPECT_FLOAT_EQ(Converter::MSToMPH(10.0f), 22.37f);
}

TEST_F(ConverterTest, ExactHalvesRoundToEven) {
  const float kmh = Converter::METERS_PER_SECOND_TO_KMH;
  const float mph = Converter::METERS_PER_SECOND_TO_MPH;
  // 12.5 and 13.5 are needed together: rounding halves up would give 13 and 14, rounding them down
  // 12 and 13. Only half-to-even gives 12 and 14.
  EXPECT_EQ(Converter::MSToStringKMH(InputGiving(12.5f, kmh), false), "12");
  EXPECT_EQ(Converter::MSToStringKMH(InputGiving(13.5f, kmh), false), "14");
  EXPECT_EQ(Converter::MSToStringKMH(InputGiving(2.5f, kmh), false), "2");
  EXPECT_EQ(Converter::MSToStringMPH(InputGiving(12.5f, mph), false), "12");
  EXPECT_EQ(Converter::MSToStringMPH(InputGiving(13.5f, mph), false), "14");
}

TEST_F(ConverterTest, DistanceTextsFollowTheLocaleSeparator) {
  // The second argument adds the unit and the third the two decimals: 1234 m is 1.234 km, shown as
  // 1.23 or as 1.
  EXPECT_EQ(Converter::MetersToStringKM(1234.0f, true, true), "1.23 KM");
  EXPECT_EQ(Converter::MetersToStringKM(1234.0f, true, false), "1 KM");
  EXPECT_EQ(Converter::MetersToStringKM(-1234.0f, false, true), "1.23");
  EXPECT_EQ(Converter::MetersToStringMI(1609.344f, true, true), "1.00 MI");
  EXPECT_EQ(Converter::MetersToStringKM(std::numeric_limits<float>::quiet_NaN(), false, true), "---");

  // The locale takes ownership of the facet by reference count and deletes it, so there is no
  // delete here.
  Converter::SetNumberLocale(std::locale(std::locale::classic(), new CommaDecimal));
  EXPECT_EQ(Converter::MetersToStringKM(1234.0f, true, true), "1,23 KM");
  EXPECT_EQ(Converter::MetersToStringKM(1234.0f, true, false), "1 KM");
}

TEST_F(ConverterTest, CurrentUnitsAreReadOnEveryCall) {
  Converter::SetUnitsSource(nullptr);
  EXPECT_EQ(Converter::MSToCurrentUnits(10.0f, true), "36 KM/H");  // the game's default unit

  Units setting = Units::KMH;
  int reads = 0;
  Converter::SetUnitsSource([&] {
    ++reads;
    return setting;
  });
  EXPECT_EQ(Converter::MSToCurrentUnits(10.0f, true), "36 KM/H");
  setting = Units::MPH;
  EXPECT_EQ(Converter::MSToCurrentUnits(10.0f, true), "22 MPH");
  EXPECT_EQ(Converter::MSToCurrentUnits(std::nullopt, true), "--- MPH");
  EXPECT_EQ(Converter::MetersToCurrentUnits(1609.344f, true, true), "1.00 MI");
  // Four calls, four reads: the absent speed needs the unit too, for its MPH suffix.
  EXPECT_EQ(reads, 4);

  setting = static_cast<Units>(7);  // anything but MPH counts as km/h
  EXPECT_EQ(Converter::MetersToCurrentUnits(1234.0f, true, false), "1 KM");
}

TEST_F(ConverterTest, ReverseConversionsKeepTheirOwnFactors) {
  UseUnits(Units::MPH);
  // Expects 0.44704 m/s per mph. Dividing by the forward factor of 2.237 would give about 44.7027,
  // which EXPECT_FLOAT_EQ rejects.
  EXPECT_FLOAT_EQ(Converter::CurrentUnitsToMetersPerSecond(100.0f), 44.704f);
  EXPECT_FLOAT_EQ(Converter::CurrentUnitsToKMH(100.0f), 160.9344f);
  UseUnits(Units::KMH);
  EXPECT_FLOAT_EQ(Converter::CurrentUnitsToMetersPerSecond(100.0f), 27.77778f);
  EXPECT_EQ(Converter::CurrentUnitsToKMH(100.0f), 100.0f);
}

TEST_F(ConverterTest, TimeTexts) {
  struct Case {
    float seconds;
    const char* race;
    const char* raceWithMilis;
    const char* mmss;
    const char* hhmmss;
  };
  // Fractions are cut, not rounded: 65.9 stays 1:05 and leaves 900 thousandths. With hours, 7322
  // is 2 x 3600 + 122, so 2 h 02:02, while the texts without hours count on to 122 minutes.
  const Case cases[] = {
      {75.5f, "1:15", "1:15:500", "01:15", "0 h 01:15"},
      {3725.25f, "62:05", "62:05:250", "62:05", "1 h 02:05"},  // minutes are not wrapped
      {3725.0f, "62:05", "62:05:000", "62:05", "1 h 02:05"},
      {65.9f, "1:05", "1:05:900", "01:05", "0 h 01:05"},
      {0.0f, "0:00", "0:00:000", "00:00", "0 h 00:00"},
      {7322.0f, "122:02", "122:02:000", "122:02", "2 h 02:02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Converter::GetRaceTimeFromSeconds(c.seconds, false), c.race);
    EXPECT_EQ(Converter::GetRaceTimeFromSeconds(c.seconds, true), c.raceWithMilis);
    EXPECT_EQ(Converter::SecondsToMmSs(c.seconds), c.mmss);
    EXPECT_EQ(Converter::SecondsToHhMmSs(c.seconds), c.hhmmss);
  }
}

TEST_F(ConverterTest, NonFiniteDurationsShowThePlaceholder) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(Converter::GetRaceTimeFromSeconds(std::numeric_limits<float>::quiet_NaN(), true), "-:--:---");
  EXPECT_EQ(Converter::SecondsToMmSs(inf), "-:--:---");
  EXPECT_EQ(Converter::SecondsToHhMmSs(-inf), "-:--:---");
  // Speeds have their own shorter placeholder, also for infinity.
  EXPECT_EQ(Converter::MSToStringKMH(inf, false), "---");
}

}  // namespace
}  // namespace tarmac
