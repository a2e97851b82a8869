// What reading a text as a value gives: the value, or the status that says why
// the text is none. Errors are values here; the status names the reason, and one
// function beside each status type gives its message.
#pragma once

namespace veltrano {

// `StatusType`: an enum whose kAccepted says that the text is a value.
template <typename Value, typename StatusType>
struct Reading {
  using Status = StatusType;
  Status status{};
  Value value{};  // meaningful when accepted

  bool accepted() const { return status == Status::kAccepted; }
};

}  // namespace veltrano
