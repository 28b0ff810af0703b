#include "check/marker_likeness.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "messages/messages.h"

namespace tirmo::check {
namespace {

// Small letters for capitals, A..Z and the code page 437 capitals of ä, ö and å.
std::string folded(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\x8E') c = '\x84';
    if (c == '\x99') c = '\x94';
    if (c == '\x8F') c = '\x86';
  }
  return out;
}

// The fewest characters to put in, leave out, change or swap with the one beside them to make a
// into b: a slip of the fingers that swaps two letters is one step, as a wrong letter is.
std::size_t editDistance(std::string_view a, std::string_view b) {
  // Three rows of the table: two rows back, the row before and the row being filled.
  std::vector<std::size_t> twoBack(b.size() + 1);
  std::vector<std::size_t> before(b.size() + 1);
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(before.begin(), before.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      row[j] =
          std::min({before[j] + 1, row[j - 1] + 1, before[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        row[j] = std::min(row[j], twoBack[j - 2] + 1);
    }
    std::swap(twoBack, before);
    std::swap(before, row);
  }
  return before[b.size()];
}

// The least edit distance between the marker and a start of the text of about its length.
std::size_t distanceFromStart(std::string_view text, std::string_view marker) {
  std::size_t least = marker.size();
  for (std::size_t length = marker.size() - 1; length <= marker.size() + 1; ++length)
    least = std::min(least, editDistance(marker, text.substr(0, length)));
  return least;
}

}  // namespace

Likeness likeness(std::string_view line, std::string_view marker) {
  if (line.starts_with(marker)) return Likeness::Same;
  const std::size_t indent = std::min(line.find_first_not_of(" \t"), line.size());
  const std::string_view text = line.substr(indent);
  if (!text.starts_with('#')) return Likeness::None;
  if (text.starts_with(marker)) return Likeness::Indented;
  if (common::cp437::fromUtf8(text).starts_with(marker)) return Likeness::InUtf8;
  const std::string foldedText = folded(text);
  if (foldedText.starts_with(folded(marker))) return Likeness::OtherCase;
  if (text.substr(1).starts_with(marker.substr(2))) return Likeness::NoBlank;
  if (distanceFromStart(foldedText, folded(marker)) <= 1) return Likeness::Misspelt;
  return Likeness::None;
}

std::string_view whyNoMarker(Likeness likeness) {
  switch (likeness) {
    case Likeness::Indented:
      return messages::translated("the marker must stand at the start of the line");
    case Likeness::OtherCase:
      return messages::translated("the marker's letters must be in the same case");
    case Likeness::InUtf8:
      return messages::translated(
          "it is written in UTF-8, and the marker must be in code page 437");
    case Likeness::NoBlank:
      return messages::translated("the marker has a blank after its number sign");
    case Likeness::Misspelt:
      return messages::translated(
          "it is spelt differently: a marker line begins with exactly the marker");
    case Likeness::None:
    case Likeness::Same:
      break;
  }
  return "";
}

}  // namespace tirmo::check
