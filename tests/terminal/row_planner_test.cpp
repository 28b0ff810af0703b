// The row planner against an exhaustive search: on small random rows, the cheapest of every plan
// the terminal's sequences allow, in any order, is found by a shortest-path search over what the
// terminal holds; the planner's bytes are never longer, and replayed in a terminal emulator they
// leave the row wanted.

#include "terminal/row_planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/cp437.h"
#include "support/emulated_terminal.h"

namespace tirmo::terminal {
namespace {

using display::Cell;
using display::ScreenImage;

// The cells that may differ: kWindow columns from the case's first. The rest of the row (before the
// window the head, after it the tail) is the same in the row shown and the row wanted.
constexpr int kWindow = 7;
constexpr int kRow = 5;
constexpr std::uint8_t kCharacters[] = {' ', 'a', 'b', 0xC4 /* ─ */};
constexpr std::uint8_t kAttributes[] = {0x1F, 0x1E, 0x19, 0x17, 0x71, 0x9F};

struct RowCase {
  std::array<Cell, display::kColumns> shown;
  std::array<Cell, display::kColumns> wanted;
  TerminalState start;
  bool blankTail = false;  // the head and tail are blanks on one background, else text
  int first = 1;           // the window's first column
};

std::string hex(int attribute) {
  std::ostringstream out;
  out << std::hex << attribute;
  return out.str();
}

// The bytes with Esc shown as "ESC".
std::string visible(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes)
    out += byte == '\x1b' ? std::string("ESC") : std::string(1, byte);
  return out;
}

std::size_t digits(int n) {
  return std::to_string(n).size();
}

// CSI, the number unless it is 1, the final byte.
std::size_t sequenceLength(int n) {
  return 3 + (n == 1 ? 0 : digits(n));
}

// The terminal's cheapest way from column `from` (0: not known) to `to` in row kRow: CUP, CHA,
// CUF or CUB, a carriage return or a backspace.
std::size_t moveLength(int from, int to) {
  std::size_t best = 3 + digits(kRow) + (to == 1 ? 0 : 1 + digits(to));
  if (from == 0) return best;
  best = std::min(best, to == 1 ? std::size_t{1} : sequenceLength(to));
  if (to == from - 1) best = 1;
  return std::min(best, sequenceLength(std::abs(to - from)));
}

std::size_t glyphLength(std::uint8_t code) {
  std::string bytes;
  common::cp437::appendUtf8(bytes, common::cp437::toCodePoint(code));
  return bytes.size();
}

int backgroundOf(int attribute) {
  return display::backgroundOf(static_cast<std::uint8_t>(attribute));
}

// The fewest bytes that make the window show what is wanted, found by Dijkstra's search over the
// cursor's column, the rendition in force and which of the window's cells look right. The steps
// are every sequence the planner may use, at any column: an SGR to any rendition of the row, a
// move, a cell written, an erasure (ECH) of any part of a run of blanks or of the rest of the line
// (EL). Like the planner's, a plan works along the row: once a cell is written or erased the cursor
// moves on to the right only, and it erases only cells that are to be blanks. (Plans outside those
// rules are now and then shorter: the cells far right first in the rendition the row starts in,
// then a carriage return; or the blanks after a cell erased from the cell itself, which is then
// written.)
struct Cheapest {
  std::size_t length = std::numeric_limits<std::size_t>::max();
  std::string steps;  // the plan, step by step, for a failure's message
};

// The search counts the window's columns from 1 (0: not known); `absolute` gives the row's own.
Cheapest cheapestPlan(const RowCase& c, TerminalTraits traits) {
  const Renditions renditions(traits.colours);
  auto absolute = [&c](int column) { return column == 0 ? 0 : c.first + column - 1; };
  auto wantedAt = [&c](int column) -> const Cell& {
    return c.wanted[static_cast<std::size_t>(c.first + column - 2)];
  };
  std::vector<int> candidates{c.start.rendition};
  for (int column = 1; column <= kWindow; ++column) {
    const int attribute = wantedAt(column).attribute;
    if (std::find(candidates.begin(), candidates.end(), attribute) == candidates.end())
      candidates.push_back(attribute);
  }
  // An erasure to the end of the line may reach past the window only over blanks of its own
  // background.
  auto tailErasedIn = [&](int rendition) {
    if (absolute(kWindow) == display::kColumns) return true;
    const Cell& tail = c.wanted[static_cast<std::size_t>(absolute(kWindow))];
    return c.blankTail && backgroundOf(tail.attribute) == backgroundOf(rendition);
  };
  auto looksRight = [&](int column, const Cell& cell) {
    const Cell& want = wantedAt(column);
    if (want.character == ' ' && cell.character == ' ')
      return backgroundOf(want.attribute) == backgroundOf(cell.attribute);
    return want == cell;
  };
  unsigned start = 0;
  for (int column = 1; column <= kWindow; ++column) {
    if (looksRight(column, c.shown[static_cast<std::size_t>(absolute(column) - 1)]))
      start |= 1u << (column - 1);
  }
  const unsigned done = (1u << kWindow) - 1;

  // The cursor's column (0: not known), the rendition, the cells that look right, and whether any
  // cell has been written or erased yet.
  using State = std::tuple<int, std::size_t, unsigned, bool>;
  auto index = [&](const State& state) {
    const auto [column, rendition, cells, begun] = state;
    return ((static_cast<std::size_t>(column) * candidates.size() + rendition) << kWindow | cells)
               << 1 |
           (begun ? 1 : 0);
  };
  const std::size_t states = static_cast<std::size_t>(kWindow + 2) * candidates.size()
                             << (kWindow + 1);
  // A step, for the message: "to", "SGR", "write", "ECH" or "EL", and its number.
  struct Step {
    const char* name = nullptr;
    int value = 0;
  };
  std::vector<std::size_t> cost(states, std::numeric_limits<std::size_t>::max());
  std::vector<std::pair<State, Step>> cameFrom(states);
  using Entry = std::pair<std::size_t, State>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  State from;
  auto reach = [&](State state, std::size_t length, Step step) {
    const std::size_t at = index(state);
    if (cost[at] <= length) return;
    cost[at] = length;
    cameFrom[at] = {from, step};
    queue.push({length, state});
  };
  const int startColumn = c.start.cursor.row == kRow ? c.start.cursor.column - c.first + 1 : 0;
  reach({startColumn, 0, start, false}, 0, {});
  while (!queue.empty()) {
    const auto [length, state] = queue.top();
    queue.pop();
    if (cost[index(state)] < length) continue;
    const auto [column, rendition, cells, begun] = state;
    if (cells == done) {
      Cheapest found{length, ""};
      for (State at = state; cameFrom[index(at)].second.name != nullptr;) {
        const auto& [before, step] = cameFrom[index(at)];
        found.steps =
            step.name +
            (step.name == std::string("SGR") ? hex(step.value) : std::to_string(step.value)) + " " +
            found.steps;
        at = before;
      }
      return found;
    }
    from = state;
    const int inForce = candidates[rendition];
    for (std::size_t other = 0; other < candidates.size(); ++other) {
      if (other != rendition && candidates[other] != kUnknownRendition) {
        reach({column, other, cells, begun},
              length +
                  renditions.change(nullptr, inForce, static_cast<std::uint8_t>(candidates[other])),
              {"SGR", candidates[other]});
      }
    }
    for (int to = 1; to <= kWindow + 1 && absolute(to) <= display::kColumns; ++to) {
      if (to != column && (!begun || to > column)) {
        reach({to, rendition, cells, begun}, length + moveLength(absolute(column), absolute(to)),
              {"to", absolute(to)});
      }
    }
    if (column < 1 || column > kWindow || inForce == kUnknownRendition) continue;
    const Cell& want = wantedAt(column);
    const Cell written{want.character, static_cast<std::uint8_t>(inForce)};
    if (looksRight(column, written)) {
      reach({column + 1, rendition, cells | 1u << (column - 1), true},
            length + glyphLength(want.character), {"write", absolute(column)});
    }
    if (!traits.backgroundErase) continue;
    const Cell erased{' ', static_cast<std::uint8_t>(inForce)};
    unsigned after = cells;
    int last = column;
    for (; last <= kWindow && looksRight(last, erased); ++last) {
      after |= 1u << (last - 1);
      reach({column, rendition, after, true}, length + sequenceLength(last - column + 1),
            {"ECH", last - column + 1});
    }
    if (last > kWindow && tailErasedIn(inForce))
      reach({column, rendition, after, true}, length + 3, {"EL", absolute(column)});
  }
  return {};
}

RowCase randomCase(std::mt19937& random, int first) {
  auto pick = [&](const auto& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, std::size(from) - 1)(random)];
  };
  // Two to four attributes in a row, as on the program's screens, and now and then more.
  std::vector<std::uint8_t> attributes;
  const int kinds = std::uniform_int_distribution(2, 6)(random);
  for (int i = 0; i < kinds; ++i)
    attributes.push_back(pick(kAttributes));
  RowCase c;
  c.first = first;
  c.blankTail = random() % 2 == 0;
  const Cell tail{c.blankTail ? std::uint8_t{' '} : std::uint8_t{'x'}, pick(attributes)};
  const auto window = static_cast<std::size_t>(first - 1);
  for (std::size_t column = 0; column < display::kColumns; ++column) {
    if (column < window || column >= window + kWindow) {
      c.shown[column] = c.wanted[column] = tail;
      continue;
    }
    c.shown[column] = {pick(kCharacters), pick(attributes)};
    c.wanted[column] =
        random() % 3 == 0 ? c.shown[column] : Cell{pick(kCharacters), pick(attributes)};
  }
  // In the window or just past it, or not known.
  const int startColumn = std::uniform_int_distribution(0, kWindow + 1)(random);
  const int startAt = first + startColumn - 1;
  c.start.cursor =
      startColumn == 0 || startAt > display::kColumns ? Position{} : Position{kRow, startAt};
  c.start.rendition = random() % 4 == 0 ? kUnknownRendition : pick(attributes);
  return c;
}

std::string describe(const RowCase& c) {
  std::ostringstream out;
  auto cells = [&](const std::array<Cell, display::kColumns>& row) {
    for (int column = c.first - 1; column < std::min(c.first + kWindow, display::kColumns);
         ++column)
      out << ' ' << int(row[static_cast<std::size_t>(column)].character) << '/' << std::hex
          << int(row[static_cast<std::size_t>(column)].attribute) << std::dec;
  };
  out << "from column " << c.first << ": shown";
  cells(c.shown);
  out << "; wanted";
  cells(c.wanted);
  out << "; from column " << c.start.cursor.column << ", rendition " << c.start.rendition;
  return out.str();
}

TEST(RowPlannerTest, NeverLongerThanAnExhaustiveSearchAndShowsTheRowWanted) {
  const TerminalTraits kTraits[] = {
      {true, ColourDepth::Basic, true},
      {true, ColourDepth::Palette256, true},
      {true, ColourDepth::Basic, false},
  };
  // The window at the row's start; across the 64th column; and at the row's end, where a plan
  // ends with the last column written or an erasure to the end.
  struct Window {
    int first;
    int rounds;
  };
  constexpr Window kWindows[] = {{1, 300}, {60, 100}, {display::kColumns - kWindow + 1, 100}};
  std::mt19937 random(24);
  for (const auto& [first, rounds] : kWindows) {
    for (const TerminalTraits traits : kTraits) {
      const RowPlanner planner(traits);
      for (int round = 0; round < rounds; ++round) {
        const RowCase c = randomCase(random, first);
        TerminalState state = c.start;
        std::string bytes;
        planner.plan(bytes, state, kRow, Row(c.wanted), Row(c.shown));
        const Cheapest cheapest = cheapestPlan(c, traits);
        ASSERT_LE(bytes.size(), cheapest.length)
            << describe(c) << "\nplanned: " << visible(bytes) << "\ncheaper: " << cheapest.steps;

        // The row shown, then the terminal brought to the state the plan starts from.
        testing::EmulatedTerminal terminal(traits);
        TerminalState setUp;
        std::string before;
        planner.plan(before, setUp, kRow, Row(c.shown), std::nullopt);
        if (c.start.cursor.row != 0) RowPlanner::moveCursor(before, setUp, c.start.cursor);
        if (c.start.rendition != kUnknownRendition)
          planner.setRendition(before, setUp, static_cast<std::uint8_t>(c.start.rendition));
        terminal.replay(before);
        terminal.replay(bytes);
        ASSERT_EQ(terminal.problems(), "") << describe(c);
        const ScreenImage picture = terminal.picture();
        for (int column = 1; column <= display::kColumns; ++column) {
          const Cell& shown = picture.at(kRow, column);
          const Cell& want = c.wanted[static_cast<std::size_t>(column - 1)];
          const bool same = want.character == ' ' && shown.character == ' '
                                ? backgroundOf(want.attribute) == backgroundOf(shown.attribute)
                                : want == shown;
          ASSERT_TRUE(same) << "column " << column << ": " << describe(c);
        }
      }
    }
  }
}

// A row planned with the steps another row left gives what it gives planned alone: from the same
// place relative to the row, where the steps are taken (row 1's first column among the rows, the
// one an absolute move reaches without a number), and from elsewhere, where they are not.
TEST(RowPlannerTest, RememberedStepsGiveWhatTheRowGivesAlone) {
  const TerminalTraits kTraits[] = {
      {true, ColourDepth::Basic, true},
      {false, ColourDepth::Palette256, true},
      {true, ColourDepth::Basic, false},
  };
  std::mt19937 random(7);
  auto pick = [&](const auto& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, std::size(from) - 1)(random)];
  };
  auto anyRow = [&] { return std::uniform_int_distribution(1, display::kRows)(random); };
  for (const TerminalTraits traits : kTraits) {
    const RowPlanner planner(traits);
    for (int round = 0; round < 1500; ++round) {
      std::array<Cell, display::kColumns> shown, wanted;
      for (std::size_t column = 0; column < display::kColumns; ++column) {
        shown[column] =
            random() % 2 == 0 ? Cell{' ', 0x19} : Cell{pick(kCharacters), pick(kAttributes)};
        wanted[column] =
            random() % 3 == 0 ? Cell{pick(kCharacters), pick(kAttributes)} : shown[column];
      }
      const std::optional<Row> under = random() % 6 == 0 ? std::nullopt : std::optional(Row(shown));
      const int first = anyRow();
      TerminalState before;
      if (random() % 5 != 0)
        before.cursor = {anyRow(), std::uniform_int_distribution(1, display::kColumns)(random)};
      if (random() % 3 != 0) before.rendition = pick(kAttributes);
      RowSteps remembered;
      TerminalState state = before;
      std::string bytes;
      planner.plan(bytes, state, first, Row(wanted), under, &remembered);

      const int next = random() % 2 == 0 ? std::min(first + 1, display::kRows) : anyRow();
      TerminalState from = random() % 2 == 0 ? before : state;
      if (from.cursor.row != 0)
        from.cursor.row = std::clamp(from.cursor.row + next - first, 1, display::kRows);
      TerminalState remembering = from;
      TerminalState alone = from;
      std::string withSteps, byItself;
      planner.plan(withSteps, remembering, next, Row(wanted), under, &remembered);
      planner.plan(byItself, alone, next, Row(wanted), under);
      ASSERT_EQ(visible(withSteps), visible(byItself)) << "row " << first << " then " << next;
      ASSERT_EQ(remembering.cursor, alone.cursor);
      ASSERT_EQ(remembering.rendition, alone.rendition);
      ASSERT_EQ(remembering.lineDrawing, alone.lineDrawing);
    }
  }
}

}  // namespace
}  // namespace tirmo::terminal
