// The fixed pieces of the calculation screen: the main frame with the title, and the boxes that
// appear inside it one after another as the dialogue goes on. Each routine paints its pieces at
// fixed places through the console; the dialogue writes its values and answers into the fields
// below.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "screen/text_console.h"
#include "shell/command_interpreter.h"

namespace tirmo::screen {

// Where the dialogue writes into the boxes.
inline constexpr int kCountRow = 6;
inline constexpr int kCountColumn = 33;
inline constexpr int kDurationRow = 12;
inline constexpr std::int16_t kNarrowDurationColumn = 29;  // one call
inline constexpr std::int16_t kWideDurationColumn = 42;    // two or more calls
inline constexpr int kBandLabelColumn = 6;
// A band label fits the band box in tariff::kBandLabelWidth characters from this column; the box's
// right edge stands just after them.
// The count and duration fields are seven columns wide, the longest display of a stepped value.
inline constexpr int kValueFieldWidth = 7;
// Band k's label stands on row 15 + k.
inline constexpr int bandLabelRow(int band) {
  return 15 + band;
}

// Runs the font loader, then paints the raised main frame and the title, starting in the colour
// in force (Role::kBoxLight on Role::kPanel, from the cycle). Leaves the title's colour.
void paintMainScreen(TextConsole& console, shell::CommandInterpreter& shell);
// Blanks the inside of the main panel in the colour in force.
void clearInnerArea(TextConsole& console);
// The count box, with the count as it stands in the label's colour.
void paintCountBox(TextConsole& console, std::int32_t callCount);
// The call-type box, without a label: the prompt writes its question into it.
void paintCallTypeBox(TextConsole& console);
// The narrow box for one call, the wide one for more; returns the column of its value field
// (durationColumn).
std::int16_t paintDurationBox(TextConsole& console, std::int32_t callCount);
void paintLocalResultBox(TextConsole& console);
// The band box with its question and the band labels in the label's colour, band 1 first.
void paintBandBox(TextConsole& console, std::span<const std::string> bandLabels);
void paintLongDistanceResultBox(TextConsole& console);

}  // namespace tirmo::screen
