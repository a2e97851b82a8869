// A log's bytes as lines, whatever its line ends and however its bytes come.
#include "log/log_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrano {
namespace {

// The lines as "text" or "text..." for a cut one, with the piece boundaries at `cuts`.
std::vector<std::string> lines_of(std::string_view bytes, const std::vector<size_t>& cuts) {
  LogLines lines;
  std::vector<std::string> got;
  const auto add = [&got](const LogLine& line) {
    EXPECT_EQ(line.number, got.size() + 1);
    got.push_back(std::string(line.text) + (line.cut ? "..." : ""));
  };
  size_t at = 0;
  std::vector<size_t> ends = cuts;
  ends.push_back(bytes.size());
  for (const size_t end : ends) {
    std::string_view piece = bytes.substr(at, end - at);
    while (const std::optional<LogLine> line = lines.next(piece)) add(*line);
    EXPECT_TRUE(piece.empty());
    at = end;
  }
  if (const std::optional<LogLine> line = lines.finish()) add(*line);
  return got;
}

TEST(LogLines, EndsAndByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string longest(LogLines::kLongestLogLine, '7');
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},      // two CRs: a blank line between
      {"a\n\rb", {"a", "", "b"}},      // LF then CR: two line ends
      {"a\r\n\r\nb", {"a", "", "b"}},  // the blank CRLF line
      {"\n", {""}},
      {"\r\n", {""}},
      {bom + "a\n", {"a"}},
      {bom, {}},
      {bom + "\r\n", {""}},
      {"\xEF\xBB"
       "a",
       {"\xEF\xBB"
        "a"}},  // not a mark: its bytes are text
      {"\xEF", {"\xEF"}},
      {"a" + bom + "\n", {"a" + bom}},  // only at the start
      {bom + bom + "a", {bom + "a"}},
      {longest + "\r\n", {longest}},  // the longest, ended by CRLF
      {longest + "8\r\nb", {longest + "...", "b"}},
      {longest + "8", {longest + "..."}},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<size_t>> ways = {{}};
    for (size_t at = 1; at < c.bytes.size(); ++at) ways.push_back({at});
    std::vector<size_t> bytewise;
    for (size_t at = 1; at < c.bytes.size(); ++at) bytewise.push_back(at);
    ways.push_back(bytewise);
    for (const std::vector<size_t>& cuts : ways) {
      ASSERT_EQ(lines_of(c.bytes, cuts), c.lines)
          << c.bytes.substr(0, 20) << " cut at " << (cuts.empty() ? 0 : cuts[0]);
    }
  }
}

TEST(LogLines, ALineEndsWhenItsCrComes) {
  // A live log: the line is given at its CR, before the LF that may follow.
  LogLines lines;
  std::string_view piece = "45\r";
  const std::optional<LogLine> line = lines.next(piece);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text, "45");
  std::string_view rest = "\n46\n";
  const std::optional<LogLine> next = lines.next(rest);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->text, "46");
  EXPECT_EQ(next->number, 2u);
}

}  // namespace
}  // namespace veltrano
