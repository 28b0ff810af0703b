#include "terminal/row_planner.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

#include "common/cp437.h"
#include "terminal/cell_words.h"
#include "terminal/glyphs.h"
#include "terminal/sequences.h"

namespace tirmo::terminal {
namespace {

constexpr int kColumns = display::kColumns;
constexpr int kLongestMove = 5;  // CSI 80 G

// The bytes a move or an erasure would write, counted instead of written: every sequence is made
// by one routine for both (appendControlSequence and the moves below), so the length a plan
// weighs it at is the length of what it writes. Counting instead of building strings took the
// first frame's plan from 464 k to 350 k instructions (callgrind).
struct ByteCount {
  std::size_t bytes = 0;
  void operator+=(std::string_view text) { bytes += text.size(); }
  void operator+=(char) { ++bytes; }
  void append(std::size_t count, char) { bytes += count; }
};

// Sequence numbers are 1..999: a row, a column or a count of columns.
using terminal::appendNumber;
void appendNumber(ByteCount& out, int n) {
  out.bytes += n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

template <class Write>
std::size_t lengthOf(Write write) {
  ByteCount count;
  write(count);
  return count.bytes;
}

std::size_t sequenceLength(int n) {
  return lengthOf([n](ByteCount& out) { appendControlSequence(out, n, kCursorForward); });
}

// A move within a row, from column `from` (0: not known) to `to`: nothing, a carriage return to
// column 1, a backspace for each column back where they are fewer bytes than any sequence (up to
// kMostBackspaces), or the shorter of the absolute (CHA) and the relative move (CUF, CUB).
constexpr int kMostBackspaces = 3;  // CUB 4 and CHA are four bytes at least

template <class Out>
void appendHorizontalMove(Out& out, int from, int to) {
  if (from == to) return;
  if (to == 1) {
    out += '\r';
  } else if (from != 0 && to < from && from - to <= kMostBackspaces) {
    out.append(static_cast<std::size_t>(from - to), '\b');
  } else if (from != 0 && sequenceLength(std::abs(to - from)) < sequenceLength(to)) {
    appendControlSequence(out, std::abs(to - from), to > from ? kCursorForward : kCursorBackward);
  } else {
    appendControlSequence(out, to, kCursorToColumn);
  }
}

std::size_t horizontalMoveLength(int from, int to) {
  return lengthOf([from, to](ByteCount& out) { appendHorizontalMove(out, from, to); });
}

// The ways to move the cursor between rows: the absolute move (CUP); from a known row a move up or
// down (CUU, CUD) and then along the row; or, to column 1 of a row below, a carriage return and
// line feeds. A line feed leaves the cursor in column 1 or where it was, as the terminal's output
// settings decide, which is the same after a carriage return or from column 1; it is never sent
// from the last row, where it would scroll.
enum class Route : std::uint8_t { kStay, kAbsolute, kRelative, kFeeds };

template <class Out>
void appendRoute(Out& out, Route route, Position from, Position to) {
  const int down = to.row - from.row;
  switch (route) {
    case Route::kStay:
      break;
    case Route::kAbsolute:
      out += kControlSequence;
      if (to.row != 1 || to.column != 1) appendNumber(out, to.row);
      if (to.column != 1) {
        out += kParameterSeparator;
        appendNumber(out, to.column);
      }
      out += kCursorPosition;
      break;
    case Route::kRelative:
      if (down != 0) appendControlSequence(out, std::abs(down), down > 0 ? kCursorDown : kCursorUp);
      appendHorizontalMove(out, from.column, to.column);
      break;
    case Route::kFeeds:
      if (from.column != 1) out += '\r';
      out.append(static_cast<std::size_t>(down), '\n');
      break;
  }
}

struct CursorMove {
  Route route;
  std::size_t length;
};

// The shortest route, the first of the shortest in the order above.
CursorMove cursorMove(Position from, Position to) {
  if (from == to) return {Route::kStay, 0};
  CursorMove best{Route::kAbsolute, 0};
  auto consider = [&](Route route) {
    const std::size_t length = lengthOf([&](ByteCount& out) { appendRoute(out, route, from, to); });
    if (route == Route::kAbsolute || length < best.length) best = {route, length};
  };
  consider(Route::kAbsolute);
  if (from.row != 0) {
    consider(Route::kRelative);
    if (to.row > from.row && to.column == 1) consider(Route::kFeeds);
  }
  return best;
}

using Step = RowSteps::Step;
using Way = RowSteps::Way;

constexpr std::size_t kDearest = std::numeric_limits<std::uint16_t>::max();

Way makeWay(std::size_t cost, int rendition, int fromColumn, int fromWay, Step step) {
  assert(cost <= kDearest && "a row's plan is a few thousand bytes at most");
  return {static_cast<std::uint16_t>(cost), static_cast<std::int16_t>(rendition),
          static_cast<std::uint8_t>(fromColumn), static_cast<std::uint8_t>(fromWay), step};
}

Step makeStep(Step::Kind kind, int to = 0) {
  return {kind, static_cast<std::uint8_t>(to)};
}

// The ways kept at each point of a row's plan: the cheapest for each rendition, a few renditions
// at most. That bound is enough. The renditions that can be in force at a point are the one the
// row starts in and the attributes of the row's cells, and no row of the program's screens holds
// more than four attributes: six slots keep every rendition of such a row, so its plan is the
// cheapest the steps allow. A row of more attributes loses the dearest ways first; what it loses
// is a plan, never a cell, since every way kept is a whole plan that leaves the row right. Debug
// and test builds assert that a rendition is lost only in a row of more renditions than slots.
//
// The counts are kept apart from the ways, so that starting a plan clears two cache lines rather
// than touching one in each of 82 points.
struct Points {
  static constexpr int kWays = 6;
  static constexpr std::size_t kPoints = kColumns + 2;
  std::array<std::array<Way, kWays>, kPoints> ways;  // the first count of each; the rest unwritten
  std::array<std::uint8_t, kPoints> count{};
  // A bit for each point that has a way, so that the search goes from one to the next over the
  // points no way reaches, most of a key's row: its walk over the points 400 -> 240 instructions
  // a key (callgrind, 300 keys).
  std::array<std::uint64_t, (kPoints + 63) / 64> reached{};

  const Way& way(int point, int slot) const {
    return ways[static_cast<std::size_t>(point)][static_cast<std::size_t>(slot)];
  }

  // The first point after `after` that has a way, kPoints for none.
  int nextReached(int after) const {
    for (int point = after + 1; point < static_cast<int>(kPoints); point = (point / 64 + 1) * 64) {
      const std::uint64_t later = reached[static_cast<std::size_t>(point / 64)] >> (point % 64);
      if (later != 0) return point + std::countr_zero(later);
    }
    return static_cast<int>(kPoints);
  }

  // False when a rendition was lost: the way offered, or the dearest kept, for want of a slot.
  bool offer(int point, const Way& way) {
    auto& kept = ways[static_cast<std::size_t>(point)];
    std::uint8_t& keptCount = count[static_cast<std::size_t>(point)];
    for (int slot = 0; slot < keptCount; ++slot) {
      Way& same = kept[static_cast<std::size_t>(slot)];
      if (same.rendition == way.rendition) {
        if (way.cost < same.cost) same = way;
        return true;
      }
    }
    if (keptCount < kWays) {
      reached[static_cast<std::size_t>(point / 64)] |= std::uint64_t{1} << (point % 64);
      kept[keptCount++] = way;
      return true;
    }
    Way& worst = *std::max_element(kept.begin(), kept.end(),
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

}  // namespace

Row rowOf(const display::ScreenImage& image, int row) {
  return Row(image.cells.data() + static_cast<std::size_t>((row - 1) * kColumns), kColumns);
}

constexpr std::array<RowPlanner::Glyph, 256> RowPlanner::utf8Glyphs() {
  std::array<Glyph, 256> glyphs{};
  for (std::size_t code = 0; code < glyphs.size(); ++code) {
    const char32_t codePoint = common::cp437::toCodePoint(static_cast<std::uint8_t>(code));
    const common::cp437::Utf8Bytes utf8 = common::cp437::encodeUtf8(codePoint);
    Glyph& glyph = glyphs[code];
    for (std::size_t at = 0; at < glyph.bytes.size(); ++at)
      glyph.bytes[at] = utf8.bytes[at];
    glyph.length = utf8.length & 3;
    glyph.lineDrawing = false;
    glyph.blank = codePoint == U' ';
  }
  return glyphs;
}

RowPlanner::RowPlanner(TerminalTraits traits) : traits_(traits), renditions_(traits.colours) {
  // Made by the compiler: encoding the 256 glyphs at every start made the planner's set-up
  // 35 k instructions instead of 8 k (callgrind).
  static constexpr std::array<Glyph, 256> kUtf8Glyphs = utf8Glyphs();
  static_assert(kUtf8Glyphs[' '].blank);
  if (traits_.utf8) {
    glyphs_ = kUtf8Glyphs;
    return;
  }
  for (std::size_t code = 0; code < glyphs_.size(); ++code) {
    const NarrowGlyph narrow = narrowGlyph(static_cast<std::uint8_t>(code), traits_.eightBitSet);
    Glyph& glyph = glyphs_[code];
    glyph.bytes[0] = narrow.character;
    glyph.length = 1;
    glyph.lineDrawing = narrow.lineDrawing;
    glyph.blank = narrow.character == ' ' && !narrow.lineDrawing;
  }
  assert(glyphs_[' '].blank && "cell_words.h takes a space for a blank");
}

// The cheapest plan the row's cells allow, found as the shortest path through its columns: at
// each column the cursor stands there with some rendition in force, and a step writes the cell,
// erases a run of blanks from it, or moves on to the next changed cell. The cost of switching
// between the line drawing and the ordinary set is left out, as small beside the rest.
void RowPlanner::plan(std::string& out, TerminalState& state, int row, Row wanted,
                      std::optional<Row> shown, RowSteps* remembered) const {
  RowSteps found;
  RowSteps& steps = remembered != nullptr ? *remembered : found;
  if (!steps.answers(row, state, wanted, shown)) search(steps, state, row, wanted, shown);
  writeSteps(out, state, row, wanted, steps);
}

bool RowSteps::answers(int row, const TerminalState& state, Row wanted,
                       std::optional<Row> shown) const {
  // What of a row's number its moves weigh: the absolute move writes it, and none at all to the
  // first column of row 1.
  auto digits = [](int n) { return n == 1 ? 0 : n >= 10 ? 2 : 1; };
  // How far above the row the cursor stands; kColumns where that is not known.
  auto above = [](int asked, const TerminalState& from) {
    return from.cursor.row == 0 ? kColumns : asked - from.cursor.row;
  };
  return wanted_ != nullptr && digits(row) == digits(row_) &&
         above(row, state) == above(row_, state_) && state.cursor.column == state_.cursor.column &&
         state.rendition == state_.rendition && shown.has_value() == (shown_ != nullptr) &&
         std::memcmp(wanted.data(), wanted_, wanted.size_bytes()) == 0 &&
         (!shown || std::memcmp(shown->data(), shown_, shown->size_bytes()) == 0);
}

int RowPlanner::lastBlankFrom(Row wanted, int column) const {
  auto cell = [wanted](int at) -> const display::Cell& {
    return wanted[static_cast<std::size_t>(at - 1)];
  };
  const int background = display::backgroundOf(cell(column).attribute);
  // Four spaces on the background at a time where they are: an inner row of the first screen
  // has seventy-odd.
  const std::uint64_t fourOnBackground = fourOnBackgroundOf(cell(column).attribute);
  int last = column;
  while (last < kColumns) {
    if (last + kCellsAWord <= kColumns &&
        fourSpacesOn(fourCellsFrom(cell(last + 1)), fourOnBackground)) {
      last += kCellsAWord;
      continue;
    }
    if (!glyphs_[cell(last + 1).character].blank ||
        display::backgroundOf(cell(last + 1).attribute) != background) {
      break;
    }
    ++last;
  }
  return last;
}

void RowPlanner::search(RowSteps& steps, const TerminalState& state, int row, Row wanted,
                        std::optional<Row> shown) const {
  steps.wanted_ = wanted.data();
  steps.shown_ = shown ? shown->data() : nullptr;
  steps.row_ = row;
  steps.state_ = state;
  steps.count_ = 0;
  auto cell = [wanted](int column) -> const display::Cell& {
    return wanted[static_cast<std::size_t>(column - 1)];
  };
  auto at = [](int column) { return static_cast<std::size_t>(column); };
  // The changed columns as bits, so that the next changed one is found in a word or two rather
  // than worked out for every column in between. With the blanks settled four at a time (here
  // and in lastBlankFrom), an inner row of the first screen, a border at each end over the
  // clear's blanks, went from 6.1 k to 3.5 k instructions and the first frame's plan from 299 k
  // to 266 k (callgrind).
  std::array<std::uint64_t, 2> changed{};
  static_assert(changed.size() * 64 >= kColumns + 2);
  int firstChanged = 0;
  int lastChanged = 0;
  auto change = [&](int column) {
    changed[at(column / 64)] |= std::uint64_t{1} << (column % 64);
    if (firstChanged == 0) firstChanged = column;
    lastChanged = column;
  };
  auto isChanged = [&](int column) { return (changed[at(column / 64)] >> (column % 64) & 1) != 0; };
  if (!shown) {
    for (int column = 1; column <= kColumns; ++column)
      change(column);
  } else {
    // Most cells of a key's row are the same to the byte as the ones shown, which settles them
    // four at a time (a cell is two bytes with no padding): 770 -> 290 instructions a key's row
    // (callgrind, 300 keys). Four spaces over four spaces on the same backgrounds look the same
    // whatever their foregrounds, which settles most of a row written over the first frame's
    // clear the same way.
    for (int first = 1; first <= kColumns; first += kCellsAWord) {
      const std::uint64_t want = fourCellsFrom(cell(first));
      const std::uint64_t was = fourCellsFrom((*shown)[at(first - 1)]);
      if (want == was) continue;
      if (fourSpacesOn(want, was & kBackgrounds) && fourSpacesOn(was, was & kBackgrounds)) continue;
      for (int column = first; column < first + kCellsAWord; ++column) {
        if (!looksSame(cell(column), (*shown)[at(column - 1)])) change(column);
      }
    }
  }
  if (firstChanged == 0) return;  // nothing to write
  // The first changed column after `column`, 0 for none.
  auto nextChangedAfter = [&](int column) -> int {
    if (isChanged(column + 1)) return column + 1;  // most of a row written whole
    if (column < firstChanged) return firstChanged;
    if (column >= lastChanged) return 0;
    for (int from = column + 1; from < kColumns + 1; from = (from / 64 + 1) * 64) {
      const std::uint64_t later = changed[at(from / 64)] >> (from % 64);
      if (later != 0) return from + std::countr_zero(later);
    }
    return 0;
  };
  // The last of the blanks on one background from a blank, found when first asked for and kept for
  // each blank of the run: a key's plan asks about a few.
  std::array<std::uint8_t, kColumns + 2> blanksEnd{};  // 0: not yet asked for
  auto blanksFrom = [&](int column) -> int {
    if (blanksEnd[at(column)] == 0) {
      const int last = lastBlankFrom(wanted, column);
      for (int blank = column; blank <= last; ++blank)
        blanksEnd[at(blank)] = static_cast<std::uint8_t>(last);
    }
    return blanksEnd[at(column)];
  };
  // The row's attributes by their background, in the order the row has them; found when a blank
  // first asks, which a key's plan often never does.
  struct Attributes {
    std::array<std::uint8_t, 32> attributes;  // sixteen foregrounds, blinking or not
    int count = 0;
  };
  std::array<Attributes, 8> attributesOn;
  bool attributesFound = false;
  auto attributesOnBackground = [&](int background) -> const Attributes& {
    if (!attributesFound) {
      std::bitset<256> seen;
      for (const display::Cell& here : wanted) {
        if (seen[here.attribute]) continue;
        seen[here.attribute] = true;
        Attributes& on =
            attributesOn[static_cast<std::size_t>(display::backgroundOf(here.attribute))];
        on.attributes[static_cast<std::size_t>(on.count++)] = here.attribute;
      }
      attributesFound = true;
    }
    return attributesOn[static_cast<std::size_t>(background)];
  };

  // Point c: the cells before column c are done and the cursor stands in column c; point
  // kColumns + 1 is past the last column, where the cursor's column is no longer known. A way
  // from point 0 is a start: a move from wherever the cursor was.
  Points points;
  Way end = makeWay(kDearest, kUnknownRendition, 0, 0, {});
  auto finish = [&end](const Way& way) {
    if (way.cost < end.cost) end = way;
  };
  auto keep = [&](int point, const Way& way) {
    [[maybe_unused]] const bool kept = points.offer(point, way);
    assert((kept || moreRenditionsThan(Points::kWays, state.rendition, wanted)) &&
           "six ways a column keep every rendition of a row of six or fewer");
  };
  for (int start : {1, firstChanged, state.cursor.row == row ? state.cursor.column : 0}) {
    if (start < 1 || start > firstChanged) continue;
    keep(start, makeWay(cursorMove(state.cursor, {row, start}).length, state.rendition, 0, 0,
                        makeStep(Step::kMove, start)));
  }
  // Every way ends by the point just past the last changed cell: no step from a cell after it is
  // offered, so the points after it stay empty and are not looked at.
  for (int column = points.nextReached(0); column <= lastChanged + 1;
       column = points.nextReached(column)) {
    // A changed cell that is not a blank can only be written, in its own attribute: a run of
    // them, a border or a word, is gone through without the rest of the questions below: a row
    // of the first screen's borders 19 k -> 11 k instructions, the first frame's plan 266 k ->
    // 216 k (callgrind).
    while (column <= kColumns && isChanged(column) && !glyphs_[cell(column).character].blank) {
      const display::Cell& here = cell(column);
      const std::size_t glyphLength = glyphs_[here.character].length;
      for (int slot = 0; slot < points.count[at(column)]; ++slot) {
        const Way& way = points.way(column, slot);
        keep(column + 1,
             makeWay(way.cost + renditions_.change(nullptr, way.rendition, here.attribute) +
                         glyphLength,
                     here.attribute, column, slot, makeStep(Step::kWrite)));
      }
      ++column;
    }
    if (column > lastChanged + 1) break;
    for (int slot = 0; slot < points.count[at(column)]; ++slot) {
      const Way& way = points.way(column, slot);
      auto offer = [&](int to, std::size_t cost, int rendition, Step step) {
        keep(to, makeWay(cost, rendition, column, slot, step));
      };
      auto finishHere = [&](std::size_t cost, int rendition, Step step) {
        finish(makeWay(cost, rendition, column, slot, step));
      };
      if (column > kColumns) {
        finishHere(way.cost, way.rendition, {});
        continue;
      }
      const display::Cell& here = cell(column);
      const bool blank = glyphs_[here.character].blank;
      const int next = nextChangedAfter(column);
      const bool changedHere = isChanged(column);
      if (!changedHere) {
        if (next == 0) {
          finishHere(way.cost, way.rendition, {});
        } else {
          offer(next, way.cost + horizontalMoveLength(column, next), way.rendition,
                makeStep(Step::kMove, next));
        }
      }
      // The cell written, or a run of blanks from it erased, in the rendition given.
      auto writeOrErase = [&](std::uint8_t rendition) {
        const std::size_t withRendition =
            way.cost + renditions_.change(nullptr, way.rendition, rendition);
        // Rewriting unchanged cells costs a byte each at least, and no move along a row takes
        // more than kLongestMove: a longer gap is never worth writing over.
        if (changedHere || (next != 0 && next - column <= kLongestMove)) {
          offer(column + 1, withRendition + glyphs_[here.character].length, rendition,
                makeStep(Step::kWrite));
        }
        if (!blank || !traits_.backgroundErase) return;
        const int last = blanksFrom(column);
        if (last == kColumns) {
          finishHere(withRendition + kEraseToEndOfLine.size(), rendition,
                     makeStep(Step::kEraseLine));
          return;
        }
        const std::size_t erased = withRendition + sequenceLength(last - column + 1);
        const int after = isChanged(last + 1) ? last + 1 : nextChangedAfter(last + 1);
        if (after == 0) {
          finishHere(erased, rendition, makeStep(Step::kErase));
          return;
        }
        // The same offer twice changes nothing.
        for (int to : {last + 1, after}) {
          offer(to, erased + horizontalMoveLength(column, to), rendition,
                makeStep(Step::kErase, to));
          if (after == last + 1) break;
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
        const Attributes& onBackground = attributesOnBackground(backgroundHere);
        for (int other = 0; other < onBackground.count; ++other)
          writeOrErase(onBackground.attributes[static_cast<std::size_t>(other)]);
      }
    }
  }

  // Back from the end to the row's start, which every way began from: one way for each point on
  // the path and the end.
  for (Way way = end;; way = points.way(way.fromColumn, way.fromWay)) {
    steps.path_[steps.count_++] = way;
    if (way.fromColumn == 0) break;
  }
}

void RowPlanner::writeSteps(std::string& out, TerminalState& state, int row, Row wanted,
                            const RowSteps& steps) const {
  auto cell = [wanted](int column) -> const display::Cell& {
    return wanted[static_cast<std::size_t>(column - 1)];
  };
  std::size_t count = steps.count_;
  // The characters of written cells are gathered and appended a run at a time: appending each
  // cell's one to three bytes, a call of the C library's memcpy for each, took the first frame
  // 36 k instructions; gathered, the start is 26 k fewer (callgrind).
  std::array<char, kColumns * sizeof(Glyph::bytes)> characters;
  std::size_t gathered = 0;
  auto appendGathered = [&] {
    if (gathered == 0) return;
    out.append(characters.data(), gathered);
    gathered = 0;
  };
  while (count > 0) {
    const Way& way = steps.path_[--count];
    const int column = way.fromColumn;
    const auto rendition = static_cast<std::uint8_t>(way.rendition);
    if (way.step.kind != Step::kWrite) appendGathered();
    switch (way.step.kind) {
      case Step::kMove:
        if (way.step.to != 0) moveCursor(out, state, {row, way.step.to});
        break;
      case Step::kWrite: {
        const Glyph& glyph = glyphs_[cell(column).character];
        if (state.rendition != rendition ||
            (!traits_.utf8 && glyph.lineDrawing != state.lineDrawing)) {
          appendGathered();
          setRendition(out, state, rendition);
          if (!traits_.utf8 && glyph.lineDrawing != state.lineDrawing) {
            out += glyph.lineDrawing ? kLineDrawingSet : kAsciiSet;
            state.lineDrawing = glyph.lineDrawing;
          }
        }
        std::memcpy(&characters[gathered], glyph.bytes.data(), glyph.bytes.size());
        gathered += glyph.length;
        // After the last column the cursor stays there or waits to wrap, as the terminal has it.
        state.cursor.column = state.cursor.column == kColumns ? 0 : state.cursor.column + 1;
        break;
      }
      case Step::kErase:
        setRendition(out, state, rendition);
        appendControlSequence(out, lastBlankFrom(wanted, column) - column + 1, kEraseCharacters);
        if (way.step.to != 0) moveCursor(out, state, {row, way.step.to});
        break;
      case Step::kEraseLine:
        setRendition(out, state, rendition);
        out += kEraseToEndOfLine;
        break;
    }
  }
  appendGathered();
}

void RowPlanner::setRendition(std::string& out, TerminalState& state,
                              std::uint8_t attribute) const {
  renditions_.change(&out, state.rendition, attribute);
  state.rendition = attribute;
}

void RowPlanner::moveCursor(std::string& out, TerminalState& state, Position to) {
  appendRoute(out, cursorMove(state.cursor, to).route, state.cursor, to);
  state.cursor = to;
}

bool RowPlanner::looksSame(const display::Cell& a, const display::Cell& b) const {
  if (glyphs_[a.character].blank && glyphs_[b.character].blank) {
    return display::backgroundOf(a.attribute) == display::backgroundOf(b.attribute);
  }
  return a == b;
}

}  // namespace tirmo::terminal
