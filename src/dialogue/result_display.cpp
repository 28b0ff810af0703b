/*
 * Composes the charge sentence from words chosen by number, then holds it on the screen until a
 * key decides what follows. Both result screens share the amount printing and the wait; the local
 * one puts the sentence on one line, the long-distance one on two. The charge must already be
 * split into marks and pennies.
 */
#include "dialogue/result_display.h"

#include <string>
#include <string_view>

#include "common/cp437.h"
#include "dialogue/endings.h"
#include "display/keys.h"

namespace tirmo::dialogue {
namespace {

// The blanks are part of the words: the singular ones and "markkaa " end in one, "penniä" does
// not, and the numbers bring their own on both sides.
std::string_view markWord(std::int32_t marks) {
  // Only exactly 1 takes the singular, so 0 gives "0 markkaa".
  return marks == 1 ? "markka " : "markkaa ";
}

// The length is 6 because ä is one byte in code page 437, though two in UTF-8.
constexpr auto kPennies = common::cp437::converted<6>("penniä");

std::string_view penniWord(std::int16_t pennies) {
  return pennies == 1 ? "penni " : kPennies.view();
}

struct Headings {
  std::string_view oneCall;
  std::string_view moreCalls;
};

constexpr Headings kLocalHeadings = {"Puhelun", "Puheluiden"};
constexpr Headings kLongDistanceHeadings = {"Kaukopuhelun", "Kaukopuheluiden"};

std::string_view headingWord(const Headings& headings, std::int32_t callCount) {
  return callCount == 1 ? headings.oneCall : headings.moreCalls;
}

// The amount line ends at the same column for every amount up to 999 markkaa.
std::int16_t amountColumnFor(std::int32_t marks) {
  // For example, 5 starts at column 50, 12 at 49 and 250 at 48; from 1000 on the start stays at 48
  // and the line grows to the right.
  if (marks >= 100) return 48;
  if (marks >= 10) return 49;
  return 50;
}

// 12 marks and 1 penni come out as " 12 markkaa ja 1 penni "; "ja" needs no blanks, as its
// neighbours bring them.
void printAmount(screen::TextConsole& console, const charge::ChargeResult& charge) {
  console.printNumber(charge.marks);
  console.printText(markWord(charge.marks));
  console.printText("ja");
  console.printNumber(charge.pennies);
  console.printText(penniWord(charge.pennies));
}

}  // namespace

void showLocalResult(screen::TextConsole& console, shell::CommandInterpreter& shell,
                     std::int32_t callCount, const charge::ChargeResult& charge) {
  console.locate(15, 6);
  console.setColour(screen::Role::kResult);
  console.printText(headingWord(kLocalHeadings, callCount));
  console.printText(" hinnaksi tuli");
  printAmount(console, charge);
  waitForNextCycle(console, shell);
}

void showLongDistanceResult(screen::TextConsole& console, shell::CommandInterpreter& shell,
                            std::int32_t callCount, const charge::ChargeResult& charge) {
  console.setColour(screen::Role::kResult);
  // The plural heading is three letters longer, so it starts one column further left.
  console.locate(17, callCount == 1 ? 48 : 47);
  console.printText(headingWord(kLongDistanceHeadings, callCount));
  console.printText(" hinnaksi tuli");
  console.newLine();
  console.locate(18, amountColumnFor(charge.marks));
  printAmount(console, charge);
  waitForNextCycle(console, shell);
}

void waitForNextCycle(screen::TextConsole& console, shell::CommandInterpreter& shell) {
  for (;;) {
    const std::uint8_t key = console.readKey();
    // This call does not return, so Enter is the only way back to the caller.
    if (key == display::kEsc) endAfterMode80(shell);
    if (key == display::kEnter) return;
  }
}

}  // namespace tirmo::dialogue
