/*
 * Turns the model's questions and answers into lines of text and back, and keeps them in a file
 * named after the running program. A line is the question, a tab and the answer; the encoders
 * produce neither tabs nor line ends, which is what keeps the lines apart. Recording opens the
 * file once and writes through that stream, while replaying loads it once into a map and searches
 * that. An encoder and the decoder of the same type must change together, and tapes written before
 * such a change no longer fit.
 */
#include "support/exact_tape.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace tirmo::testing::exact {
namespace {

std::string hex(std::uint64_t value) {
  std::ostringstream text;
  text << std::hex << value;
  return text.str();
}

// Throws std::invalid_argument when the text does not begin with a number.
std::uint64_t fromHex(std::string_view text) {
  return std::stoull(std::string(text), nullptr, 16);
}

// The fields of a text, split at blanks.
std::vector<std::string_view> fields(std::string_view text) {
  // The views point into the caller's text, which must outlive them.
  std::vector<std::string_view> result;
  while (!text.empty()) {
    // Without a further blank, find gives npos and the minimum takes the rest. "ab cd" gives "ab",
    // then "cd", and the text ends empty.
    const std::size_t end = std::min(text.find(' '), text.size());
    result.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return result;
}

// Checking the count first lets the decoders index the parts without looking again.
std::vector<std::string_view> fieldsOf(std::string_view text, std::size_t count) {
  std::vector<std::string_view> result = fields(text);
  if (result.size() != count)
    throw std::runtime_error("malformed answer on tape: " + std::string(text));
  return result;
}

// An unset and an empty variable both count as no directory.
const char* tapesDirectory() {
  const char* directory = std::getenv("TIRMO_ORACLE_TAPES");
  return directory != nullptr && *directory != '\0' ? directory : nullptr;
}

// The tape of the test program running now, by its name: a test may ask what another test of the
// same program asked first (a table built once), and each build runs its tests in processes of
// its own making, one for all or one for each.
std::string currentTape() {
#if defined(_WIN32)
  const std::filesystem::path program = __argv[0];
#else
  const std::filesystem::path program = program_invocation_name;
#endif
  // Needs a directory: both callers test tapesDirectory() first, since a string cannot be made
  // from a null pointer. The stem drops the extension, so charge.exe and charge share charge.tape.
  return std::string(tapesDirectory()) + "/" + program.stem().string() + ".tape";
}

}  // namespace

// A biased exponent of 0 has the scale of 1, so subnormals print with p-16445. The caller's stream
// flags are put back, as std::hex would otherwise stay on.
std::ostream& operator<<(std::ostream& out, const ExtendedBits& bits) {
  const std::ios_base::fmtflags flags = out.flags();
  out << (bits.negative ? "-" : "") << "0x" << std::hex << bits.significand << std::dec << "p"
      << std::max<long>(bits.biasedExponent, 1) - 16446;
  out.flags(flags);
  return out;
}

namespace tape {

std::string encode(float value) {
  return hex(std::bit_cast<std::uint32_t>(value));
}
std::string encode(std::int64_t value) {
  return std::to_string(value);
}
std::string encode(std::uint64_t value) {
  return hex(value);
}
std::string encode(int value) {
  return std::to_string(value);
}
// The leading x keeps an empty text a visible field, and hexadecimal hides blanks, tabs and line
// ends: "5 p" becomes x352070.
std::string encode(std::string_view text) {
  std::string result = "x";
  for (const char c : text) {
    // A plain char may be negative, which would make a negative index below.
    const auto byte = static_cast<unsigned char>(c);
    result += "0123456789abcdef"[byte >> 4];
    result += "0123456789abcdef"[byte & 0xF];
  }
  return result;
}
// The sign is written even when positive, so that decoding can drop the first character unseen. -1
// is "-3fff 8000000000000000".
std::string encode(const ExtendedBits& value) {
  return std::string(value.negative ? "-" : "+") + hex(value.biasedExponent) + " " +
         hex(value.significand);
}
std::string encode(const Split& value) {
  return std::to_string(value.marks) + " " + std::to_string(value.pennies);
}
std::string encode(const common::WideInteger& value) {
  return hex(value.high) + " " + hex(value.low);
}
std::string encode(const tariff::TariffTable& tariffs) {
  std::string text = encode(tariffs.perCallCharge) + " " + encode(tariffs.perUnitCharge);
  for (std::size_t band = 0; band < tariff::kBands; ++band) {
    text += " " + encode(tariffs.bandFirstRate[band]) + " " + encode(tariffs.bandLaterRate[band]);
  }
  return text;
}
std::string encode(const charge::CallEntry& entry) {
  return std::to_string(entry.callCount) + " " + std::to_string(entry.duration) + " " +
         std::to_string(static_cast<int>(entry.callType)) + " " + std::to_string(entry.band);
}

void decode(std::string_view text, float& value) {
  value = std::bit_cast<float>(static_cast<std::uint32_t>(fromHex(text)));
}
void decode(std::string_view text, std::int32_t& value) {
  value = static_cast<std::int32_t>(std::stol(std::string(text)));
}
void decode(std::string_view text, std::int16_t& value) {
  value = static_cast<std::int16_t>(std::stoi(std::string(text)));
}
void decode(std::string_view text, ExtendedBits& value) {
  const auto parts = fieldsOf(text, 2);
  value.negative = parts[0].front() == '-';
  value.biasedExponent = static_cast<std::uint16_t>(fromHex(parts[0].substr(1)));
  value.significand = fromHex(parts[1]);
}
void decode(std::string_view text, Split& value) {
  const auto parts = fieldsOf(text, 2);
  decode(parts[0], value.marks);
  decode(parts[1], value.pennies);
}
void decode(std::string_view text, common::WideInteger& value) {
  const auto parts = fieldsOf(text, 2);
  value = {fromHex(parts[0]), fromHex(parts[1])};
}

void decode(std::string_view text, std::string& value) {
  value.clear();
  // Starts past the x and takes two digits at a time: "x3132" gives "12", and "x" alone gives an
  // empty text.
  for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
    value.push_back(static_cast<char>(fromHex(text.substr(i, 2))));
  }
}

// The answers are looked up by their questions, not taken in order: the order in which a test
// puts its questions may differ between builds wherever C++ leaves the order of evaluation open.
std::string replay(const std::string& question) {
  if (tapesDirectory() == nullptr) {
    throw std::runtime_error("TIRMO_ORACLE_TAPES names no directory of the exact model's tapes");
  }
  static const std::string path = currentTape();
  // Loaded at the first question and kept for the life of the process. If the file does not open,
  // the exception leaves the map uninitialised, and the next question tries again.
  static const std::unordered_map<std::string, std::string> answers = [] {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the oracle's tape " + path);
    std::unordered_map<std::string, std::string> read;
    for (std::string line; std::getline(in, line);) {
      const std::size_t tab = line.find('\t');
      // A question recorded twice keeps its first answer, as emplace does not overwrite.
      read.emplace(line.substr(0, tab), line.substr(tab + 1));
    }
    return read;
  }();
  const auto answer = answers.find(question);
  if (answer == answers.end()) {
    throw std::runtime_error("the tape " + path + " holds no answer to \"" + question +
                             "\": tirmo answered otherwise on the way, or the tape is stale");
  }
  return answer->second;
}

void record(const std::string& question, const std::string& answer) {
  if (tapesDirectory() == nullptr) return;
  // Opened and emptied at the first record of the process; later calls go on in the same stream.
  // Binary mode keeps line ends as a bare '\n'.
  static std::ofstream tape(currentTape(), std::ios::binary | std::ios::trunc);
  if (!tape) throw std::runtime_error("cannot write the oracle's tape " + currentTape());
  tape << question << '\t' << answer << '\n';
}

}  // namespace tape
}  // namespace tirmo::testing::exact
