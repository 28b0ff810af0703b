#include "terminal/presenter.h"

#include "terminal/glyphs.h"
#include "terminal/sequences.h"

namespace tirmo::terminal {
namespace {

constexpr int kNeededColumns = display::kColumns;
constexpr int kNeededRows = display::kRows;

constexpr std::string_view kBelowPicture = "\x1b[25;1H\r\n";
constexpr std::string_view kClear = kJoined<kResetRendition, kCursorHome, kEraseDisplay>;
constexpr std::string_view kEndBelowPicture =
    kJoined<kResetRendition, kBelowPicture, kAutowrapOn, kShowCursor>;
constexpr std::string_view kEndCleared = kJoined<kResetRendition, kAutowrapOn, kShowCursor>;
constexpr std::string_view kEndAfterNotice =
    kJoined<kResetRendition, kCursorHome, kEraseDisplay, kAutowrapOn, kShowCursor>;

std::string sizeNotice(int columns, int rows, const TerminalTraits& traits) {
  return forTerminal("Pääte on liian pieni: tarvitaan " + std::to_string(kNeededColumns) + " x " +
                         std::to_string(kNeededRows) + " merkkiä, nyt " + std::to_string(columns) +
                         " x " + std::to_string(rows),
                     traits);
}

}  // namespace

std::string_view givingBack(Shows shows) {
  return shows == kPicture ? kEndBelowPicture : shows == kNotice ? kEndAfterNotice : kEndCleared;
}

Presenter::Presenter(TerminalTraits traits, int columns, int rows)
    : renderer_(traits), traits_(traits), columns_(columns), rows_(rows) {}

std::string Presenter::present(const display::ScreenImage& image) {
  image_ = image;
  hasImage_ = true;
  return update();
}

void Presenter::resized(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  repaint_ = true;
}

bool Presenter::fits() const {
  return columns_ >= kNeededColumns && rows_ >= kNeededRows;
}

// The model is never touched; the picture waits in image_.
std::string Presenter::update() {
  std::string bytes;
  if (!fits()) {
    if (repaint_ || shows_ != kNotice) {
      bytes.append(kClear).append(kHideCursor).append(sizeNotice(columns_, rows_, traits_));
      shows_ = kNotice;
    }
  } else if (hasImage_) {
    if (repaint_ || shows_ == kNotice) renderer_.invalidate();
    bytes += renderer_.frame(image_);
    shows_ = kPicture;
  } else if (shows_ == kNotice) {
    bytes.append(kClear);
    shows_ = kCleared;
  }
  repaint_ = false;
  return bytes;
}

std::string Presenter::resetDisplay() {
  renderer_.invalidate();
  shows_ = kCleared;
  return std::string(kClear);
}

}  // namespace tirmo::terminal
