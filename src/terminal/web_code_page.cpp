// The page's conversion of a tariff file into the bytes the program reads (web/tirmo-web.js),
// through the program's own chart of code page 437 rather than a second one in the page.
#include <emscripten.h>

#include <cstdint>

#include "common/cp437.h"

extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t tirmo_code_page_437_byte(std::uint32_t codePoint) {
  return tirmo::common::cp437::fromCodePoint(static_cast<char32_t>(codePoint));
}
