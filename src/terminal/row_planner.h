// One row of a frame: the cheapest bytes found that bring a row of the terminal from what it shows
// to what the picture has. The changed cells are reached by the shortest cursor moves, colours
// (SGR) change only where they must, and a run of blanks is erased (ECH, EL, in its background
// colour) where that is shorter than writing it and the terminal erases in the colours in force;
// a blank's foreground is never seen, so it is not kept. Nothing is written after a row's last
// column, so nothing scrolls, with autowrap on or off.
//
// The plan depends on nothing but its arguments and the terminal's traits: the renderer keeps
// what the terminal shows from frame to frame and hands it in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "display/screen_image.h"
#include "terminal/colours.h"
#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

struct Position {
  int row = 0;  // 1-based; 0 where it is not known
  int column = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

// What the terminal does with the next bytes as far as it is known: where its cursor stands, the
// rendition in force (an attribute byte, or kUnknownRendition) and whether the line drawing set
// is the one in use.
struct TerminalState {
  Position cursor;
  int rendition = kUnknownRendition;
  bool lineDrawing = false;
};

using Row = std::span<const display::Cell, display::kColumns>;

// Row `row` of an image.
Row rowOf(const display::ScreenImage& image, int row);

// A row's plan as the planner's search found it, and what it was asked. A row that asks the same,
// the same cells over the same cells from the same place and rendition (relative to the row) and
// with a number its moves weigh alike (as many digits; row 1 alone, whose first column a move
// reaches without its number), is given the same steps without a search: the inner rows of
// a screen's frame ask what the row above them asked. The cells are looked at where they were
// given, so a RowSteps serves the rows of one frame, whose cells stay as they are meanwhile.
class RowSteps {
 public:
  // The planner's own: one step of a plan and the way to a point of its search. Plain values
  // with no initialiser of their own, so that a plan's ways are not filled in before they are
  // written: filling them was 40% of planning a key's row. Columns are 0..kColumns + 1 and a cost
  // is at most a few thousand bytes (80 cells of the longest rendition and glyph), so a way takes
  // 8 bytes and a row's 82 x 6 of them 3.9 KB: the plan's stack frame 22,120 -> 5,768 bytes,
  // fewer pages to fault in at start and fewer lines for a key to touch.
  struct Step {
    enum Kind : std::uint8_t { kMove, kWrite, kErase, kEraseLine } kind;
    std::uint8_t to;  // the column the cursor goes to after it; 0 for none
  };
  // Its cost in bytes so far, the rendition then in force and the step that led there from an
  // earlier point, which acts at that point's column in that rendition.
  struct Way {
    std::uint16_t cost;
    std::int16_t rendition;
    std::uint8_t fromColumn;
    std::uint8_t fromWay;
    Step step;
  };

 private:
  friend class RowPlanner;
  bool answers(int row, const TerminalState& state, Row wanted, std::optional<Row> shown) const;

  const display::Cell* wanted_ = nullptr;  // nullptr: nothing asked yet
  const display::Cell* shown_ = nullptr;   // nullptr: not known
  int row_ = 0;
  TerminalState state_;
  // From the end back to the row's start; none where the row needs nothing. Left unwritten until
  // a search fills it (see Points in row_planner.cpp).
  std::array<Way, display::kColumns + 2> path_;
  std::size_t count_ = 0;
};

class RowPlanner {
 public:
  explicit RowPlanner(TerminalTraits traits);

  // Appends the bytes that make row `row` show wanted where it shows shown (every cell to be
  // written where that is not known), starting from state and leaving state as the bytes leave
  // the terminal. A row that looks the same gives nothing. Given a RowSteps, the plan is taken
  // from it where it answers the same question, and kept in it otherwise.
  void plan(std::string& out, TerminalState& state, int row, Row wanted, std::optional<Row> shown,
            RowSteps* remembered = nullptr) const;

  // The code shows as a space.
  bool isBlank(std::uint8_t code) const { return glyphs_[code].blank; }
  // The shortest SGR sequence to the attribute, or nothing where it is in force.
  void setRendition(std::string& out, TerminalState& state, std::uint8_t attribute) const;
  // The shortest move of the cursor to `to`, or nothing where it stands there.
  static void moveCursor(std::string& out, TerminalState& state, Position to);

 private:
  // The cheapest steps the row's cells allow, into steps, with what was asked.
  void search(RowSteps& steps, const TerminalState& state, int row, Row wanted,
              std::optional<Row> shown) const;
  void writeSteps(std::string& out, TerminalState& state, int row, Row wanted,
                  const RowSteps& steps) const;
  // The last column of the run of blanks on one background that begins at `column`, a blank.
  int lastBlankFrom(Row wanted, int column) const;
  // Shown the same: the same character in the same attribute, or two blanks on one background.
  bool looksSame(const display::Cell& a, const display::Cell& b) const;

  // How a code shows: the bytes written for it, from the line drawing set or not, and whether it
  // is a blank. One table of four bytes a code, so that a cell's looks and bytes are one cache line
  // away.
  struct Glyph {
    std::array<char, 3> bytes;
    std::uint8_t length : 2;
    bool lineDrawing : 1;
    bool blank : 1;
  };
  static_assert(sizeof(Glyph) == 4);
  // The glyphs of a terminal that takes UTF-8.
  static constexpr std::array<Glyph, 256> utf8Glyphs();

  TerminalTraits traits_;
  Renditions renditions_;
  std::array<Glyph, 256> glyphs_{};
};

}  // namespace tirmo::terminal
