// The key stream every performance figure is measured over: entries,
// calculations, tables and pages, as a racer goes through them.
#pragma once

#include <string>
#include <vector>

namespace veltrano::bench {

// One round of a racer's session, one key after another.
inline const std::string& realistic_round() {
  static const std::string round =
      "3.75\r"
      "260\r"
      "1\r"
      "6"  // length and speed in, lap time out
      "5.5\r"
      "7 "  // a table, then back
      "145.3\r"
      "2\r"
      "6"  // a time in, the speed out
      "h "
      "1\x1b[D\x1b[D9\x1b[H\x1b[3~\r"  // help, then an edited answer
      "a "
      "c "
      "r "  // the other pages
      "2\r"
      "3\r"
      "1\r";  // cleared again
  return round;
}

// The unit question answered, rounds until `at_least` bytes, then ESC.
inline std::string realistic_keys(size_t at_least) {
  std::string keys = "i\r";
  while (keys.size() < at_least) keys += realistic_round();
  return keys + "\x1b";
}

// The stream cut into keys as a terminal sends them: an ESC sequence is one key.
inline std::vector<std::string> split_keys(const std::string& stream) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < stream.size();) {
    size_t end = i + 1;
    if (stream[i] == '\x1b' && end < stream.size() && stream[end] == '[') {
      ++end;
      while (end < stream.size() && !(stream[end] >= 0x40 && stream[end] <= 0x7e)) ++end;
      ++end;
    }
    keys.push_back(stream.substr(i, end - i));
    i = end;
  }
  return keys;
}

}  // namespace veltrano::bench
