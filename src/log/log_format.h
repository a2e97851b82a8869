// How a log is read where its own lines do not tell: the command line's
// --separator, --column, --milliseconds, --where and --group, kept apart from
// the reader so that options can name them without taking in the whole log.
#pragma once

#include <optional>
#include <string>

#include "log/log_columns.h"
#include "log/log_fields.h"

namespace veltrano {

struct LogFormat {
  std::optional<Separator> separator;  // nullopt: the first line's
  ColumnChoice column;                 // the lap time's
  // Lap times written as milliseconds where the header names no unit.
  bool milliseconds = false;
  // Only the lines whose column `where` holds `where_value` are answered.
  ColumnChoice where;
  std::string where_value;
  // A summary (or a first CSV column) for each value of this column.
  ColumnChoice group;
};

}  // namespace veltrano
