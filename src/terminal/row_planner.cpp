#include "terminal/row_planner.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "common/cp437.h"
#include "terminal/glyphs.h"
#include "terminal/sequences.h"

namespace tirmo::terminal {
namespace {

constexpr int kColumns = display::kColumns;
constexpr int kLongestMove = 5;  // CSI 80 G

std::size_t digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// The length of appendControlSequence(out, n, final).
std::size_t sequenceLength(int n) {
  return kControlSequence.size() + 1 + (n == 1 ? 0 : digits(n));
}

// A move within a row, from column `from` (0: not known) to `to`: nothing, a carriage return to
// column 1, a backspace for each column back where they are fewer bytes than any sequence (up to
// kMostBackspaces), or the shorter of the absolute (CHA) and the relative move (CUF, CUB). Its
// length alone is asked for at every column of a row's plan, so it is worked out without building
// the move.
enum class Along { kStay, kReturn, kBack, kAbsolute, kRelative };

// CUB 4 and CHA are four bytes at least.
constexpr int kMostBackspaces = 3;

Along horizontalMoveKind(int from, int to) {
  if (from == to) return Along::kStay;
  if (to == 1) return Along::kReturn;
  if (from != 0 && to < from && from - to <= kMostBackspaces) return Along::kBack;
  if (from != 0 && sequenceLength(std::abs(to - from)) < sequenceLength(to))
    return Along::kRelative;
  return Along::kAbsolute;
}

std::size_t horizontalMoveLength(int from, int to) {
  switch (horizontalMoveKind(from, to)) {
    case Along::kStay:
      return 0;
    case Along::kReturn:
      return 1;
    case Along::kBack:
      return static_cast<std::size_t>(from - to);
    case Along::kAbsolute:
      return sequenceLength(to);
    case Along::kRelative:
      break;
  }
  return sequenceLength(std::abs(to - from));
}

std::string horizontalMove(int from, int to) {
  std::string move;
  switch (horizontalMoveKind(from, to)) {
    case Along::kStay:
      break;
    case Along::kReturn:
      move = "\r";
      break;
    case Along::kBack:
      move.assign(static_cast<std::size_t>(from - to), '\b');
      break;
    case Along::kAbsolute:
      appendControlSequence(move, to, kCursorToColumn);
      break;
    case Along::kRelative:
      appendControlSequence(move, std::abs(to - from),
                            to > from ? kCursorForward : kCursorBackward);
      break;
  }
  return move;
}

// Plain values with no initialiser of their own, so that a plan's points are not filled in before
// they are written: filling them was 40% of planning a key's row.
struct Step {
  enum Kind : std::uint8_t { kMove, kWrite, kErase, kEraseLine } kind;
  int column;  // where it acts
  int to;      // the column the cursor goes to after it; 0 for none
  std::uint8_t rendition;
};

// One way to reach a point of a row's plan: its cost in bytes so far, the rendition then in force
// and the step that led there from an earlier point.
struct Way {
  std::size_t cost;
  int rendition;
  int fromColumn;
  int fromWay;
  Step step;
};

// The ways kept at one point: the cheapest for each rendition, a few renditions at most. That
// bound is enough. The renditions that can be in force at a point are the one the row starts in
// and the attributes of the row's cells, and no row of the program's screens holds more than
// four attributes: six slots keep every rendition of such a row, so its plan is the cheapest the
// steps allow. A row of more attributes loses the dearest ways first; what it loses is a plan,
// never a cell, since every way kept is a whole plan that leaves the row right. Debug and test
// builds assert that a rendition is lost only in a row of more renditions than slots.
struct Point {
  static constexpr int kWays = 6;
  std::array<Way, kWays> ways;  // the first count of them; the rest not yet written
  int count = 0;

  // False when a rendition was lost: the way offered, or the dearest kept, for want of a slot.
  bool offer(const Way& way) {
    for (int slot = 0; slot < count; ++slot) {
      Way& kept = ways[static_cast<std::size_t>(slot)];
      if (kept.rendition == way.rendition) {
        if (way.cost < kept.cost) kept = way;
        return true;
      }
    }
    if (count < kWays) {
      ways[static_cast<std::size_t>(count++)] = way;
      return true;
    }
    Way& worst = *std::max_element(ways.begin(), ways.end(),
                                   [](const Way& a, const Way& b) { return a.cost < b.cost; });
    if (way.cost < worst.cost) worst = way;
    return false;
  }
};

// The renditions a plan of the row can have in force: the one it starts in and the attributes of
// its cells. Asked by assertions alone.
[[maybe_unused]] bool moreRenditionsThan(int ways, int start, Row wanted) {
  std::array<bool, 256> seen{};
  if (start != kUnknownRendition) seen[static_cast<std::size_t>(start)] = true;
  int count = 1;
  for (const display::Cell& cell : wanted) {
    if (!seen[cell.attribute]) {
      seen[cell.attribute] = true;
      ++count;
    }
  }
  return count > ways;
}

// The shortest of: the absolute move (CUP), and from a known row a move up or down (CUU, CUD) and
// then along the row, or, to column 1 of a row below, a carriage return and line feeds. A line
// feed leaves the cursor in column 1 or where it was, as the terminal's output settings decide,
// which is the same after a carriage return or from column 1; it is never sent from the last row,
// where it would scroll.
std::string cursorMove(Position from, Position to) {
  std::string best;
  if (from == to) return best;
  best = kControlSequence;
  if (to.row != 1 || to.column != 1) best += std::to_string(to.row);
  // Appended piece by piece here and below: GCC 12 optimising warns (-Wrestrict) on
  // "text" + std::string, and the strict build makes that an error.
  if (to.column != 1) {
    best += kParameterSeparator;
    best += std::to_string(to.column);
  }
  best += kCursorPosition;
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (from.row != 0) {
    const int down = to.row - from.row;
    std::string vertical;
    if (down != 0)
      appendControlSequence(vertical, std::abs(down), down > 0 ? kCursorDown : kCursorUp);
    consider(vertical + horizontalMove(from.column, to.column));
    if (down > 0 && to.column == 1) {
      std::string feeds(from.column == 1 ? 0 : 1, '\r');
      feeds.append(static_cast<std::size_t>(down), '\n');
      consider(std::move(feeds));
    }
  }
  return best;
}

}  // namespace

Row rowOf(const display::ScreenImage& image, int row) {
  return Row(image.cells.data() + static_cast<std::size_t>((row - 1) * kColumns), kColumns);
}

RowPlanner::RowPlanner(TerminalTraits traits) : traits_(traits), renditions_(traits.colours) {
  for (std::size_t code = 0; code < blank_.size(); ++code) {
    const auto character = static_cast<std::uint8_t>(code);
    if (traits_.utf8) {
      std::string glyph;
      common::cp437::appendUtf8(glyph, common::cp437::toCodePoint(character));
      blank_[code] = glyph == " ";
      glyphLength_[code] = static_cast<std::uint8_t>(glyph.size());
    } else {
      const NarrowGlyph glyph = narrowGlyph(character, traits_.eightBitSet);
      blank_[code] = glyph.character == ' ' && !glyph.lineDrawing;
      glyphLength_[code] = 1;
    }
  }
}

// The cheapest plan the row's cells allow, found as the shortest path through its columns: at
// each column the cursor stands there with some rendition in force, and a step writes the cell,
// erases a run of blanks from it, or moves on to the next changed cell. The cost of switching
// between the line drawing and the ordinary set is left out, as small beside the rest.
void RowPlanner::plan(std::string& out, TerminalState& state, int row, Row wanted,
                      std::optional<Row> shown) const {
  auto cell = [wanted](int column) -> const display::Cell& {
    return wanted[static_cast<std::size_t>(column - 1)];
  };
  std::array<bool, kColumns + 2> changed{};
  std::array<int, kColumns + 2> nextChanged{};  // the first changed column after, 0 for none
  std::array<int, kColumns + 2> blanksEnd{};    // the last of the blanks on one background from
  for (int column = kColumns; column >= 1; --column) {
    const display::Cell& here = cell(column);
    changed[static_cast<std::size_t>(column)] =
        !shown || !looksSame(here, (*shown)[static_cast<std::size_t>(column - 1)]);
    nextChanged[static_cast<std::size_t>(column)] =
        changed[static_cast<std::size_t>(column + 1)]
            ? column + 1
            : nextChanged[static_cast<std::size_t>(column + 1)];
    const bool continues =
        column < kColumns && blank_[cell(column + 1).character] &&
        display::backgroundOf(cell(column + 1).attribute) == display::backgroundOf(here.attribute);
    blanksEnd[static_cast<std::size_t>(column)] =
        continues ? blanksEnd[static_cast<std::size_t>(column + 1)] : column;
  }
  const int firstChanged = changed[1] ? 1 : nextChanged[1];
  if (firstChanged == 0) return;
  // The row's attributes by their background.
  struct Attributes {
    std::array<std::uint8_t, 32> attributes{};  // sixteen foregrounds, blinking or not
    int count = 0;
  };
  std::array<Attributes, 8> attributesOn{};
  std::array<bool, 256> seen{};
  for (const display::Cell& here : wanted) {
    if (seen[here.attribute]) continue;
    seen[here.attribute] = true;
    Attributes& on = attributesOn[static_cast<std::size_t>(display::backgroundOf(here.attribute))];
    on.attributes[static_cast<std::size_t>(on.count++)] = here.attribute;
  }

  auto moveLength = [row](Position from, int to) { return cursorMove(from, {row, to}).size(); };

  // Point c: the cells before column c are done and the cursor stands in column c; point
  // kColumns + 1 is past the last column, where the cursor's column is no longer known. A way
  // from point 0 is a start: a move from wherever the cursor was.
  std::array<Point, kColumns + 2> points;
  Way end{std::numeric_limits<std::size_t>::max(), kUnknownRendition, 0, 0, {}};
  auto finish = [&end](const Way& way) {
    if (way.cost < end.cost) end = way;
  };
  auto keep = [&](int at, const Way& way) {
    [[maybe_unused]] const bool kept = points[static_cast<std::size_t>(at)].offer(way);
    assert((kept || moreRenditionsThan(Point::kWays, state.rendition, wanted)) &&
           "six ways a column keep every rendition of a row of six or fewer");
  };
  for (int start : {1, firstChanged, state.cursor.row == row ? state.cursor.column : 0}) {
    if (start < 1 || start > firstChanged) continue;
    keep(start,
         {moveLength(state.cursor, start), state.rendition, 0, 0, {Step::kMove, 0, start, 0}});
  }
  for (int column = 1; column <= kColumns + 1; ++column) {
    const Point& point = points[static_cast<std::size_t>(column)];
    for (int slot = 0; slot < point.count; ++slot) {
      const Way& way = point.ways[static_cast<std::size_t>(slot)];
      auto offer = [&](int to, std::size_t cost, int rendition, Step step) {
        keep(to, {cost, rendition, column, slot, step});
      };
      if (column > kColumns) {
        finish({way.cost, way.rendition, column, slot, {}});
        continue;
      }
      const display::Cell& here = cell(column);
      const bool blank = blank_[here.character];
      const int next = nextChanged[static_cast<std::size_t>(column)];
      const bool isChanged = changed[static_cast<std::size_t>(column)];
      if (!isChanged) {
        if (next == 0) {
          finish({way.cost, way.rendition, column, slot, {}});
        } else {
          offer(next, way.cost + horizontalMoveLength(column, next), way.rendition,
                {Step::kMove, column, next, 0});
        }
      }
      // The cell written, or a run of blanks from it erased, in the rendition given.
      auto writeOrErase = [&](std::uint8_t rendition) {
        const std::size_t withRendition =
            way.cost + renditions_.change(nullptr, way.rendition, rendition);
        // Rewriting unchanged cells costs a byte each at least, and no move along a row takes
        // more than kLongestMove: a longer gap is never worth writing over.
        if (isChanged || (next != 0 && next - column <= kLongestMove)) {
          offer(column + 1, withRendition + glyphLength_[here.character], rendition,
                {Step::kWrite, column, 0, rendition});
        }
        if (!blank || !traits_.backgroundErase) return;
        const int last = blanksEnd[static_cast<std::size_t>(column)];
        if (last == kColumns) {
          finish({withRendition + kEraseToEndOfLine.size(),
                  rendition,
                  column,
                  slot,
                  {Step::kEraseLine, column, 0, rendition}});
          return;
        }
        const std::size_t erased = withRendition + sequenceLength(last - column + 1);
        const int after = changed[static_cast<std::size_t>(last + 1)]
                              ? last + 1
                              : nextChanged[static_cast<std::size_t>(last + 1)];
        if (after == 0) {
          finish({erased, rendition, column, slot, {Step::kErase, column, 0, rendition}});
          return;
        }
        for (int to : {last + 1, after}) {
          offer(to, erased + horizontalMoveLength(column, to), rendition,
                {Step::kErase, column, to, rendition});
        }
      };
      // A blank keeps the rendition in force when its background is right. Otherwise it may take
      // any attribute of the row on its background: that of a cell after it, say, so that one
      // change of rendition serves both.
      const int backgroundHere = display::backgroundOf(here.attribute);
      if (!blank) {
        writeOrErase(here.attribute);
      } else if (way.rendition != kUnknownRendition &&
                 display::backgroundOf(static_cast<std::uint8_t>(way.rendition)) ==
                     backgroundHere) {
        writeOrErase(static_cast<std::uint8_t>(way.rendition));
      } else {
        const auto& onBackground = attributesOn[static_cast<std::size_t>(backgroundHere)];
        for (int at = 0; at < onBackground.count; ++at)
          writeOrErase(onBackground.attributes[static_cast<std::size_t>(at)]);
      }
    }
  }

  // Back from the end to the row's start, which every way began from.
  std::vector<Step> steps;
  for (Way way = end;; way = points[static_cast<std::size_t>(way.fromColumn)]
                                 .ways[static_cast<std::size_t>(way.fromWay)]) {
    steps.push_back(way.step);
    if (way.fromColumn == 0) break;
  }
  std::reverse(steps.begin(), steps.end());
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::kMove:
        if (step.to != 0) moveCursor(out, state, {row, step.to});
        break;
      case Step::kWrite:
        setRendition(out, state, step.rendition);
        writeCell(out, state, cell(step.column));
        break;
      case Step::kErase:
        setRendition(out, state, step.rendition);
        appendControlSequence(out,
                              blanksEnd[static_cast<std::size_t>(step.column)] - step.column + 1,
                              kEraseCharacters);
        if (step.to != 0) moveCursor(out, state, {row, step.to});
        break;
      case Step::kEraseLine:
        setRendition(out, state, step.rendition);
        out += kEraseToEndOfLine;
        break;
    }
  }
}

void RowPlanner::setRendition(std::string& out, TerminalState& state,
                              std::uint8_t attribute) const {
  renditions_.change(&out, state.rendition, attribute);
  state.rendition = attribute;
}

void RowPlanner::writeCell(std::string& out, TerminalState& state,
                           const display::Cell& cell) const {
  if (traits_.utf8) {
    common::cp437::appendUtf8(out, common::cp437::toCodePoint(cell.character));
  } else {
    const NarrowGlyph glyph = narrowGlyph(cell.character, traits_.eightBitSet);
    if (glyph.lineDrawing != state.lineDrawing) {
      out += glyph.lineDrawing ? kLineDrawingSet : kAsciiSet;
      state.lineDrawing = glyph.lineDrawing;
    }
    out += glyph.character;
  }
  // After the last column the cursor stays there or waits to wrap, as the terminal has it.
  state.cursor.column = state.cursor.column == kColumns ? 0 : state.cursor.column + 1;
}

void RowPlanner::moveCursor(std::string& out, TerminalState& state, Position to) {
  out += cursorMove(state.cursor, to);
  state.cursor = to;
}

bool RowPlanner::looksSame(const display::Cell& a, const display::Cell& b) const {
  if (blank_[a.character] && blank_[b.character]) {
    return display::backgroundOf(a.attribute) == display::backgroundOf(b.attribute);
  }
  return a == b;
}

}  // namespace tirmo::terminal
