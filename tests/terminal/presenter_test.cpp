// The presenter's bytes as a terminal emulator shows them: a frame the terminal did not get whole
// is healed by the next one, and the size notice fits every terminal too small for the picture.

#include "terminal/presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"
#include "support/emulated_terminal.h"
#include "terminal/sequences.h"

namespace tirmo::terminal {
namespace {

using display::ScreenImage;
using testing::EmulatedTerminal;

// A picture with line drawing, letters and colours, and a second one that changes most rows.
ScreenImage picture(const char* heading, std::uint8_t attribute) {
  ScreenImage image;
  image.cells.fill({' ', attribute});
  const std::string text = common::cp437::fromUtf8(heading);
  for (int row = 2; row <= display::kRows; row += 3) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      image.at(row, 3 + row + static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]), 0x1E};
    }
  }
  return image;
}

// What happens to a frame's bytes on the way to the terminal.
struct Interruption {
  const char* name;
  // How many of the frame's bytes reach the terminal: a fraction of them, or up to just after
  // the first choice of the line drawing set.
  double part;
  bool inLineDrawing;
  // Stopped from outside in the middle and continued: the terminal given back, another program's
  // bytes on the screen, the terminal taken over again and the size read anew.
  bool stopped;
};

void PrintTo(const Interruption& interruption, std::ostream* out) {
  *out << interruption.name;
}

class Healing : public ::testing::TestWithParam<Interruption> {};

TEST_P(Healing, TheNextFrameShowsThePicture) {
  const Interruption& interruption = GetParam();
  for (const TerminalTraits traits :
       {TerminalTraits{true, ColourDepth::Basic}, TerminalTraits{false, ColourDepth::Basic},
        TerminalTraits{false, ColourDepth::Basic, true, EightBitSet::Latin9}}) {
    Presenter presenter(traits, display::kColumns, display::kRows);
    EmulatedTerminal terminal(traits);
    const ScreenImage first = picture("╔═ Määrä ═╗", 0x19);
    terminal.replay(kTakeOver);
    terminal.replay(presenter.present(first));
    presenter.written(true);

    const ScreenImage second = picture("┌─ Öljy ─┐ äö", 0x17);
    const std::string bytes = presenter.present(second);
    std::size_t reached =
        static_cast<std::size_t>(static_cast<double>(bytes.size()) * interruption.part);
    if (interruption.inLineDrawing) {
      const std::size_t chosen = bytes.find(kLineDrawingSet);
      if (chosen == std::string::npos) continue;  // a UTF-8 terminal has no such set
      reached = chosen + kLineDrawingSet.size();
    }
    terminal.replay(std::string_view(bytes).substr(0, reached));
    presenter.written(false);
    if (interruption.stopped) {
      terminal.replay(givingBack(presenter.shows()));
      terminal.scramble(7);
      terminal.replay(kTakeOver);
      presenter.resized(display::kColumns, display::kRows);
    }
    terminal.replay(presenter.present(second));
    presenter.written(true);
    EXPECT_EQ(terminal.differencesFrom(second), "")
        << interruption.name << (traits.utf8 ? ", UTF-8" : ", no UTF-8")
        << (traits.eightBitSet == EightBitSet::Latin9 ? ", ISO 8859-15" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Interruptions, Healing,
                         ::testing::Values(Interruption{"NothingWritten", 0, false, false},
                                           Interruption{"ShortWrite", 0.37, false, false},
                                           Interruption{"CutInAnEscapeSequence", 0.5, false, false},
                                           Interruption{"CutInLineDrawing", 0, true, false},
                                           Interruption{"StoppedInTheMiddle", 0.61, false, true},
                                           Interruption{"StoppedInLineDrawing", 0, true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Bytes given and never answered by written(): what the screen shows would be guessed, so a build
// with assertions stops at the next bytes asked for.
TEST(PresenterDeathTest, WrittenAnswersEveryCallThatGivesBytes) {
  Presenter presenter({true, ColourDepth::Basic}, display::kColumns, display::kRows);
  const ScreenImage image = picture("Montako puhelua soitit?", 0x1F);
  presenter.present(image);
  EXPECT_DEBUG_DEATH(presenter.present(image), "written");
}

// Text written after the terminal is given back, in the middle of a frame that chose the line
// drawing set, is ordinary text again.
TEST(GivingBack, ChoosesTheOrdinaryCharacterSet) {
  for (const Shows shows : {kCleared, kPicture, kNotice}) {
    const TerminalTraits traits{false, ColourDepth::Basic};
    EmulatedTerminal terminal(traits);
    terminal.replay(kLineDrawingSet);
    terminal.replay(givingBack(shows));
    terminal.replay("\x1b[1;1Hqx");
    const ScreenImage shown = terminal.picture();
    EXPECT_EQ(std::string({static_cast<char>(shown.at(1, 1).character),
                           static_cast<char>(shown.at(1, 2).character)}),
              "qx")
        << "shows " << shows;
  }
}

// The notice's rows as the terminal shows them, blanks at their ends dropped.
std::vector<std::string> noticeShown(TerminalTraits traits, int columns, int rows) {
  Presenter presenter(traits, columns, rows);
  EmulatedTerminal terminal(traits, rows, columns);
  terminal.replay(presenter.update());
  const ScreenImage shown = terminal.picture();
  std::vector<std::string> lines;
  for (int row = 1; row <= rows; ++row) {
    std::string line;
    for (int column = 1; column <= columns; ++column)
      line += static_cast<char>(shown.at(row, column).character);
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(common::cp437::toUtf8(line));
  }
  return lines;
}

TEST(SizeNotice, FitsEveryTerminalTooSmall) {
  struct Case {
    int columns;
    int rows;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {79, 25, {"Pääte on liian pieni: tarvitaan 80 x 25 merkkiä, nyt 79 x 25"}},
      {100, 24, {"Pääte on liian pieni: tarvitaan 80 x 25 merkkiä, nyt 100 x 24"}},
      {59, 24, {"Pääte on liian pieni: tarvitaan 80 x 25 merkkiä, nyt", "59 x 24", ""}},
      {20, 5, {"Pääte on liian", "pieni: tarvitaan", "80 x 25 merkkiä, nyt", "20 x 5", ""}},
      {12, 4, {"Tarvitaan", "80 x 25", "merkkiä, nyt", "12 x 4"}},
      {12, 3, {"80 x 25, nyt", "12 x 3", ""}},
      {9, 2, {"80 x 25,", "nyt 9 x 2"}},
      {8, 2, {"80 x 25", ""}},
      {7, 1, {"80 x 25"}},
      {5, 1, {"80x25"}},
      {4, 3, {"", "", ""}},
      {1, 1, {""}},
  };
  // A terminal of ISO 8859-15 letters shows the notice's ä as well.
  for (const TerminalTraits traits :
       {TerminalTraits{true, ColourDepth::Basic},
        TerminalTraits{false, ColourDepth::Basic, true, EightBitSet::Latin9}}) {
    for (const Case& c : cases) {
      std::vector<std::string> shown = noticeShown(traits, c.columns, c.rows);
      shown.resize(c.lines.size());
      EXPECT_EQ(shown, c.lines) << c.columns << " x " << c.rows
                                << (traits.utf8 ? "" : " in ISO 8859-15");
    }
  }
}

}  // namespace
}  // namespace tirmo::terminal
