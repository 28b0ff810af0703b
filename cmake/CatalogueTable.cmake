# Writes a message catalogue (a .mo file) as a C++ table, for a program that carries its
# translations inside it (messages/built_in_catalogue.h); the translations' plural forms must be
# the rule that program applies, one for 1 and the other for every other count.
#
#   cmake -DCATALOGUE=<fi.mo> -DSOURCE=<fi.po> -DOUTPUT=<file.cpp> -P CatalogueTable.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${SOURCE} plural REGEX "^\"Plural-Forms:")
# file(STRINGS) gives each ";" of the line as "\;".
if(NOT plural MATCHES "nplurals=2\\\\?; plural=\\(n != 1\\)\\\\?;")
  message(FATAL_ERROR "${SOURCE}: the built-in catalogue takes the plural forms of one and many "
                      "alone (nplurals=2; plural=(n != 1);), not ${plural}")
endif()
file(READ ${CATALOGUE} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  "
       bytes "${bytes}")
file(WRITE ${OUTPUT}.new
  "// Made by cmake/CatalogueTable.cmake from ${SOURCE}; not to be edited.\n"
  "#include \"messages/built_in_catalogue.h\"\n\n"
  "namespace tirmo::messages {\nnamespace {\n\n"
  "constexpr unsigned char kCatalogue[] = {\n  ${bytes}\n};\n\n"
  "}  // namespace\n\n"
  "std::span<const unsigned char> builtInFinnishCatalogue() {\n  return kCatalogue;\n}\n\n"
  "}  // namespace tirmo::messages\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
