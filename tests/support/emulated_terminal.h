// A real terminal emulator (libvterm) that a program's bytes are replayed into and read back as the
// console's grid, so that they are judged by the picture a terminal makes of them, never by the
// bytes themselves: the renderer's frames, and what the program wrote into a tmux pane where tmux
// does not tell all it shows.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "display/screen_image.h"
#include "terminal/terminal_traits.h"

struct VTerm;

namespace tirmo::testing {

class EmulatedTerminal {
 public:
  // The colours are read back as the depth sends them: the 16 basic colours, entries of the
  // 256-colour palette or exact 24-bit colours; any other kind is a problem.
  // A terminal without UTF-8 shows its 8-bit set's letters (ISO 8859-1 or -15) where the traits
  // name one, as the C library decodes that set.
  explicit EmulatedTerminal(terminal::TerminalTraits traits, int rows = display::kRows,
                            int columns = display::kColumns);
  ~EmulatedTerminal();
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  void replay(std::string_view bytes);
  void resize(int rows, int columns);
  // Leaves what a renderer cannot know, as another program or a resize would: every cell written
  // over in odd colours, bold, underline and reverse in force, the cursor shown somewhere else.
  void scramble(unsigned seed);

  // The picture's top left 25 by 80 cells: each cell's character as code page 437 (0 where it has
  // none) and its colours as an attribute byte; the cursor where the terminal has it and whether
  // it is shown.
  display::ScreenImage picture() const;
  // The background of a cell (1-based) as a colour number; nothing where it is the terminal's
  // default or of another kind than the depth's.
  std::optional<int> background(int row, int column) const;
  // How many erasing sequences (ED, EL, ECH, and the deletions and insertions that fill with
  // blanks) the bytes held: a terminal that erases in its default colours must be sent none.
  std::size_t erasures() const { return erasures_; }
  // What the picture cannot hold: sequences the emulator does not know, renditions beyond colour
  // and blink, colours of another kind than the depth's. Empty when all was understood.
  const std::string& problems() const { return problems_; }

  // How the picture differs from image as a user sees it (each character as the character set
  // shows it): every written character with its colours, a blank by its background alone, the
  // cursor where the image shows it. Empty when they look the same.
  std::string differencesFrom(const display::ScreenImage& image) const;

 private:
  struct Callbacks;
  bool decodesEightBit() const;
  terminal::TerminalTraits traits_;
  std::unique_ptr<VTerm, void (*)(VTerm*)> vterm_;
  std::unique_ptr<VTerm, void (*)(VTerm*)> parser_;  // the same bytes, only parsed
  std::u32string eightBit_;  // the terminal's 8-bit set, byte by byte, when it has letters
  std::size_t erasures_ = 0;
  bool cursorShown_ = true;
  mutable std::string problems_;
};

}  // namespace tirmo::testing
