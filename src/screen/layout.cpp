#include "screen/layout.h"

#include <algorithm>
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
  int colour;        // the foreground in force; background 1 throughout
  std::string text;  // UTF-8, as readable here; written as code page 437
  int throughRow = 0;
};

std::string times(int count, std::string_view utf8) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += utf8;
  return text;
}

// Colour 0 is the shadow of the raised boxes, 9 their light edges, 15 the labels.
const std::vector<Piece> kMainScreen = {
    {1, 2, 9, "┌" + times(77, "─")},
    {2, 2, 9, "│"},
    {3, 2, 9, "└"},
    {4, 2, 9, "┌" + times(76, "─")},
    {23, 2, 9, "└"},
    {5, 2, 9, "│", 22},
    {1, 79, 0, "┐"},
    {2, 79, 0, "│"},
    {3, 3, 0, times(76, "─") + "┘"},
    {4, 79, 0, "┐"},
    {23, 3, 0, times(76, "─") + "┘"},
    {5, 79, 0, "│", 22},
    {2, 4, 15, "TIRMO - VOLKERA  v1.3"},
};

const std::vector<Piece> kInnerArea = {
    {5, 3, 15, times(76, " "), 22},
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
      {row, 4, 9, "┌" + times(questionWidth, "─") + "  ┌" + times(answerWidth, "─")},
      {row + 1, 4, 9, "│" + times(questionWidth + 2, " ") + "│"},
      {row + 2, 4, 9, "└" + times(questionWidth + 2, " ") + "└"},
      {row, questionRight, 0, "┐"},
      {row, answerRight, 0, "┐"},
      {row + 1, questionRight, 0, "│"},
      {row + 1, answerRight, 0, "│"},
      {row + 2, 5, 0, times(questionWidth, "─") + "┘"},
      {row + 2, answerLeft + 1, 0, times(answerWidth, "─") + "┘"},
  };
  if (!label.empty()) pieces.push_back({row + 1, 6, 15, std::move(label)});
  return pieces;
}

const std::vector<Piece> kCountBox = questionBoxes(5, 25, 7, "Montako puhelua soitit?");
const std::vector<Piece> kCallTypeBox = questionBoxes(8, 34, 17);
const std::vector<Piece> kNarrowDurationBox = questionBoxes(11, 21, 7, "Kauan puhelu kesti?");
const std::vector<Piece> kWideDurationBox =
    questionBoxes(11, 34, 7, "Kauan puhelut yhteensä kestivät?");

const std::vector<Piece> kLocalResultBox = {
    {14, 4, 9, "┌" + times(54, "─")},
    {15, 4, 9, "│"},
    {16, 4, 9, "└"},
    {14, 59, 0, "┐"},
    {15, 59, 0, "│"},
    {16, 5, 0, times(54, "─") + "┘"},
};

// L-shaped: a narrow upper part on row 14 over a wide body on rows 15..20. The shadow "└" in
// column 25 of row 15 turns the upper part's right side into the body's top edge.
const std::vector<Piece> kBandBox = {
    {14, 4, 9, "┌" + times(20, "─")},
    {15, 4, 9, "│", 19},
    {20, 4, 9, "└"},
    {15, 26, 9, times(18, "─")},
    {14, 25, 0, "┐"},
    {15, 44, 0, "┐"},
    {15, 25, 0, "└"},
    {16, 44, 0, "│", 19},
    {20, 5, 0, times(39, "─") + "┘"},
    {15, 6, 15, "Puhelun ajankohta?"},
};

const std::vector<Piece> kLongDistanceResultBox = {
    {15, 46, 9, "┌" + times(30, "─")},
    {16, 46, 9, "│", 19},
    {20, 46, 9, "└"},
    {15, 76, 0, "┐"},
    {16, 76, 0, "│", 19},
    {20, 47, 0, times(29, "─") + "┘"},
};

constexpr int kUnknownColour = -1;

// Paints the pieces in table order, with a setColour wherever the foreground changes, the first
// piece included unless its colour is the one already in force.
void paintPieces(TextConsole& console, std::span<const Piece> pieces,
                 int colourInForce = kUnknownColour) {
  for (const Piece& piece : pieces) {
    if (piece.colour != colourInForce) {
      console.setColour(piece.colour);
      colourInForce = piece.colour;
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
  // The frame's light edges are painted in the cycle's 9 on 1, without a setColour of their own.
  paintPieces(console, kMainScreen, 9);
}

void clearInnerArea(TextConsole& console) {
  // Runs in the white that paintMainScreen leaves, and sets none of its own.
  paintPieces(console, kInnerArea, 15);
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
