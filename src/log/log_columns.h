// Which of a log's columns hold the lap time and the lap number, and which
// --where and --group name: found by the header's names, or chosen by number.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/reading.h"

namespace veltrano {

// A column as an option names it: a number from 1, or a header's name.
struct ColumnChoice {
  size_t number = 0;   // 0: none given by number
  std::string name;    // "": none given by name
  std::string digits;  // the number as given, for a message
  bool given() const { return number != 0 || !name.empty(); }
};

// An option's argument: digits name a column by its place (0 then names none,
// which the command line refuses), anything else by its name.
ColumnChoice column_choice(std::string_view argument);

// Whether a first line is a header: none of its fields is a number in a lap
// time's shape (in range or not), and one begins with a letter ("Lap", "Lap
// time"); "1e39", "45.5%" and "1:75" are data.
bool is_header(const std::vector<std::string>& fields, bool decimal_comma);

// A header's name as it is compared, and the unit written after it in
// brackets: "Lap Time (s)" is "laptime" in "s", "LAP_NUMBER" "lapnumber";
// case, blanks, tabs, "_" and "-" do not count.
struct HeaderName {
  std::string name;
  std::string unit;  // compared the same way; "" when none is written
};
HeaderName header_name(std::string_view field);

enum class ColumnsStatus {
  kAccepted,
  kNoLapTimeName,      // a header names no column a lap time
  kSeveralColumns,     // no header, several columns, and no --column
  kNameNotFound,       // an option's NAME names no column of the header
  kNameWithoutHeader,  // an option's NAME, and the first line is no header
  kNumberBeyond,       // an option's N beyond the first line's columns
  kSamples,            // a header of samples (positions, moments), no lap time
};

// How the log's columns are chosen where the header does not tell.
struct ColumnOptions {
  ColumnChoice lap_time;  // --column
  ColumnChoice where;     // --where's column
  ColumnChoice group;     // --group
};

struct LogColumns {
  size_t lap_time = 0;               // from 0
  std::optional<size_t> lap;         // the lap number's, when the header has a lap column
  std::optional<size_t> where;       // --where's
  std::optional<size_t> group;       // --group's
  std::string group_name = "group";  // --group's column as the header names it
  size_t count = 1;                  // the first line's fields, empty ones at its end not counted
  size_t needed = 1;  // the fields a line must have: the header's, or up to the lap time
  // The unit the header gives the lap time: milliseconds, or seconds said
  // outright ("Lap time (s)"); neither where it names none.
  bool milliseconds = false;
  bool seconds = false;
};

// A refusal of the columns, and the option whose choice it refuses.
struct ColumnsRefusal {
  ColumnsStatus status = ColumnsStatus::kAccepted;
  const char* option = "--column";
  ColumnChoice choice;
  bool header = false;        // kNumberBeyond: the first line is a header
  std::string sample_column;  // kSamples: the header's name that shows it
};

struct ColumnsReading : Reading<LogColumns, ColumnsStatus> {
  ColumnsRefusal refusal;
};

// The columns of a log whose first line has the fields `first` and is a
// header when `header`. Without --column, the header's first name that is a
// lap time's ("laptime", "lapduration"), else the first that is "time", each
// in seconds, milliseconds or a clock's format ("m:ss.s") where a unit is
// written, or with "ms" after the name for milliseconds; a header of one
// column other than a lap number's is the lap time's. The lap number: "lap",
// "lapnumber", "lapno", "lapnr", "lap#". A header with a position's, a
// distance's or a moment's column and no lap time's holds samples.
ColumnsReading find_columns(const std::vector<std::string>& first, bool header,
                            const ColumnOptions& options);

// What a refusal says after "line N: ", N the first line's number.
std::string columns_status_text(const ColumnsRefusal& refusal);

}  // namespace veltrano
