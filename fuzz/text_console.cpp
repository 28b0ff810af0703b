// The console on any sequence of its operations: writes of any bytes and numbers, colours and
// cursor positions of any value, keys of any kind read alone or into a field. After every step
// the cursor is on the screen, and a pending wrap stands at the start of row 24. An argument out
// of range raises the illegal-argument failure and changes nothing (a valid foreground before an
// invalid background stays in force); no other step fails. Only clearing reaches row 25 while the
// cursor is elsewhere, so scrolling never moves it.
#include "screen/text_console.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "common/failure.h"
#include "fuzz_input.h"

namespace {

namespace display = tirmo::display;
using tirmo::fuzz::check;
using tirmo::fuzz::FuzzInput;
using tirmo::screen::TextConsole;

constexpr std::uint8_t kFormFeed = 12;

void checkCursor(const display::ScreenImage& image) {
  check(image.cursorRow >= 1 && image.cursorRow <= display::kRows && image.cursorColumn >= 1 &&
            image.cursorColumn <= display::kColumns,
        "the cursor is off the screen");
}

// Keys from the input; a 0 byte is a key without a character, the Left arrow when the byte after
// it is odd. When the input runs out every key is Enter, so that every field ends.
class FuzzTerminal : public tirmo::display::Terminal {
 public:
  explicit FuzzTerminal(FuzzInput& input) : input_(input) {}
  void present(const display::ScreenImage& image) override { checkCursor(image); }
  tirmo::display::Key readKey() override {
    if (input_.empty()) return {13, false};
    const auto character = input_.take<std::uint8_t>();
    formFeedTyped_ = formFeedTyped_ || character == kFormFeed;
    if (character != 0) return {character, false};
    return {0, input_.take<std::uint8_t>() % 2 == 1};
  }
  void beep() override {}
  void resetDisplay() override {}
  // Whether a key 12, which clears the screen when echoed, came since the last call.
  bool takeFormFeedTyped() { return std::exchange(formFeedTyped_, false); }

 private:
  FuzzInput& input_;
  bool formFeedTyped_ = false;
};

// Mostly a value from just below the smallest range to just past the largest, so that every
// limit and its neighbours come up often; sometimes any 32-bit value.
int argument(FuzzInput& input) {
  const auto choice = input.take<std::uint8_t>();
  return choice < 240 ? choice % 90 - 4 : input.take<std::int32_t>();
}

bool inRange(int value, int low, int high) {
  return value >= low && value <= high;
}

// The attribute setColour leaves, and in `failed` whether the call must fail.
std::uint8_t colouredAttribute(std::uint8_t attribute, int foreground, const int* background,
                               bool& failed) {
  failed = !inRange(foreground, 0, 31);
  if (failed) return attribute;
  attribute = static_cast<std::uint8_t>((attribute & 0x70) | (foreground & 0x0F) |
                                        (foreground >= 16 ? 0x80 : 0));
  if (background == nullptr) return attribute;
  failed = !inRange(*background, 0, 15);
  if (failed) return attribute;
  return static_cast<std::uint8_t>((attribute & 0x8F) | ((*background % 8) << 4));
}

struct State {
  display::ScreenImage image;
  std::uint8_t attribute;
  bool wrapPending;
  explicit State(const TextConsole& console)
      : image(console.image()),
        attribute(console.attribute()),
        wrapPending(console.wrapPending()) {}
  bool operator==(const State&) const = default;
};

bool sameRow25(const display::ScreenImage& a, const display::ScreenImage& b) {
  for (int column = 1; column <= display::kColumns; ++column)
    if (a.at(display::kRows, column) != b.at(display::kRows, column)) return false;
  return true;
}

// Runs a step that may raise the illegal-argument failure; true when it did.
template <typename Step>
bool failsIllegally(Step step) {
  try {
    step();
  } catch (const tirmo::common::RunTimeFailure& failure) {
    check(failure.number == tirmo::common::FailureNumber::IllegalArgument,
          "a console step failed with another failure than the illegal argument");
    return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  FuzzTerminal terminal(input);
  TextConsole console(terminal);
  while (!input.empty()) {
    const State before(console);
    bool formFeed = false;  // whether the step writes a 12, which clears row 25 too
    switch (input.take<std::uint8_t>() % 9) {
      case 0:
      case 1: {
        const bool withBackground = input.take<std::uint8_t>() % 2 == 1;
        const int foreground = argument(input);
        const int background = argument(input);
        bool mustFail = false;
        const std::uint8_t attribute = colouredAttribute(
            before.attribute, foreground, withBackground ? &background : nullptr, mustFail);
        const bool failed = failsIllegally([&] {
          withBackground ? console.setColour(foreground, background)
                         : console.setColour(foreground);
        });
        check(failed == mustFail, "setColour failed where it must not, or did not where it must");
        check(console.attribute() == attribute, "setColour set another attribute");
        check(console.image() == before.image && console.wrapPending() == before.wrapPending,
              "setColour changed the screen");
        break;
      }
      case 2: {
        const int row = argument(input);
        const int column = argument(input);
        const bool mustFail =
            !inRange(row, 1, display::kRows) || !inRange(column, 1, display::kColumns);
        const bool failed = failsIllegally([&] { console.locate(row, column); });
        check(failed == mustFail, "locate failed where it must not, or did not where it must");
        if (failed) {
          check(State(console) == before, "a failed locate changed something");
        } else {
          display::ScreenImage moved = before.image;
          moved.cursorRow = row;
          moved.cursorColumn = column;
          check(console.image() == moved && !console.wrapPending() &&
                    console.attribute() == before.attribute,
                "locate did more than move the cursor");
        }
        break;
      }
      case 3: {
        const std::string_view text = input.bytes(input.count(120));
        formFeed = text.find(static_cast<char>(kFormFeed)) != std::string_view::npos;
        console.printText(text);
        break;
      }
      case 4:
        console.printNumber(input.take<std::int32_t>());
        break;
      case 5:
        console.newLine();
        break;
      case 6:
        console.clearScreen();
        formFeed = true;
        break;
      case 7: {
        const std::string_view prompt = input.bytes(input.count(8));
        formFeed = prompt.find(static_cast<char>(kFormFeed)) != std::string_view::npos;
        check(console.readField(prompt).size() <= 255, "a field longer than the line");
        check(!console.image().cursorVisible, "the cursor stays visible after readField");
        break;
      }
      case 8:
        console.readKey();
        break;
    }
    formFeed = terminal.takeFormFeedTyped() || formFeed;
    checkCursor(console.image());
    check(!console.wrapPending() ||
              (console.image().cursorRow == 24 && console.image().cursorColumn == 1),
          "a pending wrap away from the start of row 24");
    if (before.image.cursorRow != display::kRows && !formFeed) {
      check(sameRow25(before.image, console.image()), "row 25 changed by scrolling");
    }
  }
  return 0;
}
