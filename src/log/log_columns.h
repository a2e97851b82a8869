// Which of a log's columns hold the lap time and the lap number: found by the
// header's names, or chosen with --column.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/reading.h"

namespace veltrano {

// --column as given: a number from 1, or a header's name.
struct ColumnChoice {
  size_t number = 0;  // 0: none given by number
  std::string name;   // "": none given by name
  bool given() const { return number != 0 || !name.empty(); }
};

// --column's argument: digits name a column by its place (0 then names none,
// which the command line refuses), anything else by its name.
ColumnChoice column_choice(std::string_view argument);

// Whether a first line is a header: none of its fields is a number in a lap
// time's shape (in range or not), and one begins with a letter ("Lap", "Lap
// time"); "1e39", "45.5%" and "1:75" are data.
bool is_header(const std::vector<std::string>& fields, bool decimal_comma);

enum class ColumnsStatus {
  kAccepted,
  kNoLapTimeName,      // a header names no column a lap time
  kSeveralColumns,     // no header, several columns, and no --column
  kNameNotFound,       // --column NAME names no column of the header
  kNameWithoutHeader,  // --column NAME, and the first line is no header
  kNumberBeyond,       // --column N beyond the header's columns
};

struct LogColumns {
  size_t lap_time = 0;        // from 0
  std::optional<size_t> lap;  // the lap number's, when the header has a lap column
  size_t needed = 1;          // the fields a line must have: the header's, or up to the lap time
};

using ColumnsReading = Reading<LogColumns, ColumnsStatus>;

// The columns of a log whose first line has the fields `first` and is a
// header when `header`. Without --column, the header's first name that is,
// compared without case, blanks, "_" and "-", "laptime", else the first that
// is "time"; a header of one column other than "lap" is the lap time's.
ColumnsReading find_columns(const std::vector<std::string>& first, bool header,
                            const ColumnChoice& choice);

// What a refusal says after "line N: ", N the first line's number.
std::string columns_status_text(ColumnsStatus status, const ColumnChoice& choice);

}  // namespace veltrano
