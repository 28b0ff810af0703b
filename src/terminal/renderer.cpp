#include "terminal/renderer.h"

#include "common/cp437.h"
#include "terminal/colours.h"
#include "terminal/glyphs.h"

namespace tirmo::terminal {
namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kLineDrawingSet = "\x1b(0";
constexpr std::string_view kAsciiSet = "\x1b(B";

void moveTo(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// One frame's output. What the terminal had for rendition and character set before the frame
// is not relied on: between frames the driver may have written (a command's output, a reset).
class FrameWriter {
 public:
  FrameWriter(std::string& out, TerminalTraits traits) : out_(out), traits_(traits) {}

  void put(const display::Cell& cell) {
    if (cell.attribute != attribute_) {
      out_ += selectGraphicRendition(cell.attribute, traits_.colours);
      attribute_ = cell.attribute;
    }
    if (traits_.utf8) {
      common::cp437::appendUtf8(out_, common::cp437::toCodePoint(cell.character));
      return;
    }
    NarrowGlyph glyph = narrowGlyph(cell.character);
    if (glyph.lineDrawing != lineDrawing_) {
      out_ += glyph.lineDrawing ? kLineDrawingSet : kAsciiSet;
      lineDrawing_ = glyph.lineDrawing;
    }
    out_ += glyph.character;
  }

  // Leaves the terminal in its ordinary character set, for whatever is written after the frame.
  void finish() {
    if (lineDrawing_) out_ += kAsciiSet;
  }

 private:
  std::string& out_;
  TerminalTraits traits_;
  int attribute_ = -1;  // the rendition in force, none yet
  bool lineDrawing_ = false;
};

}  // namespace

std::string Renderer::frame(const display::ScreenImage& image) {
  const bool all = !shownValid_;
  const bool visibilityChanges = all || image.cursorVisible != shown_.cursorVisible;
  std::string out;
  // Hidden before the cells are written, so that it is not seen jumping from run to run.
  if (visibilityChanges && !image.cursorVisible) out += kHideCursor;

  FrameWriter writer(out, traits_);
  bool wrote = false;
  auto changed = [&](int row, int column) {
    return all || image.at(row, column) != shown_.at(row, column);
  };
  for (int row = 1; row <= display::kRows; ++row) {
    for (int column = 1; column <= display::kColumns; ++column) {
      if (!changed(row, column)) continue;
      moveTo(out, row, column);
      wrote = true;
      for (; column <= display::kColumns && changed(row, column); ++column) {
        writer.put(image.at(row, column));
      }
    }
  }
  writer.finish();

  if (wrote || image.cursorRow != shown_.cursorRow || image.cursorColumn != shown_.cursorColumn) {
    moveTo(out, image.cursorRow, image.cursorColumn);
  }
  if (visibilityChanges && image.cursorVisible) out += kShowCursor;

  shown_ = image;
  shownValid_ = true;
  return out;
}

}  // namespace tirmo::terminal
