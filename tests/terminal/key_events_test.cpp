// The console's key events as the console's keys, the same ones a terminal's bytes give: events as
// Windows and Wine report them (Wine gives Esc no character), one key per key pressed.
#include "terminal/key_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace tirmo::terminal {
namespace {

// Virtual-key codes of the keys below that the rule itself does not name.
constexpr std::uint16_t kBack = 0x08;
constexpr std::uint16_t kReturn = 0x0D;
constexpr std::uint16_t kHome = 0x24;
constexpr std::uint16_t kNumpad1 = 0x61;
constexpr std::uint16_t kF1 = 0x70;
constexpr std::uint16_t kPlus = 0xBB;
constexpr std::uint16_t kMinus = 0xBD;  // - and _ on a US keyboard
constexpr std::uint16_t kTilde = 0xC0;  // Ö on a Finnish keyboard
constexpr std::uint16_t kBackslash = 0xDC;
constexpr std::uint16_t kBracket = 0xDD;  // ] on a US keyboard
constexpr std::uint16_t kQuote = 0xDE;    // Ä on a Finnish keyboard

enum Held { kNothing = 0, kWithAlt = 1, kWithCtrl = 2, kWithShift = 4 };

KeyEvent event(bool down, std::uint16_t key, char16_t character, int held = kNothing,
               std::uint16_t repeats = 1) {
  return {down,
          repeats,
          key,
          character,
          (held & kWithAlt) != 0,
          (held & kWithCtrl) != 0,
          (held & kWithShift) != 0};
}

struct Typed {
  std::uint8_t character;
  bool leftArrow;
  friend bool operator==(const Typed&, const Typed&) = default;
};

void PrintTo(const Typed& typed, std::ostream* out) {
  *out << int{typed.character} << (typed.leftArrow ? " (Left)" : "");
}

std::vector<Typed> keysOf(const std::vector<KeyEvent>& events) {
  KeyEvents keys;
  for (const KeyEvent& event : events)
    keys.take(event);
  std::vector<Typed> typed;
  while (const auto key = keys.next())
    typed.push_back({key->character, key->leftArrow});
  return typed;
}

TEST(KeyEvents, GiveTheKeysATerminalsBytesWould) {
  using namespace virtual_key;
  const struct {
    const char* what;
    std::vector<KeyEvent> events;
    std::vector<Typed> keys;
  } cases[] = {
      {"+ with Shift, as pressed and let go",
       {event(true, kShift, 0, kWithShift), event(true, kPlus, u'+', kWithShift),
        event(false, kPlus, u'+', kWithShift), event(false, kShift, 0)},
       {{'+', false}}},
      {"Enter", {event(true, kReturn, u'\r')}, {{13, false}}},
      {"Esc from Windows", {event(true, kEscape, 0x1B)}, {{27, false}}},
      {"Esc from Wine", {event(true, kEscape, 0)}, {{27, false}}},
      {"Backspace", {event(true, kBack, u'\b')}, {{8, false}}},
      {"Ctrl+Backspace", {event(true, kBack, 0x7F, kWithCtrl)}, {{8, false}}},
      {"Ctrl+C is a key", {event(true, 'C', 3, kWithCtrl)}, {{3, false}}},
      // The control keys as Wine's console reports them once the terminal leaves them to it, and
      // as Windows does: the key's code, as a terminal sends it.
      {"Ctrl+Z", {event(true, 'Z', 0x1A, kWithCtrl)}, {{26, false}}},
      {"Ctrl+\\", {event(true, kBackslash, 0x1C, kWithCtrl)}, {{28, false}}},
      {"Ctrl+]", {event(true, kBracket, 0x1D, kWithCtrl)}, {{29, false}}},
      {"Ctrl+^", {event(true, '6', 0x1E, kWithCtrl | kWithShift)}, {{30, false}}},
      {"Ctrl+_", {event(true, kMinus, 0x1F, kWithCtrl | kWithShift)}, {{31, false}}},
      {"Ctrl+@ has no character", {event(true, '2', 0, kWithCtrl | kWithShift)}, {{0, false}}},
      {"ä and Ö",
       {event(true, kQuote, u'ä'), event(true, kTilde, u'Ö', kWithShift)},
       {{0x84, false}, {0x99, false}}},
      {"a character code page 437 lacks",
       {event(true, 'E', u'€', kWithAlt | kWithCtrl)},
       {{0, false}}},
      {"AltGr types its character", {event(true, '2', u'@', kWithAlt | kWithCtrl)}, {{'@', false}}},
      {"Alt with a key is a key 0", {event(true, 'K', u'k', kWithAlt)}, {{0, false}}},
      {"the plain Left arrow", {event(true, kLeft, 0)}, {{0, true}}},
      {"Shift+Left is a key 0", {event(true, kLeft, 0, kWithShift)}, {{0, false}}},
      {"F1 and Home", {event(true, kF1, 0), event(true, kHome, 0)}, {{0, false}, {0, false}}},
      {"a held key repeats",
       {event(true, kPlus, u'+', kNothing, 3)},
       {{'+', false}, {'+', false}, {'+', false}}},
      {"a repeat count of 0 is one key", {event(true, kPlus, u'+', kNothing, 0)}, {{'+', false}}},
      {"modifiers alone",
       {event(true, kControl, 0, kWithCtrl), event(true, kCapsLock, 0),
        event(true, kRightAlt, 0, kWithAlt)},
       {}},
      {"a pair of surrogates is one character",
       {event(true, 0, 0xD83D), event(true, 0, 0xDCDE)},
       {{0, false}}},
      {"Alt and the keypad's digits: the character as Alt is let go",
       {event(true, kMenu, 0, kWithAlt), event(true, kNumpad1, 0, kWithAlt),
        event(false, kNumpad1, 0, kWithAlt), event(false, kMenu, u'ä')},
       {{0, false}, {0x84, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(keysOf(c.events), c.keys);
  }
}

}  // namespace
}  // namespace tirmo::terminal
