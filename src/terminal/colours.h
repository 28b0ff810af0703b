// The one place where text-mode colours become terminal colours.
#pragma once

#include <cstdint>
#include <string>

#include "terminal/terminal_traits.h"

namespace tirmo::terminal {

// The SGR sequence that sets the whole rendition for an attribute byte (foreground in bits 0..3,
// background in bits 4..6, blink in bit 7). It starts from 0, so nothing of an earlier rendition
// is left over.
std::string selectGraphicRendition(std::uint8_t attribute, ColourDepth depth);

}  // namespace tirmo::terminal
