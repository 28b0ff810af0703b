// The exact model's answers kept on tape, so that a build without GNU MPFR (the Windows build,
// whose tests run under Wine) is checked against the same oracle: the native build, run with
// TIRMO_ORACLE_TAPES=<directory>, writes every question put to the model and its answer, one
// tape per test program; the other build draws the same cases, puts the same questions and reads
// the answers back. A question the tape does not hold fails the test: tirmo has answered otherwise
// on the way there (a case that depends on tirmo's own result), or the tapes are stale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "charge/call_entry.h"
#include "common/wide_integer.h"
#include "support/exact_model.h"
#include "tariff/tariff_table.h"

namespace tirmo::testing::exact::tape {

// Every value as text that reads back to it exactly: floats and extended values by their bits,
// texts byte by byte in hexadecimal.
std::string encode(float value);
std::string encode(std::int64_t value);
std::string encode(std::uint64_t value);
std::string encode(int value);
std::string encode(std::string_view text);
inline std::string encode(const std::string& text) {
  return encode(std::string_view(text));
}
std::string encode(const ExtendedBits& value);
std::string encode(const Split& value);
std::string encode(const common::WideInteger& value);
std::string encode(const tariff::TariffTable& tariffs);
std::string encode(const charge::CallEntry& entry);
template <typename T>
std::string encode(const std::optional<T>& value) {
  return value ? encode(*value) : std::string("none");
}

void decode(std::string_view text, float& value);
void decode(std::string_view text, std::int32_t& value);
void decode(std::string_view text, std::int16_t& value);
void decode(std::string_view text, ExtendedBits& value);
void decode(std::string_view text, Split& value);
void decode(std::string_view text, common::WideInteger& value);
void decode(std::string_view text, std::string& value);
template <typename T>
void decode(std::string_view text, std::optional<T>& value) {
  if (text == "none") {
    value.reset();
  } else {
    decode(text, value.emplace());
  }
}

template <typename... Arguments>
std::string question(std::string_view name, const Arguments&... arguments) {
  std::string text(name);
  ((text += ' ', text += encode(arguments)), ...);
  return text;
}

// The answer to the question on this program's tape; fails the test when it holds none.
std::string replay(const std::string& question);
// Puts the question and its answer on this program's tape, when tapes are being written.
void record(const std::string& question, const std::string& answer);

// The model's answer, kept on tape as it is given.
template <typename Compute, typename... Arguments>
auto taped(std::string_view name, Compute compute, const Arguments&... arguments) {
  auto answer = compute();
  record(question(name, arguments...), encode(answer));
  return answer;
}

// The answer the model gave when the tape was written.
template <typename T, typename... Arguments>
T replayed(std::string_view name, const Arguments&... arguments) {
  T answer{};
  decode(replay(question(name, arguments...)), answer);
  return answer;
}

}  // namespace tirmo::testing::exact::tape
