// A message's places filled in: in the order the pattern asks for them, each as often as it asks,
// and nothing read that the caller did not give, whatever a catalogue makes the pattern.
#include <gtest/gtest.h>

#include <string>

#include "messages/messages.h"

namespace tirmo::messages {
namespace {

TEST(Formatted, FillsThePlacesInTheOrderThePatternAsks) {
  const struct {
    const char* pattern;
    std::string text;
  } cases[] = {
      {"{1} reads {2}", "tirmo reads tirmo.cfg"},
      {"{2}: {1}, {1}", "tirmo.cfg: tirmo, tirmo"},
      // A place beyond the values, a brace of another kind, a printf directive: all stay text.
      {"{3} {0} {x} {12} %s%n {", "{3} {0} {x} {12} %s%n {"},
      {"", ""},
      {"{1}", "tirmo"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatted(c.pattern, {"tirmo", "tirmo.cfg"}), c.text) << c.pattern;
}

}  // namespace
}  // namespace tirmo::messages
