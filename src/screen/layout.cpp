#include "screen/layout.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/cp437.h"

namespace tirmo::screen {
namespace {

// One fixed piece: locate, printText, newLine in the foreground given. A piece with a throughRow
// is the same text on every row from its row down to that one, as the edges of the frame are.
struct Piece {
  int row;
  int column;
  Role colour;       // the foreground in force, on Role::kPanel throughout
  std::string text;  // UTF-8, as readable here; written as code page 437
  int throughRow = 0;
};

std::string times(int count, std::string_view utf8) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += utf8;
  return text;
}

const std::vector<Piece> kMainScreen = {
    {1, 2, Role::kBoxLight, "┌" + times(77, "─")},
    {2, 2, Role::kBoxLight, "│"},
    {3, 2, Role::kBoxLight, "└"},
    {4, 2, Role::kBoxLight, "┌" + times(76, "─")},
    {23, 2, Role::kBoxLight, "└"},
    {5, 2, Role::kBoxLight, "│", 22},
    {1, 79, Role::kBoxShadow, "┐"},
    {2, 79, Role::kBoxShadow, "│"},
    {3, 3, Role::kBoxShadow, times(76, "─") + "┘"},
    {4, 79, Role::kBoxShadow, "┐"},
    {23, 3, Role::kBoxShadow, times(76, "─") + "┘"},
    {5, 79, Role::kBoxShadow, "│", 22},
    {2, 4, Role::kTitle, "TIRMO - VOLKERA  v1.3"},
};

const std::vector<Piece> kInnerArea = {
    {5, 3, Role::kTitle, times(76, " "), 22},
};

// A question box with its answer box beside it, as the count, call-type and duration boxes are:
// both raised, the question's box questionWidth columns wide inside from column 5, two blank
// columns, then the answer's box answerWidth wide. The light edges come first, so that the shadow
// corners overwrite them where the two meet; the question's label, if any, is white.
std::vector<Piece> questionBoxes(int row, int questionWidth, int answerWidth,
                                 std::string label = {}) {
  const int questionRight = 5 + questionWidth;  // the question box's shadow edge
  const int answerLeft = questionRight + 2;     // the answer box's light edge
  const int answerRight = answerLeft + answerWidth + 1;
  std::vector<Piece> pieces = {
      {row, 4, Role::kBoxLight, "┌" + times(questionWidth, "─") + "  ┌" + times(answerWidth, "─")},
      {row + 1, 4, Role::kBoxLight, "│" + times(questionWidth + 2, " ") + "│"},
      {row + 2, 4, Role::kBoxLight, "└" + times(questionWidth + 2, " ") + "└"},
      {row, questionRight, Role::kBoxShadow, "┐"},
      {row, answerRight, Role::kBoxShadow, "┐"},
      {row + 1, questionRight, Role::kBoxShadow, "│"},
      {row + 1, answerRight, Role::kBoxShadow, "│"},
      {row + 2, 5, Role::kBoxShadow, times(questionWidth, "─") + "┘"},
      {row + 2, answerLeft + 1, Role::kBoxShadow, times(answerWidth, "─") + "┘"},
  };
  if (!label.empty()) pieces.push_back({row + 1, 6, Role::kLabel, std::move(label)});
  return pieces;
}

const std::vector<Piece> kCountBox = questionBoxes(5, 25, 7, "Montako puhelua soitit?");
const std::vector<Piece> kCallTypeBox = questionBoxes(8, 34, 17);
const std::vector<Piece> kNarrowDurationBox = questionBoxes(11, 21, 7, "Kauan puhelu kesti?");
const std::vector<Piece> kWideDurationBox =
    questionBoxes(11, 34, 7, "Kauan puhelut yhteensä kestivät?");

const std::vector<Piece> kLocalResultBox = {
    {14, 4, Role::kBoxLight, "┌" + times(54, "─")},
    {15, 4, Role::kBoxLight, "│"},
    {16, 4, Role::kBoxLight, "└"},
    {14, 59, Role::kBoxShadow, "┐"},
    {15, 59, Role::kBoxShadow, "│"},
    {16, 5, Role::kBoxShadow, times(54, "─") + "┘"},
};

// L-shaped: a narrow upper part on row 14 over a wide body on rows 15..20. The shadow "└" in
// column 25 of row 15 turns the upper part's right side into the body's top edge.
const std::vector<Piece> kBandBox = {
    {14, 4, Role::kBoxLight, "┌" + times(20, "─")},
    {15, 4, Role::kBoxLight, "│", 19},
    {20, 4, Role::kBoxLight, "└"},
    {15, 26, Role::kBoxLight, times(18, "─")},
    {14, 25, Role::kBoxShadow, "┐"},
    {15, 44, Role::kBoxShadow, "┐"},
    {15, 25, Role::kBoxShadow, "└"},
    {16, 44, Role::kBoxShadow, "│", 19},
    {20, 5, Role::kBoxShadow, times(39, "─") + "┘"},
    {15, 6, Role::kLabel, "Puhelun ajankohta?"},
};

const std::vector<Piece> kLongDistanceResultBox = {
    {15, 46, Role::kBoxLight, "┌" + times(30, "─")},
    {16, 46, Role::kBoxLight, "│", 19},
    {20, 46, Role::kBoxLight, "└"},
    {15, 76, Role::kBoxShadow, "┐"},
    {16, 76, Role::kBoxShadow, "│", 19},
    {20, 47, Role::kBoxShadow, times(29, "─") + "┘"},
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
    const std::string text = common::cp437::fromUtf8(piece.text);
    for (int row = piece.row; row <= std::max(piece.row, piece.throughRow); ++row) {
      console.locate(row, piece.column);
      console.printText(text);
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
  paintPieces(console, kCountBox);
  console.locate(kCountRow, kCountColumn);
  console.printNumber(callCount);
  console.newLine();
}

void paintCallTypeBox(TextConsole& console) {
  paintPieces(console, kCallTypeBox);
}

std::int16_t paintDurationBox(TextConsole& console, std::int32_t callCount) {
  if (callCount == 1) {
    paintPieces(console, kNarrowDurationBox);
    return kNarrowDurationColumn;
  }
  paintPieces(console, kWideDurationBox);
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
