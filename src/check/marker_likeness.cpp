#include "check/marker_likeness.h"

#include <algorithm>
#include <string>
#include <utility>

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

// Whether a becomes b by at most one slip of the fingers: a character put in, left out or
// changed, or two characters beside each other swapped.
bool withinOneSlip(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  const std::size_t differs =
      static_cast<std::size_t>(std::mismatch(b.begin(), b.end(), a.begin()).first - b.begin());
  if (differs == b.size()) return a.size() - b.size() <= 1;
  if (a.size() > b.size() + 1) return false;
  if (a.size() > b.size()) return a.substr(differs + 1) == b.substr(differs);
  if (a.substr(differs + 1) == b.substr(differs + 1)) return true;
  return differs + 1 < a.size() && a[differs] == b[differs + 1] && a[differs + 1] == b[differs] &&
         a.substr(differs + 2) == b.substr(differs + 2);
}

// Whether a start of the text of about the marker's length is within one slip of it.
bool startWithinOneSlip(std::string_view text, std::string_view marker) {
  for (std::size_t length = marker.size() - 1; length <= marker.size() + 1; ++length) {
    if (withinOneSlip(marker, text.substr(0, length))) return true;
  }
  return false;
}

}  // namespace

Likeness likeness(std::string_view line, const tariff::TariffGroup& group) {
  if (tariff::isMarkerLine(line, group)) return Likeness::Same;
  const std::string_view marker = group.marker;
  const std::size_t indent = std::min(line.find_first_not_of(" \t"), line.size());
  const std::string_view text = line.substr(indent);
  if (!text.starts_with('#')) return Likeness::None;
  if (text.starts_with(marker)) return Likeness::Indented;
  // Only the start of the line can be like the marker: a code page 437 character is at most
  // three bytes of UTF-8, and a slip adds at most one character.
  if (common::cp437::fromUtf8(text.substr(0, 3 * marker.size())).starts_with(marker))
    return Likeness::InUtf8;
  const std::string foldedText = folded(text.substr(0, marker.size() + 1));
  if (foldedText.starts_with(folded(marker))) return Likeness::OtherCase;
  if (text.substr(1).starts_with(marker.substr(2))) return Likeness::NoBlank;
  if (startWithinOneSlip(foldedText, folded(marker))) return Likeness::Misspelt;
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
