// What the screen shows while the program has the terminal, whatever the platform: the console's
// picture through the renderer, or, while the terminal is smaller than the picture, a notice of
// the size it needs; and the bytes that give the screen back in each case. It only makes bytes;
// the platform's terminal writes them and says when the size changed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/screen_image.h"
#include "terminal/renderer.h"
#include "terminal/sequences.h"
#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

// What the screen holds: nothing of the program's (not painted yet, or reset), the picture, or
// the size notice. A plain enumeration: signal handlers keep it in a std::sig_atomic_t.
enum Shows : int { kCleared, kPicture, kNotice };

// Taking the terminal over: autowrap off and the cursor hidden; the screen stays as it is until
// the first frame clears it.
inline constexpr std::string_view kTakeOver = kJoined<kAutowrapOff, kHideCursor>;

// The bytes that give the terminal back with autowrap on, the cursor shown, the colours reset and
// the ordinary character set chosen; they begin with an Esc, which ends any escape sequence a
// frame cut short left open.
// The picture stays: the cursor goes to the line below its last row, on a taller terminal the row
// under it, on one of exactly 25 rows a new line that scrolls it up by one. A cleared display (or
// one not yet painted) keeps its cursor where it is; the size notice is wiped first. Safe in a
// signal handler: it only picks a constant.
std::string_view givingBack(Shows shows);

// The lines of the size notice for a terminal of that size: the longest form of it that fits,
// broken only between words, a size never split; none where not even the size needed fits.
std::vector<std::string> sizeNoticeLines(int columns, int rows);

class Presenter {
 public:
  // The terminal's size as it is when the program takes it over.
  Presenter(TerminalTraits traits, int columns, int rows);

  // The bytes that show image, which is kept for when the screen must be painted anew. Every call
  // that gives bytes is followed by written(), once the platform knows how writing them went,
  // before the next such call (asserted in debug and test builds); image stays as it is until
  // then, since it is kept only once the bytes are out.
  std::string present(const display::ScreenImage& image);
  // The terminal's size changed, or whoever had it meanwhile may have changed its screen: the
  // next bytes paint it whole again.
  void resized(int columns, int rows);
  // The bytes that bring the screen up to date: the picture, repainted whole after a resize, or
  // the notice while the terminal is too small for it.
  std::string update();
  // The bytes that clear the display in the default colours, with the cursor at the top.
  std::string resetDisplay();
  // Whether every byte of the last ones reached the terminal. If not (a short or failed write, a
  // stop from outside in the middle), what the screen shows is not known, and the next bytes
  // paint it whole.
  void written(bool whole);

  // While the notice shows, keys wait: nothing may change that the user cannot see.
  bool fits() const;
  // What the screen shows once the last bytes are written.
  Shows shows() const { return shows_; }

 private:
  Renderer renderer_;
  TerminalTraits traits_;
  // The picture, once there is one: empty until then, so that nothing of it is set up or touched
  // before the first frame is out (8 k instructions of the start, callgrind).
  std::optional<display::ScreenImage> image_;
  bool repaint_ = false;
  int columns_;
  int rows_;
  Shows shows_ = kCleared;
  bool awaitsWritten_ = false;  // bytes given, and written() not yet told how they went

  // The image the last present() gave, not yet kept in image_, and the one the last frame was
  // made from, until written().
  const display::ScreenImage* presented_ = nullptr;
  const display::ScreenImage* framed_ = nullptr;

  void giveBytes();
  // The bytes that bring the screen up to date with image, or with no picture yet.
  std::string bytesFor(const display::ScreenImage* image);
};

}  // namespace tirmo::terminal
