// A data logger's session export, row by row: the laps it gives.
#include "log/session_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrano {
namespace {

using Laps = std::vector<SessionExport::Lap>;
using F = std::vector<std::string>;

std::string shown(const Laps& laps) {
  std::string text;
  for (const SessionExport::Lap& lap : laps) text += lap.number + "=" + lap.time + " ";
  return text;
}

TEST(SessionExport, Starts) {
  EXPECT_TRUE(SessionExport::starts({"Format", "AiM CSV File"}));
  EXPECT_TRUE(SessionExport::starts({"FORMAT", ""}));
  EXPECT_FALSE(SessionExport::starts({"Format"}));  // a one-column log's header
  EXPECT_FALSE(SessionExport::starts({"Lap", "Format"}));
}

TEST(SessionExport, LapsFromSegmentTimes) {
  SessionExport session;
  Laps laps;
  session.take({"Segment", "Lap 2 - 1:59.814"}, laps);
  EXPECT_EQ(shown(laps), "");
  session.take({"Segment Times", "10:29.768", "1:50.974", "", "8:23.429", "", ""}, laps);
  EXPECT_EQ(shown(laps), "1=10:29.768 2=1:50.974 3= 4=8:23.429 ");  // an empty lap is a lap
  session.end(laps);
  EXPECT_EQ(shown(laps), "");  // the segment's lap was among them
  EXPECT_TRUE(session.ended());
}

TEST(SessionExport, TheOneLapItsSegmentNames) {
  const struct {
    const char* segment;
    const char* laps;
  } cases[] = {
      {"Lap 2 - 1:59.814", "2=1:59.814 "},
      {"  lap 12-2:01.5 ", "12=2:01.5 "},
      {"LAP 3 -   x", "3=x "},  // the time is the log's to read, and refuse
      {"Session", ""},
      {"Lap - 1:59.8", ""},
      {"Lap 2 1:59.8", ""},
      {"Lap 2 - ", ""},
      {"Laps 2 - 1:59.8", ""},
  };
  for (const auto& c : cases) {
    SessionExport session;
    Laps laps;
    session.take({"Segment", c.segment}, laps);
    session.take({"Comment", "Lap 9 - 1:00.0"}, laps);  // only the segment's
    session.end(laps);
    EXPECT_EQ(shown(laps), c.laps) << c.segment;
    session.end(laps);
    EXPECT_EQ(shown(laps), "") << "once";
  }
}

TEST(SessionExport, NothingAfterItsEnd) {
  SessionExport session;
  Laps laps;
  session.end(laps);
  session.take({"Segment Times", "1:50.0"}, laps);
  EXPECT_EQ(shown(laps), "");
  session.take({}, laps);
  EXPECT_EQ(shown(laps), "");
}

}  // namespace
}  // namespace veltrano
