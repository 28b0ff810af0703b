// The renderer judged by what a terminal emulator shows after its bytes: every frame, in each
// colour depth and character set, after changes of every kind and after the terminal's state was
// lost, leaves the picture the console holds.

#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "support/emulated_terminal.h"

namespace tirmo::terminal {
namespace {

using display::ScreenImage;
using testing::EmulatedTerminal;

constexpr TerminalTraits kEveryTraits[] = {
    {true, ColourDepth::Basic, true},
    {true, ColourDepth::Palette256, true},
    {true, ColourDepth::TrueColour, true},
    {false, ColourDepth::Basic, true},
    {false, ColourDepth::Palette256, true},
    {false, ColourDepth::TrueColour, true},
    {true, ColourDepth::TrueColour, false},
    {false, ColourDepth::Basic, false},
    {false, ColourDepth::Basic, true, EightBitSet::Latin9},
    {false, ColourDepth::Palette256, false, EightBitSet::Latin1},
};

std::string describe(TerminalTraits traits) {
  static const char* const kDepths[] = {"basic colours", "256 colours", "24-bit colours"};
  static const char* const kSets[] = {"", "ISO 8859-1, ", "ISO 8859-15, "};
  return std::string(traits.utf8 ? "UTF-8, " : "no UTF-8, ") +
         kSets[static_cast<int>(traits.eightBitSet)] + kDepths[static_cast<int>(traits.colours)] +
         (traits.backgroundErase ? "" : ", erasing in default colours");
}

// A renderer and the terminal its bytes go to.
struct Replay {
  explicit Replay(TerminalTraits traits) : renderer(traits), terminal(traits) {}

  // The frame's bytes, replayed.
  std::string show(const ScreenImage& image) {
    std::string bytes = renderer.frame(image);
    terminal.replay(bytes);
    renderer.written(image);
    return bytes;
  }

  Renderer renderer;
  EmulatedTerminal terminal;
};

// What the text-mode cycle paints on a cleared screen: a blue screen and a white heading.
ScreenImage bluePicture() {
  ScreenImage image;
  image.cells.fill({' ', 0x19});
  const std::string heading = common::cp437::fromUtf8("┌─ Määrä ─┐");
  for (std::size_t i = 0; i < heading.size(); ++i) {
    image.at(2, 5 + static_cast<int>(i)) = {static_cast<std::uint8_t>(heading[i]), 0x1F};
  }
  image.cursorRow = 7;
  return image;
}

class EachTraits : public ::testing::TestWithParam<TerminalTraits> {};

// Many frames of random changes on one terminal: single cells, runs, whole rows of blanks in
// another background, the screen cleared, the cursor moved, shown and hidden, and now and then
// the terminal's state lost as by a resize or another program.
TEST_P(EachTraits, FramesReplayedShowTheImage) {
  const TerminalTraits traits = GetParam();
  std::mt19937 random(20240601);
  auto pick = [&random](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random);
  };
  const std::string characters = common::cp437::fromUtf8("ab     ╔═╗║äö☺░") + '\0';
  const std::uint8_t attributes[] = {0x07, 0x19, 0x1E, 0x1F, 0x10, 0x9E, 0x70, 0x4C, 0x01, 0x91};
  auto anyAttribute = [&] { return attributes[pick(0, std::size(attributes) - 1)]; };
  auto anyCharacter = [&] {
    return static_cast<std::uint8_t>(
        characters[static_cast<std::size_t>(pick(0, static_cast<int>(characters.size()) - 1))]);
  };
  Replay replay(traits);
  ScreenImage image = bluePicture();
  for (int step = 0; step < 400; ++step) {
    switch (pick(0, 9)) {
      case 0:
        image.cells.fill({' ', anyAttribute()});
        break;
      case 1: {
        const int row = pick(1, display::kRows);
        const display::Cell blank{' ', anyAttribute()};
        for (int column = pick(1, display::kColumns); column <= display::kColumns; ++column)
          image.at(row, column) = blank;
        break;
      }
      default:
        for (int n = pick(0, 12); n > 0; --n) {
          const int row = pick(1, display::kRows);
          int column = pick(1, display::kColumns);
          const bool sameAttribute = pick(0, 1) == 0;
          const std::uint8_t attribute = anyAttribute();
          for (int length = pick(1, 30); length > 0 && column <= display::kColumns; --length) {
            image.at(row, column++) = {anyCharacter(), sameAttribute ? attribute : anyAttribute()};
          }
        }
    }
    if (pick(0, 3) == 0) {
      image.cursorRow = pick(1, display::kRows);
      image.cursorColumn = pick(1, display::kColumns);
      image.cursorVisible = pick(0, 1) == 1;
    }
    if (pick(0, 30) == 0) {
      replay.terminal.scramble(static_cast<unsigned>(step));
      replay.renderer.invalidate();
    }
    replay.show(image);
    ASSERT_EQ(replay.terminal.differencesFrom(image), "") << describe(traits) << ", step " << step;
    // The emulator erases in the colours in force, so a picture made by erasing would pass.
    if (!traits.backgroundErase) {
      ASSERT_EQ(replay.terminal.erasures(), 0u) << describe(traits);
    }
  }
}

TEST_P(EachTraits, EveryAttributeShowsItsColours) {
  const TerminalTraits traits = GetParam();
  Replay replay(traits);
  ScreenImage image;
  for (int attribute = 0; attribute < 256; ++attribute) {
    image.at(1 + attribute / 40, 1 + attribute % 40 * 2) = {'x',
                                                            static_cast<std::uint8_t>(attribute)};
  }
  replay.show(image);
  EXPECT_EQ(replay.terminal.differencesFrom(image), "") << describe(traits);
}

// A resize or a stop from outside leaves the terminal in any state; after invalidate the next
// frame paints the whole picture over it, the picture it had before included.
TEST_P(EachTraits, AfterInvalidateTheWholePictureComesBack) {
  const TerminalTraits traits = GetParam();
  Replay replay(traits);
  const ScreenImage image = bluePicture();
  replay.show(image);
  for (unsigned seed : {1u, 2u}) {
    replay.terminal.scramble(seed);
    replay.renderer.invalidate();
    replay.show(image);
    EXPECT_EQ(replay.terminal.differencesFrom(image), "") << describe(traits) << ", seed " << seed;
  }
}

// A frame whose bytes never went out (no written() after it) leaves the renderer's knowledge as it
// was: the next frame still writes the rows that one would have changed, where they stay changed.
TEST_P(EachTraits, AFrameNeverWrittenIsForgotten) {
  const TerminalTraits traits = GetParam();
  Replay replay(traits);
  const ScreenImage before = bluePicture();
  replay.show(before);
  ScreenImage dropped = before;
  dropped.at(1, 1) = {'x', 0x1E};
  dropped.at(25, 80) = {'y', 0x4C};
  replay.renderer.frame(dropped);
  ScreenImage next = dropped;
  next.at(12, 40) = {'z', 0x1F};
  replay.show(next);
  EXPECT_EQ(replay.terminal.differencesFrom(next), "") << describe(traits);
}

INSTANTIATE_TEST_SUITE_P(Terminals, EachTraits, ::testing::ValuesIn(kEveryTraits),
                         [](const auto& test) {
                           std::string name = describe(test.param);
                           std::erase_if(name, [](char c) { return !std::isalnum(c); });
                           return name;
                         });

// What the terminal already shows as the image has it is not sent again: a blank whose foreground
// alone changed, a blank of another code, a hidden cursor moved while nothing is written.
TEST(RendererTest, WhatLooksTheSameWritesNothing) {
  struct Case {
    const char* name;
    void (*change)(ScreenImage&);
  };
  const Case cases[] = {
      {"nothing changed", [](ScreenImage&) {}},
      {"a blank's foreground", [](ScreenImage& i) { i.at(10, 10).attribute = 0x1E; }},
      {"a blank written as code 0", [](ScreenImage& i) { i.at(10, 10).character = 0; }},
      {"the hidden cursor moved",
       [](ScreenImage& i) {
         i.cursorRow = 6;
         i.cursorColumn = 34;
       }},
  };
  for (const auto& c : cases) {
    Replay replay({true, ColourDepth::TrueColour});
    ScreenImage image = bluePicture();
    replay.show(image);
    c.change(image);
    EXPECT_EQ(replay.show(image), "") << c.name;
    EXPECT_EQ(replay.terminal.differencesFrom(image), "") << c.name;
  }
}

// Each code page 437 character as the terminal shows it, read back as text: without UTF-8 the
// lines come from the line drawing set, single for double, and letters are the terminal's 8-bit
// set's where it has them, else lose their accents.
TEST(RendererTest, CharactersAsTheTerminalShowsThem) {
  struct Case {
    bool utf8;
    EightBitSet set;
    const char* written;  // readable code page 437 text
    const char* shown;
  };
  using enum EightBitSet;
  const Case cases[] = {
      {true, None, "╔═╦╗║╠╬╣╚╩╝┌─┬┐│├┼┤└┴┘", "╔═╦╗║╠╬╣╚╩╝┌─┬┐│├┼┤└┴┘"},
      {true, None, "äöÄÖåÅéü☺♦⌂▒█▄▀■°±£·", "äöÄÖåÅéü☺♦⌂▒█▄▀■°±£·"},
      {false, None, "┌─┬┐│├┼┤└┴┘", "┌─┬┐│├┼┤└┴┘"},
      {false, None, "╔═╦╗║╠╬╣╚╩╝", "┌─┬┐│├┼┤└┴┘"},
      {false, None, "╒╕╘╛╓╖╙╜", "┌┐└┘┌┐└┘"},
      {false, None, "░▒▓█▄▀■", "▒▒▒####"},
      {false, None, "äöÄÖåÅéü☺", "aoAOaAeuo"},
      {false, None, "°±£·", "°±£·"},
      {false, None, "a║b═c", "a│b─c"},
      {false, Latin9, "Päivä ÄÖÅ åéüÇñß¿«»", "Päivä ÄÖÅ åéüÇñß¿«»"},
      {false, Latin9, "╔═╗│ä│╚═╝", "┌─┐│ä│└─┘"},
      {false, Latin9, "½¼°±£·¶§", "%%°±£·¶§"},
      {false, Latin9, "☺⌂▒█", "o^▒#"},
      {false, Latin1, "½¼äö", "½¼äö"},
  };
  for (const auto& c : cases) {
    Replay replay({c.utf8, ColourDepth::Basic, true, c.set});
    ScreenImage image;
    const std::string written = common::cp437::fromUtf8(c.written);
    for (std::size_t i = 0; i < written.size(); ++i)
      image.at(3, 1 + static_cast<int>(i)).character = static_cast<std::uint8_t>(written[i]);
    // A character on the row below must come out of the ordinary set again.
    image.at(4, 1).character = 'q';
    replay.show(image);
    const ScreenImage shown = replay.terminal.picture();
    std::string text;
    for (std::size_t i = 0; i < written.size(); ++i)
      text += static_cast<char>(shown.at(3, 1 + static_cast<int>(i)).character);
    EXPECT_EQ(common::cp437::toUtf8(text), c.shown) << c.written;
    EXPECT_EQ(shown.at(4, 1).character, 'q') << c.written;
    EXPECT_EQ(replay.terminal.problems(), "") << c.written;
  }
}

// Every code page 437 byte goes out as its own Unicode character and reads back as itself.
TEST(RendererTest, EveryCodeInUtf8ReadsBackAsItself) {
  Replay replay({true, ColourDepth::Basic});
  ScreenImage image;
  for (int code = 0; code < 256; ++code) {
    image.at(1 + code / 64, 1 + code % 64) = {static_cast<std::uint8_t>(code), 0x07};
  }
  replay.show(image);
  EXPECT_EQ(replay.terminal.differencesFrom(image), "");
}

}  // namespace
}  // namespace tirmo::terminal
