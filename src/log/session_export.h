// A kart data logger's session export: rows of a name and its values
// ("Session", "Racer", a "Comment" that may run over lines, "Sample Rate"),
// among them each lap's time in "Segment Times", or for a single lap a
// "Segment" of "Lap 2 - 1:59.814"; then a blank line, and a row per sample,
// which is no lap. Reads the rows; the log answers the laps they give.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veltrano {

class SessionExport {
 public:
  // A lap the export gives: its number as written, its time as a log's field.
  struct Lap {
    std::string number;
    std::string time;
  };

  // Whether a log's first record, split into `fields`, starts an export: a
  // name "Format" and its value.
  static bool starts(const std::vector<std::string>& fields);

  // A row before the blank line: the laps of "Segment Times", numbered from 1,
  // in `laps` (which loses what it held).
  void take(const std::vector<std::string>& fields, std::vector<Lap>& laps);
  // The blank line, or the log's end before it: the lap "Segment" names when
  // no "Segment Times" gave any. The rows after it are samples.
  void end(std::vector<Lap>& laps);
  bool ended() const { return ended_; }

 private:
  std::optional<Lap> segment_lap_;  // a "Segment" that names a lap, until the rows end
  bool segment_times_ = false;      // "Segment Times" gave the laps
  bool ended_ = false;
};

}  // namespace veltrano
