#include "term/terminfo.h"

#include <curses.h>

#include <utility>

namespace veltrano {

namespace {

// Padding ("$<5>") is for terminals on slow lines; nothing here waits for it.
std::string without_padding(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p + 2;
      while (*end != '\0' && *end != '>') ++end;
      if (*end == '>') {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

}  // namespace

std::string terminfo_string(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return without_padding(value);
}

std::string with_parameters(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  const char* text = tiparm(capability.c_str(), first, second);
  return text == nullptr ? std::string() : without_padding(text);
}

ParameterizedString::ParameterizedString(std::string capability, int first_limit, int second_limit)
    : capability_(std::move(capability)), first_limit_(first_limit), second_limit_(second_limit) {}

const std::string& ParameterizedString::operator()(int first, int second) {
  if (capability_.empty()) return capability_;
  if (second_limit_ > 1 || !kept(first, second)) {
    scratch_ = with_parameters(capability_, first, second);
    return scratch_;
  }
  if (made_.empty()) made_.resize(static_cast<size_t>(first_limit_));
  std::string& text = made_[index(first, second)];
  if (text.empty()) text = with_parameters(capability_, first, second);
  return text;
}

size_t ParameterizedString::length(int first, int second) {
  if (capability_.empty() || second_limit_ == 1 || !kept(first, second))
    return (*this)(first, second).size();
  if (sizes_.empty()) sizes_.resize(static_cast<size_t>(first_limit_ * second_limit_));
  unsigned char& size = sizes_[index(first, second)];
  if (size == 0)
    size = static_cast<unsigned char>(with_parameters(capability_, first, second).size());
  return size;
}

}  // namespace veltrano
