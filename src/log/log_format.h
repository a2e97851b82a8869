// How a log is read where its own lines do not tell: the command line's
// --separator and --column, kept apart from the reader so that options can
// name them without taking in the whole log.
#pragma once

#include <optional>

#include "log/log_columns.h"
#include "log/log_fields.h"

namespace veltrano {

struct LogFormat {
  std::optional<Separator> separator;  // nullopt: the first line's
  ColumnChoice column;
};

}  // namespace veltrano
