#include "terminal/presenter.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "terminal/glyphs.h"
#include "terminal/sequences.h"

namespace tirmo::terminal {
namespace {

constexpr int kNeededColumns = display::kColumns;
constexpr int kNeededRows = display::kRows;

// A new line below the last row, which scrolls the picture up by one on a terminal of 25 rows.
constexpr std::string_view kNewLine = "\r\n";
constexpr std::string_view kClear = kJoined<kResetRendition, kCursorHome, kEraseDisplay>;
constexpr std::string_view kEndBelowPicture =
    kJoined<kResetRendition, kAsciiSet, kCursorToLastRow, kNewLine, kAutowrapOn, kShowCursor>;
constexpr std::string_view kEndCleared =
    kJoined<kResetRendition, kAsciiSet, kAutowrapOn, kShowCursor>;
constexpr std::string_view kEndAfterNotice =
    kJoined<kResetRendition, kAsciiSet, kCursorHome, kEraseDisplay, kAutowrapOn, kShowCursor>;

// The result goes into the word lists as one word, spaces included, so a line break never lands
// inside a size.
std::string sizeText(int columns, int rows) {
  return std::to_string(columns) + " x " + std::to_string(rows);
}

// Counts the bytes that do not continue a UTF-8 character: "Pääte" is 7 bytes but 5 characters.
std::size_t characters(std::string_view utf8) {
  std::size_t count = 0;
  for (const char byte : utf8)
    count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

// The words greedily into lines of at most `columns` characters; nothing if a word is longer.
std::optional<std::vector<std::string>> wrapped(const std::vector<std::string>& words,
                                                int columns) {
  const auto width = static_cast<std::size_t>(columns);
  std::vector<std::string> lines;
  for (const std::string& word : words) {
    if (characters(word) > width) return std::nullopt;
    if (!lines.empty() && characters(lines.back()) + 1 + characters(word) <= width) {
      lines.back() += ' ' + word;
    } else {
      lines.push_back(word);
    }
  }
  return lines;
}

}  // namespace

std::vector<std::string> sizeNoticeLines(int columns, int rows) {
  const std::string needed = sizeText(kNeededColumns, kNeededRows);
  const std::string now = sizeText(columns, rows);
  const std::vector<std::string> forms[] = {
      {"Pääte", "on", "liian", "pieni:", "tarvitaan", needed, "merkkiä,", "nyt", now},
      {"Tarvitaan", needed, "merkkiä,", "nyt", now},
      {needed + ",", "nyt", now},
      {needed},
      {std::to_string(kNeededColumns) + "x" + std::to_string(kNeededRows)},
  };
  // At 20 x 3 the first form takes four lines, one too many, while the second fits in two:
  // "Tarvitaan 80 x 25" and "merkkiä, nyt 20 x 3", 17 and 19 characters.
  for (const auto& words : forms) {
    const auto lines = wrapped(words, columns);
    // Without the clamp a negative row count would become a huge unsigned limit.
    if (lines && lines->size() <= static_cast<std::size_t>(std::max(rows, 0))) return *lines;
  }
  return {};
}

std::string_view givingBack(Shows shows) {
  return shows == kPicture ? kEndBelowPicture : shows == kNotice ? kEndAfterNotice : kEndCleared;
}

Presenter::Presenter(TerminalTraits traits, int columns, int rows)
    : renderer_(traits), traits_(traits), columns_(columns), rows_(rows) {}

// The image is drawn from where the console keeps it and copied once the bytes are out
// (written): a key's bytes go out without the copy of the whole screen before them, 64 cache
// lines that the key's latency paid for on a cold cache.
std::string Presenter::present(const display::ScreenImage& image) {
  std::string bytes = bytesFor(&image);
  presented_ = &image;
  return bytes;
}

void Presenter::resized(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  repaint_ = true;
}

bool Presenter::fits() const {
  return columns_ >= kNeededColumns && rows_ >= kNeededRows;
}

void Presenter::giveBytes() {
  assert(!awaitsWritten_ && "written() follows every call that gives bytes");
  awaitsWritten_ = true;
}

std::string Presenter::update() {
  return bytesFor(image_ ? &*image_ : nullptr);
}

// The model is never touched; the picture waits in image_.
std::string Presenter::bytesFor(const display::ScreenImage* image) {
  giveBytes();
  std::string bytes;
  if (!fits()) {
    if (repaint_ || shows_ != kNotice) {
      bytes.append(kClear).append(kHideCursor);
      int row = 0;
      for (const std::string& line : sizeNoticeLines(columns_, rows_)) {
        // Where the text left the cursor is not followed: each line moves it anew.
        TerminalState state;
        RowPlanner::moveCursor(bytes, state, {++row, 1});
        bytes += forTerminal(line, traits_);
      }
      shows_ = kNotice;
    }
  } else if (image != nullptr) {
    if (repaint_ || shows_ == kNotice) renderer_.invalidate();
    bytes = renderer_.frame(*image);  // taken, not copied: the first frame is 2 KB
    framed_ = image;
    shows_ = kPicture;
  } else if (shows_ == kNotice) {
    bytes.append(kClear);
    shows_ = kCleared;
  }
  repaint_ = false;
  return bytes;
}

void Presenter::written(bool whole) {
  assert(awaitsWritten_ && "written() answers bytes given");
  awaitsWritten_ = false;
  if (!whole) {
    renderer_.invalidate();
    repaint_ = true;
  } else if (framed_ != nullptr) {
    renderer_.written(*framed_);
  }
  if (presented_ != nullptr) image_ = *presented_;
  presented_ = nullptr;
  framed_ = nullptr;
}

std::string Presenter::resetDisplay() {
  giveBytes();
  renderer_.invalidate();
  shows_ = kCleared;
  return std::string(kClear);
}

}  // namespace tirmo::terminal
