/*
 * Turns single key presses into the call type and the band, reading on until a key fits. The call
 * type comes from a table search and its prompt is written again on each pass; the band is
 * computed from the digit, with its labels expected on the screen already. Neither function
 * returns on Esc.
 */
#include "dialogue/choice_prompts.h"

#include <array>
#include <string_view>

#include "common/failure.h"
#include "dialogue/endings.h"
#include "display/keys.h"
#include "screen/layout.h"

namespace tirmo::dialogue {
namespace {

struct Answer {
  std::uint8_t key;
  charge::CallType callType;
  std::string_view text;  // covers the hint, columns 43..57
};

// Keys are compared exactly, so both cases are listed. The blanks pad the 11 letters of
// Kaukopuhelu to 15, enough to overwrite the whole 13-character hint at columns 44..56.
constexpr std::array<Answer, 4> kAnswers = {{
    {'P', charge::CallType::Local, "Paikallispuhelu"},
    {'p', charge::CallType::Local, "Paikallispuhelu"},
    {'K', charge::CallType::LongDistance, "  Kaukopuhelu  "},
    {'k', charge::CallType::LongDistance, "  Kaukopuhelu  "},
}};

}  // namespace

charge::CallType askCallType(screen::TextConsole& console, shell::CommandInterpreter& shell) {
  for (;;) {
    console.setColour(screen::Role::kLabel);
    console.locate(9, 6);
    console.printText("Paikallispuhelu vai Kaukopuhelu?");
    console.newLine();
    console.locate(9, 44);
    console.printText("[ P ] / [ K ]");
    console.newLine();
    const std::uint8_t key = console.readKey();
    if (key == display::kEsc) endAfterMode80(shell);
    for (const Answer& answer : kAnswers) {
      if (key != answer.key) continue;
      console.locate(9, 43);
      console.setColour(screen::Role::kChosen);
      console.printText(answer.text);
      console.newLine();
      return answer.callType;
    }
  }
}

int askBand(screen::TextConsole& console, std::span<const std::string> bandLabels) {
  for (;;) {
    console.setColour(screen::Role::kField);
    const std::uint8_t key = console.readKey();
    if (key == display::kEsc) throw common::ProgramEnd{};
    // With four labels '1' to '4' pass and '5' is ignored; with no labels no key would pass.
    if (key < '1' || key > '0' + static_cast<int>(bandLabels.size())) continue;
    const int band = key - '0';
    console.locate(screen::bandLabelRow(band), screen::kBandLabelColumn);
    // Bands count from 1 and the span from 0: key '3' gives band 3 and label 2.
    console.printText(bandLabels[static_cast<std::size_t>(band - 1)]);
    console.newLine();
    return band;
  }
}

}  // namespace tirmo::dialogue
