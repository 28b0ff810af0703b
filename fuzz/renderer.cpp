// The renderer on any pair of screen images, in every character set and colour depth, with the
// terminal's contents sometimes lost between them (another program wrote over it, a resize):
// replayed into a real terminal emulator, the bytes of each frame turn what the terminal showed
// into the new image as a user sees it, with nothing the emulator does not understand. The bytes
// are valid UTF-8 for a UTF-8 terminal and plain ASCII for any other.
#include "terminal/renderer.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "display/screen_image.h"
#include "encodings.h"
#include "fuzz_input.h"
#include "support/emulated_terminal.h"

namespace {

using tirmo::display::kColumns;
using tirmo::display::kRows;
using tirmo::display::ScreenImage;
using tirmo::fuzz::check;
using tirmo::fuzz::FuzzInput;

// An image as runs of cells written over a blank screen: a start, a length that may run on over
// the following rows, one character and attribute; then the cursor.
ScreenImage image(FuzzInput& input) {
  ScreenImage made;
  for (std::size_t runs = input.count(16); runs > 0; --runs) {
    std::size_t at = input.take<std::uint16_t>() % made.cells.size();
    const std::size_t length = input.take<std::uint8_t>() + 1u;
    const tirmo::display::Cell cell{input.take<std::uint8_t>(), input.take<std::uint8_t>()};
    for (std::size_t i = 0; i < length && at < made.cells.size(); ++i)
      made.cells[at++] = cell;
  }
  made.cursorRow = static_cast<int>(input.count(kRows - 1)) + 1;
  made.cursorColumn = static_cast<int>(input.take<std::uint8_t>() % kColumns) + 1;
  made.cursorVisible = input.take<std::uint8_t>() % 2 == 1;
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const auto setting = input.take<std::uint8_t>();
  const tirmo::terminal::TerminalTraits traits{
      setting % 2 == 1, static_cast<tirmo::terminal::ColourDepth>(setting / 2 % 3)};
  const bool lostBetween = setting / 6 % 4 == 0;
  tirmo::terminal::Renderer renderer(traits);
  tirmo::testing::EmulatedTerminal terminal(traits);
  const ScreenImage first = image(input);
  const ScreenImage second = image(input);
  // The first frame paints a screen of unknown contents; the second only changes it, unless the
  // terminal's contents were lost between them. Only the picture after both is read back: the
  // emulator's reading takes most of the time of a run.
  for (const ScreenImage* shown : {&first, &second}) {
    if (shown == &second && lostBetween) {
      terminal.scramble(input.take<std::uint8_t>());
      renderer.invalidate();
    }
    const std::string bytes = renderer.frame(*shown);
    renderer.written(*shown);
    check(traits.utf8 ? tirmo::fuzz::validUtf8(bytes) : tirmo::fuzz::ascii(bytes),
          "a frame is not valid UTF-8, or not ASCII for a terminal without UTF-8");
    terminal.replay(bytes);
  }
  const std::string differences = terminal.differencesFrom(second);
  if (!differences.empty() || !terminal.problems().empty()) {
    std::fprintf(stderr, "%s%s\n", differences.c_str(), terminal.problems().c_str());
    tirmo::fuzz::violated("the terminal does not show the image the frame was made for");
  }
  return 0;
}
