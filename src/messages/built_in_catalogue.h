// The Finnish catalogue built into the program where the system has no gettext of its own: the
// bytes msgfmt makes of po/fi.po, put into a table of the build's (cmake/CatalogueTable.cmake).
#pragma once

#include <span>

namespace tirmo::messages {

std::span<const unsigned char> builtInFinnishCatalogue();

}  // namespace tirmo::messages
