// Strings from the terminal's terminfo entry (the one setupterm loaded), as
// they are sent: without padding, parameters filled in.
#pragma once

#include <string>
#include <vector>

namespace veltrano {

// Empty when the entry has no such string.
std::string terminfo_string(const char* name);
// `capability` with its parameters; empty when `capability` is.
std::string with_parameters(const std::string& capability, int first, int second = 0);

// A capability with parameters, each string made once (or, with two
// parameters, only its length kept): drawing weighs the same few moves again
// and again.
class ParameterizedString {
 public:
  ParameterizedString() = default;
  // What is made for `first` below `first_limit` and `second` below
  // `second_limit` is kept.
  ParameterizedString(std::string capability, int first_limit, int second_limit = 1);

  bool empty() const { return capability_.empty(); }
  // Empty when the terminal has no such capability.
  const std::string& operator()(int first, int second = 0);
  size_t length(int first, int second = 0);

 private:
  bool kept(int first, int second) const {
    return first >= 0 && first < first_limit_ && second >= 0 && second < second_limit_;
  }
  size_t index(int first, int second) const {
    return static_cast<size_t>(first * second_limit_ + second);
  }

  std::string capability_;
  int first_limit_ = 0;
  int second_limit_ = 1;
  std::vector<std::string> made_;     // one parameter
  std::vector<unsigned char> sizes_;  // two: lengths only, 0 until known
  std::string scratch_;
};

}  // namespace veltrano
