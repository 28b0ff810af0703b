// The screens' colours by what each means on the screen. A screen names its colours by these roles
// alone; which text-mode colour a role is stands here once.
#pragma once

#include <cstdint>

#include "display/attribute.h"

namespace tirmo::screen {

enum class Role : std::uint8_t {
  kPanel,              // the calculation screen's background, behind all of it
  kBoxLight,           // the lit edges of the raised frame and boxes; the screen is cleared in it
  kBoxShadow,          // their shadowed edges
  kTitle,              // the program's name in the frame
  kLabel,              // the questions in the boxes and the band labels
  kField,              // a value while it is stepped, and the band being chosen
  kChosen,             // the answer chosen at the call-type question
  kResult,             // the charge and the words around it
  kMessage,            // the text of the screen that explains a failure and asks what next
  kMessageBackground,  // its background
};

constexpr display::Colour colourOf(Role role) {
  using enum display::Colour;
  switch (role) {
    case Role::kPanel:
      return kBlue;
    case Role::kBoxLight:
      return kLightBlue;
    case Role::kBoxShadow:
      return kBlack;
    case Role::kTitle:
    case Role::kLabel:
    case Role::kResult:
      return kWhite;
    case Role::kField:
    case Role::kChosen:
      return kYellow;
    case Role::kMessage:
      return kLightGrey;
    case Role::kMessageBackground:
      return kBlack;
  }
  return kLightGrey;
}

}  // namespace tirmo::screen
