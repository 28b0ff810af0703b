#include "dialogue/number_stepper.h"

#include <array>
#include <string_view>

#include "dialogue/endings.h"
#include "display/keys.h"
#include "screen/layout.h"

namespace tirmo::dialogue {
namespace {

constexpr std::int32_t kLowest = 1;
constexpr std::int32_t kHighest = 99999;

struct Step {
  std::uint8_t key;
  std::int32_t change;
};

constexpr std::array<Step, 6> kSteps = {{
    {'*', +10},
    {'+', +1},
    {',', -100},
    {'-', -1},
    {'.', +100},
    {'/', -10},
}};

// The change is applied without a bound; the clamp before the display brings it back.
void clamp(std::int32_t& value) {
  if (value <= 0) value = kLowest;
  if (value >= kHighest + 1) value = kHighest;
}

// The whole field is blanked before the number goes in, so a value that loses two digits at once
// leaves nothing of the longer display behind: the field always shows exactly the value.
void display(screen::TextConsole& console, std::int32_t value, int row, int column) {
  constexpr std::string_view kBlanks = "       ";
  static_assert(kBlanks.size() == screen::kValueFieldWidth);
  console.locate(row, column);
  console.printText(kBlanks);
  console.locate(row, column);
  console.printNumber(value);
  console.newLine();
}

}  // namespace

std::int32_t stepEntry(screen::TextConsole& console, shell::CommandInterpreter& shell,
                       std::int32_t value, int row, int column) {
  console.setColour(screen::Role::kField);
  for (;;) {
    clamp(value);
    display(console, value, row, column);
    const std::uint8_t key = console.readKey();
    if (key == display::kEsc) endAfterMode80(shell);
    if (key == display::kEnter) return value;
    for (const Step& step : kSteps) {
      if (key == step.key) value += step.change;
    }
  }
}

}  // namespace tirmo::dialogue
