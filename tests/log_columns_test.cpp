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
    const ColumnsReading got = find_columns(c.first, c.header, c.choice);
    const std::string name = c.first[0] + (c.first.size() > 1 ? "," + c.first[1] : "");
    EXPECT_EQ(got.status, c.status) << name;
    if (!got.accepted()) continue;
    EXPECT_EQ(got.value.lap_time, c.lap_time) << name;
    EXPECT_EQ(got.value.lap, c.lap) << name;
    EXPECT_EQ(got.value.needed, c.needed) << name;
  }
}

}  // namespace
}  // namespace veltrano
