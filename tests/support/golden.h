// Golden screens: an 80x25 screen kept as readable text, 25 rows of characters and, for each row,
// the attribute runs (column:attribute in hex, one where the attribute changes), and the cursor.
//
//   cursor 6 40 hidden
//   01 | ┌───── ... ─┐ |
//   ...
//   attr 01 1:19 79:10 80:19
//
// Set TIRMO_UPDATE_GOLDEN=1 to write the screens a run produces over the kept ones; read the diff
// by eye before committing it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "display/screen_image.h"

namespace tirmo::testing {

std::string formatScreen(const display::ScreenImage& image);
display::ScreenImage parseScreen(std::string_view text);

// Each differing cell as "row R column C: expected 'x' 1F, got 'y' 19", then the differing rows.
std::string describeDifferences(const display::ScreenImage& expected,
                                const display::ScreenImage& actual, bool compareCursor = true);

// actual with the foreground and blink of each blank taken from expected, where both have a blank
// on the same background: a blank's foreground is never seen, so a terminal's picture is compared
// with the model's on a blank's character and background alone.
display::ScreenImage blanksAsExpected(const display::ScreenImage& expected,
                                      display::ScreenImage actual);

std::string goldenPath(std::string_view name);
display::ScreenImage loadGolden(std::string_view name);

// Compares the image with tests/golden/<name>.screen, characters, attributes and cursor.
::testing::AssertionResult matchesGolden(const display::ScreenImage& image, std::string_view name);

}  // namespace tirmo::testing
