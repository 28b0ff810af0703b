// The two single-key choices on their own: the call type with both cases of P and K and the
// question asked again after any other key, and the band with its four digits and the keys that
// change nothing.
#include "dialogue/choice_prompts.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/cp437.h"
#include "common/failure.h"
#include "dialogue/dialogue_fixture.h"
#include "screen/layout.h"

namespace tirmo::testing {
namespace {

using common::cp437::fromUtf8;

constexpr std::string_view kQuestion = "Paikallispuhelu vai Kaukopuhelu?";

// The cleared screen with the question in white and the answer over the hint in yellow.
display::ScreenImage answered(std::string_view answer) {
  Dialogue dialogue;
  display::ScreenImage image = dialogue.console.image();
  put(image, 9, 6, kQuestion, kWhiteOnBlue);
  put(image, 9, 43, answer, kYellowOnBlue);
  image.cursorRow = 10;
  image.cursorColumn = 1;
  return image;
}

TEST(CallTypePrompt, TakesPOrKInEitherCase) {
  const std::string others = std::string("a1 \r9Q") + '\0';
  const struct {
    std::string keys;
    charge::CallType callType;
    std::string_view answer;
  } cases[] = {
      {"P", charge::CallType::Local, "Paikallispuhelu"},
      {"p", charge::CallType::Local, "Paikallispuhelu"},
      {"K", charge::CallType::LongDistance, "  Kaukopuhelu  "},
      {"k", charge::CallType::LongDistance, "  Kaukopuhelu  "},
      {others + "p", charge::CallType::Local, "Paikallispuhelu"},
      {others + "K", charge::CallType::LongDistance, "  Kaukopuhelu  "},
  };
  for (const auto& c : cases) {
    Dialogue dialogue;
    charge::CallType callType{};
    ASSERT_TRUE(dialogue.run(c.keys, [&] {
      callType = dialogue::askCallType(dialogue.console, dialogue.shell);
    })) << c.keys;
    EXPECT_EQ(callType, c.callType) << c.keys;
    EXPECT_TRUE(sameScreen(answered(c.answer), dialogue.console.image())) << c.keys;
  }
}

TEST(CallTypePrompt, AnyOtherKeyAsksTheQuestionAgain) {
  for (const char key : std::string("xQ0 \r\b\t") + '\0') {
    ScriptedProgram<DisturbedTerminal> prompt;
    prompt.clearAsACycleDoes();
    screen::TextConsole& console = prompt.console;
    display::ScreenImage asked;
    // Written over while the prompt waits for its first key; the key must write the prompt again.
    prompt.terminal.disturbAt(0, [&] {
      asked = console.image();
      console.setColour(7);
      console.locate(9, 6);
      console.printText(std::string(kQuestion.size(), '#'));
      console.locate(9, 44);
      console.printText("#############");
      console.newLine();
    });
    EXPECT_FALSE(prompt.run(std::string(1, key), [&] {
      dialogue::askCallType(console, prompt.shell);
    })) << int{key};
    EXPECT_TRUE(sameScreen(asked, console.image())) << int{key};
  }
}

TEST(CallTypePrompt, EscRunsModeEightyAndEnds) {
  Dialogue dialogue;
  EXPECT_THROW(
      dialogue.run("x\x1b", [&] { dialogue::askCallType(dialogue.console, dialogue.shell); }),
      common::ProgramEnd);
  EXPECT_EQ(dialogue.terminal.resets(), 1);
}

// The band box's four labels in white, as the band prompt finds them.
struct BandPrompt : Dialogue {
  std::array<std::string, 4> bandLabels = {fromUtf8("Arkisin klo 8-17"), "", fromUtf8("Öisin"),
                                           fromUtf8("Pyhinä")};

  BandPrompt() { screen::paintBandBox(console, bandLabels); }
};

TEST(BandPrompt, ADigitFromOneToFourTakesTheBandAndShowsItsLabelInYellow) {
  const struct {
    std::string keys;
    int band;
  } cases[] = {
      {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {std::string("0596aZ\r ") + '\0' + "3", 3},
  };
  for (const auto& c : cases) {
    BandPrompt prompt;
    display::ScreenImage expected = prompt.console.image();
    const std::string& label = prompt.bandLabels[static_cast<std::size_t>(c.band - 1)];
    put(expected, 15 + c.band, 6, label, kYellowOnBlue);
    expected.cursorRow = 16 + c.band;
    expected.cursorColumn = 1;
    int band = 0;
    ASSERT_TRUE(prompt.run(c.keys, [&] {
      band = dialogue::askBand(prompt.console, prompt.bandLabels);
    })) << c.keys;
    EXPECT_EQ(band, c.band) << c.keys;
    EXPECT_TRUE(sameScreen(expected, prompt.console.image())) << c.keys;
  }
}

TEST(BandPrompt, OtherKeysChangeNothing) {
  for (const char key : std::string("056789aZk\r \b") + '\0') {
    BandPrompt prompt;
    const display::ScreenImage before = prompt.console.image();
    EXPECT_FALSE(prompt.run(std::string(1, key), [&] {
      dialogue::askBand(prompt.console, prompt.bandLabels);
    })) << int{key};
    EXPECT_TRUE(sameScreen(before, prompt.console.image())) << int{key};
  }
}

TEST(BandPrompt, EscEndsWithoutModeEighty) {
  BandPrompt prompt;
  EXPECT_THROW(prompt.run("7\x1b", [&] { dialogue::askBand(prompt.console, prompt.bandLabels); }),
               common::ProgramEnd);
  EXPECT_EQ(prompt.terminal.resets(), 0);
}

}  // namespace
}  // namespace tirmo::testing
