// The number stepper on its own: the six stepping keys, the bounds, keys that change nothing, the
// display in the seven-column field, and the two ways out.
#include "dialogue/number_stepper.h"

#include <gtest/gtest.h>

#include <string>

#include "common/failure.h"
#include "dialogue/dialogue_fixture.h"

namespace tirmo::testing {
namespace {

struct Stepped {
  bool returned;
  std::int32_t value;
  display::ScreenImage screen;
};

Stepped step(std::int32_t start, std::string_view keys, int row = 6, int column = 33) {
  Dialogue dialogue;
  std::int32_t value = start;
  const bool returned = dialogue.run(keys, [&] {
    value = dialogue::stepEntry(dialogue.console, dialogue.shell, value, row, column);
  });
  return {returned, value, dialogue.console.image()};
}

// The cleared screen with the field showing the text in yellow, the cursor on the next row.
display::ScreenImage showing(std::string_view field, int row = 6, int column = 33) {
  Dialogue dialogue;
  display::ScreenImage image = dialogue.console.image();
  put(image, row, column, field, kYellowOnBlue);
  image.cursorRow = row + 1;
  image.cursorColumn = 1;
  return image;
}

// The field shows the value and nothing else: a blank, the digits, blanks to its end.
std::string field(std::int32_t value) {
  std::string text = " " + std::to_string(value);
  return text + std::string(7 - text.size(), ' ');
}

// The rows from 105 then "," on lose digits, two at once among them: the field shows the new value
// and nothing of the longer one.
TEST(NumberStepper, StepsAndHoldsTheValueWithinBounds) {
  const struct {
    std::int32_t start;
    std::string keys;
    std::int32_t value;
  } cases[] = {
      {1, "*", 11},         {1, "+", 2},         {1, ",", 1},
      {1, "-", 1},          {1, ".", 101},       {1, "/", 1},
      {99999, "*", 99999},  {99999, "+", 99999}, {99999, ",", 99899},
      {99999, "-", 99998},  {99999, ".", 99999}, {99999, "/", 99989},
      {500, "*", 510},      {500, "+", 501},     {500, ",", 400},
      {500, "-", 499},      {500, ".", 600},     {500, "/", 490},
      {50, ",", 1},         {50, ".", 150},      {99994, "*", 99999},
      {99950, ".", 99999},  {0, "", 1},          {1, "*****+", 52},
      {9, "+", 10},         {10, "-", 9},        {99990, "/+", 99981},
      {99999, "+-", 99998}, {1, ",*", 11},       {2, "--+", 2},
      {7, ".,*/+-", 7},     {37, "123", 37},     {37, "0456789", 37},
      {37, "aZ", 37},       {37, " \b\t", 37},   {37, std::string(1, '\0'), 37},
      {37, "=)#", 37},      {105, ",", 5},       {100, ",", 1},
      {105, ",+", 6},       {105, ",+*", 16},    {109, ",", 9},
      {10000, "-", 9999},   {150, ",,", 1},
  };
  for (const auto& c : cases) {
    const Stepped stepped = step(c.start, c.keys + "\r");
    const std::string what = std::to_string(c.start) + " then \"" + c.keys + "\"";
    EXPECT_TRUE(stepped.returned) << what;
    EXPECT_EQ(stepped.value, c.value) << what;
    EXPECT_TRUE(sameScreen(showing(field(c.value)), stepped.screen)) << what;
  }
}

TEST(NumberStepper, ShowsTheValueAtOnceAndWaits) {
  const Stepped stepped = step(0, "", 12, 42);
  EXPECT_FALSE(stepped.returned);
  EXPECT_TRUE(sameScreen(showing(field(1), 12, 42), stepped.screen));
}

TEST(NumberStepper, EscRunsModeEightyAndEnds) {
  for (const std::string keys : {"\x1b", "++\x1b", "*\x1b+"}) {
    Dialogue dialogue;
    EXPECT_THROW(
        dialogue.run(keys,
                     [&] { dialogue::stepEntry(dialogue.console, dialogue.shell, 0, 6, 33); }),
        common::ProgramEnd)
        << keys;
    EXPECT_EQ(dialogue.terminal.resets(), 1) << keys;
  }
}

}  // namespace
}  // namespace tirmo::testing
