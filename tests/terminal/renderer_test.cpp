// The renderer's bytes for changes of the console's grid, in each colour depth and character set.

#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "support/golden.h"

namespace tirmo::terminal {
namespace {

using display::ScreenImage;

constexpr TerminalTraits kUtf8Basic{true, ColourDepth::Basic};
// Light grey on black, as every cell of a fresh image.
const std::string kGrey = "\x1b[0;37;40m";

std::uint8_t cp437(const char* utf8) {
  return static_cast<std::uint8_t>(common::cp437::fromUtf8(utf8).at(0));
}

void write(ScreenImage& image, int row, int column, std::string_view text,
           std::uint8_t attribute = 0x07) {
  for (char c : text)
    image.at(row, column++) = {static_cast<std::uint8_t>(c), attribute};
}

// The bytes of the frame that follows one that showed `before`.
std::string frameAfter(TerminalTraits traits, const ScreenImage& before, const ScreenImage& after) {
  Renderer renderer(traits);
  renderer.frame(before);
  return renderer.frame(after);
}

using Change = void (*)(ScreenImage&);

struct ChangeCase {
  const char* name;
  Change before;  // what the terminal shows, made from a fresh image
  Change after;   // what changes on top of it
  std::string expected;
};

TEST(RendererTest, SendsOnlyWhatChanged) {
  const std::vector<ChangeCase> cases = {
      {"nothing changed", [](ScreenImage&) {}, [](ScreenImage&) {}, ""},
      {"a cell rewritten as it was", [](ScreenImage& i) { write(i, 3, 5, "A"); },
       [](ScreenImage& i) { write(i, 3, 5, "A"); }, ""},
      {"a single cell", [](ScreenImage&) {}, [](ScreenImage& i) { write(i, 3, 5, "A"); },
       "\x1b[3;5H" + kGrey + "A\x1b[1;1H"},
      {"a run", [](ScreenImage&) {}, [](ScreenImage& i) { write(i, 2, 10, "abc"); },
       "\x1b[2;10H" + kGrey + "abc\x1b[1;1H"},
      {"two runs on one row", [](ScreenImage&) {},
       [](ScreenImage& i) {
         write(i, 4, 1, "ab");
         write(i, 4, 6, "cd");
       },
       "\x1b[4;1H" + kGrey + "ab\x1b[4;6Hcd\x1b[1;1H"},
      {"runs on two rows, the second ending the row", [](ScreenImage&) {},
       [](ScreenImage& i) {
         write(i, 7, 80, "x");
         write(i, 8, 79, "yz");
       },
       "\x1b[7;80H" + kGrey + "x\x1b[8;79Hyz\x1b[1;1H"},
      {"a colour change mid-run", [](ScreenImage&) {},
       [](ScreenImage& i) {
         write(i, 5, 1, "xy", 0x1E);
         write(i, 5, 3, "z", 0x1F);
       },
       "\x1b[5;1H\x1b[0;93;44mxy\x1b[0;97;44mz\x1b[1;1H"},
      {"only the colour of a cell", [](ScreenImage& i) { write(i, 9, 9, "q", 0x19); },
       [](ScreenImage& i) { write(i, 9, 9, "q", 0x10); }, "\x1b[9;9H\x1b[0;30;44mq\x1b[1;1H"},
      {"the bottom right cell", [](ScreenImage&) {}, [](ScreenImage& i) { write(i, 25, 80, "Z"); },
       "\x1b[25;80H" + kGrey + "Z\x1b[1;1H"},
      {"the cursor moves", [](ScreenImage&) {},
       [](ScreenImage& i) {
         i.cursorRow = 6;
         i.cursorColumn = 40;
       },
       "\x1b[6;40H"},
      {"the cursor is shown",
       [](ScreenImage& i) {
         i.cursorRow = 6;
         i.cursorColumn = 4;
       },
       [](ScreenImage& i) { i.cursorVisible = true; }, "\x1b[?25h"},
      {"a cell written, then the cursor moved and shown", [](ScreenImage&) {},
       [](ScreenImage& i) {
         write(i, 6, 1, "C");
         i.cursorRow = 6;
         i.cursorColumn = 4;
         i.cursorVisible = true;
       },
       "\x1b[6;1H" + kGrey + "C\x1b[6;4H\x1b[?25h"},
      {"the cursor hidden before a cell is written",
       [](ScreenImage& i) {
         i.cursorRow = 6;
         i.cursorColumn = 5;
         i.cursorVisible = true;
       },
       [](ScreenImage& i) {
         write(i, 6, 4, "x");
         i.cursorVisible = false;
       },
       "\x1b[?25l\x1b[6;4H" + kGrey + "x\x1b[6;5H"},
      {"code page 437 as Unicode", [](ScreenImage&) {},
       [](ScreenImage& i) {
         const std::uint8_t codes[] = {0xC9, 0xCD, 0xBB, 0x84, 0x94, 0x8E, 0x01, 0x7F, 0xB1, 0x00};
         int column = 1;
         for (std::uint8_t code : codes)
           i.at(1, column++).character = code;
       },
       "\x1b[1;1H" + kGrey + "╔═╗äöÄ☺⌂▒ \x1b[1;1H"},
  };
  for (const auto& c : cases) {
    ScreenImage before;
    c.before(before);
    ScreenImage after = before;
    c.after(after);
    EXPECT_EQ(frameAfter(kUtf8Basic, before, after), c.expected) << c.name;
  }
}

TEST(RendererTest, FirstFrameAndFrameAfterInvalidateWriteEveryCell) {
  Renderer renderer(kUtf8Basic);
  ScreenImage blank;
  std::string first = renderer.frame(blank);
  // Hiding, one rendition, a cursor move to the start of each of the 25 rows (9 of them with a
  // one-digit row), 2000 blanks, the cursor's move home.
  EXPECT_EQ(first.size(), 6u + 10u + (9u * 6u + 16u * 7u) + 2000u + 6u);
  EXPECT_EQ(first.substr(0, 22), "\x1b[?25l\x1b[1;1H" + kGrey);
  EXPECT_EQ(first.substr(22 + 80, 6), "\x1b[2;1H");
  EXPECT_EQ(first.find_first_of("\r\n"), std::string::npos);

  EXPECT_EQ(renderer.frame(blank), "");
  renderer.invalidate();
  EXPECT_EQ(renderer.frame(blank), first);
}

struct DepthCase {
  ColourDepth depth;
  std::vector<std::string> foregrounds;  // the parameters for colours 0..15
  std::vector<std::string> backgrounds;  // for 0..7
};

// The 256-colour entries are the nearest by hand: the cube's levels are 0, 95, 135, 175, 215, 255,
// the grey ramp's 8, 18, .. 238, and the CGA's 0x55 and 0xAA come closest to 95 and 175, its
// light grey and dark grey to the ramp's 168 (248) and 88 (240).
TEST(RendererTest, TextModeColoursInEachDepth) {
  const std::vector<DepthCase> cases = {
      {ColourDepth::Basic,
       {"30", "34", "32", "36", "31", "35", "33", "37", "90", "94", "92", "96", "91", "95", "93",
        "97"},
       {"40", "44", "42", "46", "41", "45", "43", "47"}},
      {ColourDepth::Palette256,
       {"38;5;16", "38;5;19", "38;5;34", "38;5;37", "38;5;124", "38;5;127", "38;5;130", "38;5;248",
        "38;5;240", "38;5;63", "38;5;83", "38;5;87", "38;5;203", "38;5;207", "38;5;227",
        "38;5;231"},
       {"48;5;16", "48;5;19", "48;5;34", "48;5;37", "48;5;124", "48;5;127", "48;5;130",
        "48;5;248"}},
      {ColourDepth::TrueColour,
       {"38;2;0;0;0", "38;2;0;0;170", "38;2;0;170;0", "38;2;0;170;170", "38;2;170;0;0",
        "38;2;170;0;170", "38;2;170;85;0", "38;2;170;170;170", "38;2;85;85;85", "38;2;85;85;255",
        "38;2;85;255;85", "38;2;85;255;255", "38;2;255;85;85", "38;2;255;85;255", "38;2;255;255;85",
        "38;2;255;255;255"},
       {"48;2;0;0;0", "48;2;0;0;170", "48;2;0;170;0", "48;2;0;170;170", "48;2;170;0;0",
        "48;2;170;0;170", "48;2;170;85;0", "48;2;170;170;170"}},
  };
  for (const auto& c : cases) {
    auto expectRendition = [&](std::size_t attribute, const std::string& parameters) {
      ScreenImage after;
      after.at(1, 2) = {'x', static_cast<std::uint8_t>(attribute)};
      EXPECT_EQ(frameAfter({true, c.depth}, ScreenImage{}, after),
                "\x1b[1;2H\x1b[0;" + parameters + "mx\x1b[1;1H")
          << "depth " << static_cast<int>(c.depth) << ", attribute " << attribute;
    };
    for (std::size_t colour = 0; colour < 16; ++colour) {
      expectRendition(colour, c.foregrounds[colour] + ";" + c.backgrounds[0]);
    }
    for (std::size_t colour = 0; colour < 8; ++colour) {
      expectRendition(colour << 4 | 7, c.foregrounds[7] + ";" + c.backgrounds[colour]);
    }
    expectRendition(0x9E, c.foregrounds[14] + ";" + c.backgrounds[1] + ";5");
  }
}

TEST(RendererTest, WithoutUtf8LinesComeFromTheLineDrawingSetAndLettersFromAscii) {
  struct Case {
    const char* characters;  // readable code page 437 text
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"┌─┬┐", "\x1b(0lqwk\x1b(B"},
      {"│├┼┤", "\x1b(0xtnu\x1b(B"},
      {"└┴┘", "\x1b(0mvj\x1b(B"},
      {"╔═╦╗", "\x1b(0lqwk\x1b(B"},
      {"║╠╬╣", "\x1b(0xtnu\x1b(B"},
      {"╚╩╝", "\x1b(0mvj\x1b(B"},
      {"╒╕╘╛╓╖╙╜", "\x1b(0lkmjlkmj\x1b(B"},
      {"░▒▓", "\x1b(0aaa\x1b(B"},
      {"█▄▀■", "####"},
      {"äöÄÖåÅéü", "aoAOaAeu"},
      {"°±£", "\x1b(0fg}\x1b(B"},
      {"☺", "o"},
      {"a║b═c", "a\x1b(0x\x1b(Bb\x1b(0q\x1b(Bc"},
  };
  for (const auto& c : cases) {
    ScreenImage after;
    write(after, 2, 1, common::cp437::fromUtf8(c.characters));
    EXPECT_EQ(frameAfter({false, ColourDepth::Basic}, ScreenImage{}, after),
              "\x1b[2;1H" + kGrey + c.expected + "\x1b[1;1H")
        << c.characters;
  }
}

TEST(RendererTest, WithoutUtf8TheCharacterSetIsRestoredAtTheEndOfEachFrame) {
  ScreenImage after;
  after.at(1, 1).character = cp437("╔");
  after.at(3, 1).character = cp437("╝");
  EXPECT_EQ(frameAfter({false, ColourDepth::Basic}, ScreenImage{}, after),
            "\x1b[1;1H" + kGrey + "\x1b(0l\x1b[3;1Hj\x1b(B\x1b[1;1H");
}

// A terminal as far as frames drive it: cursor moves, renditions of the basic depth, the cursor's
// visibility and UTF-8 text, with no autowrap. Bytes it does not know fail the test.
class TerminalModel {
 public:
  // Contents the renderer cannot know, as after a resize.
  void scramble() {
    for (auto& cell : screen_.cells)
      cell = {'?', 0x4F};
  }

  void apply(std::string_view bytes) {
    while (!bytes.empty()) {
      if (bytes.substr(0, 2) == "\x1b[") {
        auto end = bytes.find_first_of("Hmlh");
        ASSERT_NE(end, std::string_view::npos);
        control(bytes.substr(2, end - 2), bytes[end]);
        bytes.remove_prefix(end + 1);
        continue;
      }
      char32_t codePoint = 0;
      std::size_t length = common::cp437::decodeUtf8(bytes, codePoint);
      ASSERT_GT(length, 0u);
      ASSERT_GE(codePoint, U' ') << "a control character in a frame";
      screen_.at(screen_.cursorRow, screen_.cursorColumn) = {
          common::cp437::fromCodePoint(codePoint), attribute_};
      if (screen_.cursorColumn < display::kColumns) ++screen_.cursorColumn;
      bytes.remove_prefix(length);
    }
  }

  const ScreenImage& screen() const { return screen_; }

 private:
  void control(std::string_view parameters, char final) {
    std::vector<int> numbers{0};
    for (char c : parameters) {
      if (c == ';') {
        numbers.push_back(0);
      } else if (c >= '0' && c <= '9') {
        numbers.back() = numbers.back() * 10 + (c - '0');
      }
    }
    if (final == 'H') {
      screen_.cursorRow = numbers.at(0);
      screen_.cursorColumn = numbers.at(1);
    } else if (final == 'l' || final == 'h') {
      ASSERT_EQ(parameters, "?25");
      screen_.cursorVisible = final == 'h';
    } else {
      for (int n : numbers)
        rendition(n);
    }
  }

  void rendition(int n) {
    // ECMA-48 colour order to text-mode colour numbers: red and blue swap places.
    static constexpr int kTextMode[] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (n == 0) {
      attribute_ = 0x07;
    } else if (n == 5) {
      attribute_ |= 0x80;
    } else if (n >= 30 && n <= 37) {
      attribute_ = static_cast<std::uint8_t>((attribute_ & 0xF0) | kTextMode[n - 30]);
    } else if (n >= 90 && n <= 97) {
      attribute_ = static_cast<std::uint8_t>((attribute_ & 0xF0) | (kTextMode[n - 90] + 8));
    } else if (n >= 40 && n <= 47) {
      attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) | kTextMode[n - 40] << 4);
    } else {
      ADD_FAILURE() << "rendition " << n;
    }
  }

  ScreenImage screen_;
  std::uint8_t attribute_ = 0x07;
};

// Many frames of random small changes, now and then a resize: after each frame the terminal must
// show exactly the image.
TEST(RendererTest, FramesReplayedOnATerminalShowTheImage) {
  std::mt19937 random(20240601);
  auto pick = [&random](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random);
  };
  const std::string characters = common::cp437::fromUtf8("ab ╔═╗║äö☺");
  const std::uint8_t attributes[] = {0x07, 0x19, 0x1E, 0x1F, 0x10, 0x9E, 0x70, 0x4C};
  Renderer renderer(kUtf8Basic);
  TerminalModel terminal;
  ScreenImage image;
  for (int step = 0; step < 300; ++step) {
    for (int n = pick(0, 12); n > 0; --n) {
      int row = pick(1, display::kRows);
      int column = pick(1, display::kColumns);
      for (int length = pick(1, 6); length > 0 && column <= display::kColumns; --length) {
        image.at(row, column++) = {static_cast<std::uint8_t>(characters[static_cast<std::size_t>(
                                       pick(0, static_cast<int>(characters.size()) - 1))]),
                                   attributes[pick(0, 7)]};
      }
    }
    if (pick(0, 3) == 0) {
      image.cursorRow = pick(1, display::kRows);
      image.cursorColumn = pick(1, display::kColumns);
      image.cursorVisible = pick(0, 1) == 1;
    }
    if (pick(0, 40) == 0) {
      terminal.scramble();
      renderer.invalidate();
    }
    terminal.apply(renderer.frame(image));
    ASSERT_EQ(terminal.screen(), image)
        << "step " << step << "\n"
        << tirmo::testing::describeDifferences(image, terminal.screen());
  }
}

}  // namespace
}  // namespace tirmo::terminal
