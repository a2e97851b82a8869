// A log's lap time and lap number columns, found by the header or by --column.
#include "log/log_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/log_lines.h"

namespace veltrano {
namespace {

using F = std::vector<std::string>;

TEST(LogColumns, Header) {
  EXPECT_TRUE(is_header({"Lap", "Lap time"}, false));
  EXPECT_TRUE(is_header({"lap time"}, false));
  EXPECT_TRUE(is_header({"", "time", "1x"}, false));  // "1x" is no number
  EXPECT_FALSE(is_header({"Lap", "45"}, false));      // a field is a number
  EXPECT_FALSE(is_header({"Lap", "1:05"}, false));
  EXPECT_FALSE(is_header({"Lap", "45,3"}, true));
  EXPECT_TRUE(is_header({"Lap", "45,3"}, false));   // no number without a decimal comma
  EXPECT_FALSE(is_header({"1e39"}, false));         // no letter first
  EXPECT_FALSE(is_header({"Lap", "1e39"}, false));  // a number out of range is a number
  EXPECT_FALSE(is_header({"Lap", "1:75"}, false));
  EXPECT_FALSE(is_header({"Lap", "1:60:00"}, false));
  EXPECT_FALSE(is_header({"45.5%"}, false));
  EXPECT_FALSE(is_header({"1:75"}, false));
  EXPECT_FALSE(is_header({"#x", "_a"}, false));
  EXPECT_FALSE(is_header({""}, false));
}

TEST(LogColumns, ColumnChoice) {
  EXPECT_EQ(column_choice("2").number, 2u);
  EXPECT_EQ(column_choice("2").name, "");
  EXPECT_EQ(column_choice("02").number, 2u);
  EXPECT_EQ(column_choice("Lap time").name, "Lap time");
  EXPECT_EQ(column_choice("2a").name, "2a");
  EXPECT_FALSE(column_choice("0").given());
  EXPECT_FALSE(column_choice("").given());
  // A number past any line's fields (a line of the longest has one more than
  // its bytes) stays past them however many digits it has: no wrap.
  for (const char* huge : {"99999999999999999999999", "18446744073709551617"})  // 2^64 + 1
    EXPECT_GT(column_choice(huge).number, LogLines::kLongestLogLine + 1) << huge;
}

TEST(LogColumns, Find) {
  const ColumnChoice none;
  const struct {
    F first;
    bool header;
    ColumnChoice choice;
    ColumnsStatus status;
    size_t lap_time;
    std::optional<size_t> lap;
    size_t needed;
  } cases[] = {
      {{"45"}, false, none, ColumnsStatus::kAccepted, 0, std::nullopt, 1},
      {{"45", "1"}, false, none, ColumnsStatus::kSeveralColumns, 0, std::nullopt, 0},
      {{"45", "1"}, false, column_choice("2"), ColumnsStatus::kAccepted, 1, std::nullopt, 2},
      {{"1", "45"}, false, column_choice("x"), ColumnsStatus::kNameWithoutHeader, 0, {}, 0},
      {{"Lap", "Lap Time", "S1"}, true, none, ColumnsStatus::kAccepted, 1, 0, 3},
      {{"LAP_TIME", "lap"}, true, none, ColumnsStatus::kAccepted, 0, 1, 2},
      {{"time", "lap-time"}, true, none, ColumnsStatus::kAccepted, 1, std::nullopt, 2},
      {{"Time", "x"}, true, none, ColumnsStatus::kAccepted, 0, std::nullopt, 2},
      {{"Zeit"}, true, none, ColumnsStatus::kAccepted, 0, std::nullopt, 1},
      {{"Lap"}, true, none, ColumnsStatus::kNoLapTimeName, 0, {}, 0},
      {{"Lap", "S1"}, true, none, ColumnsStatus::kNoLapTimeName, 0, {}, 0},
      {{"laps", "timing"}, true, none, ColumnsStatus::kNoLapTimeName, 0, {}, 0},
      {{"Lap", "Best", "Time"}, true, column_choice("best"), ColumnsStatus::kAccepted, 1, 0, 3},
      {{"Lap", "Best"}, true, column_choice("worst"), ColumnsStatus::kNameNotFound, 0, {}, 0},
      {{"Lap", "Best"}, true, column_choice("3"), ColumnsStatus::kNumberBeyond, 0, {}, 0},
      {{"Lap", "Best"},
       true,
       column_choice("18446744073709551617"),
       ColumnsStatus::kNumberBeyond,
       0,
       {},
       0},
      {{"Lap", "Best"}, true, column_choice("1"), ColumnsStatus::kAccepted, 0, std::nullopt, 2},
      {{"Lap", "Best"}, true, column_choice("2"), ColumnsStatus::kAccepted, 1, 0, 2},  // the last
  };
  for (const auto& c : cases) {
    const ColumnsReading got = find_columns(c.first, c.header, {c.choice, {}, {}});
    const std::string name = c.first[0] + (c.first.size() > 1 ? "," + c.first[1] : "");
    EXPECT_EQ(got.status, c.status) << name;
    if (!got.accepted()) continue;
    EXPECT_EQ(got.value.lap_time, c.lap_time) << name;
    EXPECT_EQ(got.value.lap, c.lap) << name;
    EXPECT_EQ(got.value.needed, c.needed) << name;
  }
}

TEST(LogColumns, HeaderNamesAndTheirUnits) {
  const struct {
    const char* field;
    const char* name;
    const char* unit;
  } cases[] = {
      {"Lap Time (s)", "laptime", "s"},
      {" Time [ms] ", "time", "ms"},
      {"LapTime(ms)", "laptime", "ms"},
      {"LAP_NUMBER", "lapnumber", ""},
      {"Lap #", "lap#", ""},
      {"Time (m:ss.s)", "time", "m:ss.s"},
      {"(s)", "(s)", ""},              // a unit of nothing is a name
      {"Time (s) x", "time(s)x", ""},  // not at the end: the name's own
      {"Speed (km/h)", "speed", "km/h"},
  };
  for (const auto& c : cases) {
    const HeaderName got = header_name(c.field);
    EXPECT_EQ(got.name, c.name) << c.field;
    EXPECT_EQ(got.unit, c.unit) << c.field;
  }
}

TEST(LogColumns, UnitsSamplesWhereAndGroup) {
  const auto find = [](const F& header, const ColumnOptions& options = {}) {
    return find_columns(header, true, options);
  };
  EXPECT_TRUE(find({"Lap", "Lap time (ms)"}).value.milliseconds);
  EXPECT_TRUE(find({"LapTimeMs"}).value.milliseconds);
  EXPECT_TRUE(find({"Lap time (s)"}).value.seconds);
  EXPECT_FALSE(find({"Lap time"}).value.seconds);
  EXPECT_FALSE(find({"Lap time"}).value.milliseconds);
  EXPECT_EQ(find({"Time (ms)", "Lap Duration"}).value.lap_time, 1u);  // a lap time's name first
  // Samples: a position's, a distance's or a moment's column, and no lap time's.
  EXPECT_EQ(find({"Lap", "Time", "Latitude", "Longitude"}).status, ColumnsStatus::kSamples);
  EXPECT_EQ(find({"Timestamp", "Lap", "Time"}).refusal.sample_column, "Timestamp");
  EXPECT_EQ(find({"Lap", "Lap time", "Distance"}).status, ColumnsStatus::kAccepted);
  EXPECT_EQ(find({"Lap", "Time", "Distance"}, {column_choice("Time"), {}, {}}).status,
            ColumnsStatus::kAccepted);  // chosen by hand: the racer knows
  // --where and --group: by name, the unit left out, or by number; the lines must reach them.
  const ColumnsReading chosen = find({"Lap time", "Kart (no.)", "Session", "x", ""},
                                     {{}, column_choice("Kart"), column_choice("3")});
  ASSERT_TRUE(chosen.accepted());
  EXPECT_EQ(chosen.value.where, 1u);
  EXPECT_EQ(chosen.value.group, 2u);
  EXPECT_EQ(chosen.value.group_name, "Session");
  EXPECT_EQ(chosen.value.count, 4u);  // a last empty name: a separator ending the line
  EXPECT_EQ(chosen.value.needed, 4u);
  const ColumnsReading beyond =
      find_columns({"45", "7"}, false, {column_choice("1"), {}, column_choice("3")});
  EXPECT_EQ(beyond.status, ColumnsStatus::kNumberBeyond);
  EXPECT_EQ(columns_status_text(beyond.refusal),
            "the first line has fewer than 3 fields (--group)");
  const ColumnsReading no_header =
      find_columns({"45", "7"}, false, {column_choice("1"), column_choice("2"), {}});
  EXPECT_EQ(no_header.value.where, 1u);
  EXPECT_EQ(no_header.value.needed, 2u);
}

}  // namespace
}  // namespace veltrano
