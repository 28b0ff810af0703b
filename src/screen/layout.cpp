#include "screen/layout.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/cp437.h"

namespace tirmo::screen {
namespace {

// A run of text in a piece: the same UTF-8 text a number of times over (a box's edge).
struct Run {
  std::string_view utf8;
  int times = 1;
};

using PieceText = common::cp437::Text<display::kColumns>;

// A piece's text, its runs one after another, written in UTF-8 to be readable here and made code
// page 437 by the compiler. Converting the texts at every paint was 92 k of the first screen's
// 191 k instructions (callgrind).
consteval PieceText text(std::initializer_list<Run> runs) {
  PieceText made;
  for (const Run& run : runs)
    made.append(run.utf8, run.times);
  return made;
}

// One fixed piece: locate, printText, newLine in the foreground given. A piece with a throughRow
// is the same text on every row from its row down to that one, as the edges of the frame are.
// Every table of pieces is a constant of the program, made by the compiler: nothing is built
// when the program starts.
struct Piece {
  int row;
  int column;
  Role colour;  // the foreground in force, on Role::kPanel throughout
  PieceText text;
  int throughRow = 0;
};

constexpr std::array kMainScreen = {
    Piece{1, 2, Role::kBoxLight, text({{"┌"}, {"─", 77}})},
    Piece{2, 2, Role::kBoxLight, text({{"│"}})},
    Piece{3, 2, Role::kBoxLight, text({{"└"}})},
    Piece{4, 2, Role::kBoxLight, text({{"┌"}, {"─", 76}})},
    Piece{23, 2, Role::kBoxLight, text({{"└"}})},
    Piece{5, 2, Role::kBoxLight, text({{"│"}}), 22},
    Piece{1, 79, Role::kBoxShadow, text({{"┐"}})},
    Piece{2, 79, Role::kBoxShadow, text({{"│"}})},
    Piece{3, 3, Role::kBoxShadow, text({{"─", 76}, {"┘"}})},
    Piece{4, 79, Role::kBoxShadow, text({{"┐"}})},
    Piece{23, 3, Role::kBoxShadow, text({{"─", 76}, {"┘"}})},
    Piece{5, 79, Role::kBoxShadow, text({{"│"}}), 22},
    Piece{2, 4, Role::kTitle, text({{"TIRMO - VOLKERA  v1.3"}})},
};

constexpr std::array kInnerArea = {
    Piece{5, 3, Role::kTitle, text({{" ", 76}}), 22},
};

// A question box with its answer box beside it, as the count, call-type and duration boxes are:
// both raised, the question's box questionWidth columns wide inside from column 5, two blank
// columns, then the answer's box answerWidth wide. The light edges come first, so that the shadow
// corners overwrite them where the two meet; the question's label, if any, comes last, in the
// label's colour.
struct QuestionBoxes {
  std::array<Piece, 10> table;
  std::size_t count;  // 9 without a label

  constexpr std::span<const Piece> pieces() const { return std::span(table).first(count); }
};

consteval QuestionBoxes questionBoxes(int row, int questionWidth, int answerWidth,
                                      std::string_view label = {}) {
  const int questionRight = 5 + questionWidth;  // the question box's shadow edge
  const int answerLeft = questionRight + 2;     // the answer box's light edge
  const int answerRight = answerLeft + answerWidth + 1;
  return {{{
              {row, 4, Role::kBoxLight,
               text({{"┌"}, {"─", questionWidth}, {"  ┌"}, {"─", answerWidth}})},
              {row + 1, 4, Role::kBoxLight, text({{"│"}, {" ", questionWidth + 2}, {"│"}})},
              {row + 2, 4, Role::kBoxLight, text({{"└"}, {" ", questionWidth + 2}, {"└"}})},
              {row, questionRight, Role::kBoxShadow, text({{"┐"}})},
              {row, answerRight, Role::kBoxShadow, text({{"┐"}})},
              {row + 1, questionRight, Role::kBoxShadow, text({{"│"}})},
              {row + 1, answerRight, Role::kBoxShadow, text({{"│"}})},
              {row + 2, 5, Role::kBoxShadow, text({{"─", questionWidth}, {"┘"}})},
              {row + 2, answerLeft + 1, Role::kBoxShadow, text({{"─", answerWidth}, {"┘"}})},
              {row + 1, 6, Role::kLabel, text({{label}})},
          }},
          label.empty() ? 9U : 10U};
}

constexpr QuestionBoxes kCountBox = questionBoxes(5, 25, 7, "Montako puhelua soitit?");
constexpr QuestionBoxes kCallTypeBox = questionBoxes(8, 34, 17);
constexpr QuestionBoxes kNarrowDurationBox = questionBoxes(11, 21, 7, "Kauan puhelu kesti?");
constexpr QuestionBoxes kWideDurationBox =
    questionBoxes(11, 34, 7, "Kauan puhelut yhteensä kestivät?");

constexpr std::array kLocalResultBox = {
    Piece{14, 4, Role::kBoxLight, text({{"┌"}, {"─", 54}})},
    Piece{15, 4, Role::kBoxLight, text({{"│"}})},
    Piece{16, 4, Role::kBoxLight, text({{"└"}})},
    Piece{14, 59, Role::kBoxShadow, text({{"┐"}})},
    Piece{15, 59, Role::kBoxShadow, text({{"│"}})},
    Piece{16, 5, Role::kBoxShadow, text({{"─", 54}, {"┘"}})},
};

// L-shaped: a narrow upper part on row 14 over a wide body on rows 15..20. The shadow "└" in
// column 25 of row 15 turns the upper part's right side into the body's top edge.
constexpr std::array kBandBox = {
    Piece{14, 4, Role::kBoxLight, text({{"┌"}, {"─", 20}})},
    Piece{15, 4, Role::kBoxLight, text({{"│"}}), 19},
    Piece{20, 4, Role::kBoxLight, text({{"└"}})},
    Piece{15, 26, Role::kBoxLight, text({{"─", 18}})},
    Piece{14, 25, Role::kBoxShadow, text({{"┐"}})},
    Piece{15, 44, Role::kBoxShadow, text({{"┐"}})},
    Piece{15, 25, Role::kBoxShadow, text({{"└"}})},
    Piece{16, 44, Role::kBoxShadow, text({{"│"}}), 19},
    Piece{20, 5, Role::kBoxShadow, text({{"─", 39}, {"┘"}})},
    Piece{15, 6, Role::kLabel, text({{"Puhelun ajankohta?"}})},
};

constexpr std::array kLongDistanceResultBox = {
    Piece{15, 46, Role::kBoxLight, text({{"┌"}, {"─", 30}})},
    Piece{16, 46, Role::kBoxLight, text({{"│"}}), 19},
    Piece{20, 46, Role::kBoxLight, text({{"└"}})},
    Piece{15, 76, Role::kBoxShadow, text({{"┐"}})},
    Piece{16, 76, Role::kBoxShadow, text({{"│"}}), 19},
    Piece{20, 47, Role::kBoxShadow, text({{"─", 29}, {"┘"}})},
};

// Paints the pieces in table order, with a setColour wherever the foreground changes, the first
// piece included unless its colour is the one already in force.
void paintPieces(TextConsole& console, std::span<const Piece> pieces,
                 std::optional<Role> inForce = std::nullopt) {
  for (const Piece& piece : pieces) {
    if (!inForce || colourOf(piece.colour) != colourOf(*inForce)) {
      console.setColour(piece.colour);
      inForce = piece.colour;
    }
    for (int row = piece.row; row <= std::max(piece.row, piece.throughRow); ++row) {
      console.locate(row, piece.column);
      console.printText(piece.text);
      console.newLine();
    }
  }
}

}  // namespace

void paintMainScreen(TextConsole& console, shell::CommandInterpreter& shell) {
  shell.runCommand("ren font.dat a.com");
  shell.runCommand("a.com");
  shell.runCommand("ren a.com font.dat");
  // The frame's light edges are painted in the cycle's colours, without a setColour of their own.
  paintPieces(console, kMainScreen, Role::kBoxLight);
}

void clearInnerArea(TextConsole& console) {
  // Runs in the title's colour that paintMainScreen leaves, and sets none of its own.
  paintPieces(console, kInnerArea, Role::kTitle);
}

void paintCountBox(TextConsole& console, std::int32_t callCount) {
  paintPieces(console, kCountBox.pieces());
  console.locate(kCountRow, kCountColumn);
  console.printNumber(callCount);
  console.newLine();
}

void paintCallTypeBox(TextConsole& console) {
  paintPieces(console, kCallTypeBox.pieces());
}

std::int16_t paintDurationBox(TextConsole& console, std::int32_t callCount) {
  if (callCount == 1) {
    paintPieces(console, kNarrowDurationBox.pieces());
    return kNarrowDurationColumn;
  }
  paintPieces(console, kWideDurationBox.pieces());
  return kWideDurationColumn;
}

void paintLocalResultBox(TextConsole& console) {
  paintPieces(console, kLocalResultBox);
}

void paintBandBox(TextConsole& console, std::span<const std::string> bandLabels) {
  paintPieces(console, kBandBox);
  int band = 1;
  for (const std::string& label : bandLabels) {
    console.locate(bandLabelRow(band++), kBandLabelColumn);
    console.printText(label);
    console.newLine();
  }
}

void paintLongDistanceResultBox(TextConsole& console) {
  paintPieces(console, kLongDistanceResultBox);
}

}  // namespace tirmo::screen
