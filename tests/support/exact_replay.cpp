// The exact model where GNU MPFR is not built (Windows): every answer read back from the tapes the
// native build wrote (exact_tape.h), for the same questions in the same order.
#include "support/exact_model.h"
#include "support/exact_tape.h"

namespace tirmo::testing::exact {

using tape::replayed;

// The text goes into the question byte by byte, so "1.0" and "1.00" are different questions even
// though they are worth the same.
ExtendedBits nearestExtended(std::string_view decimal) {
  return replayed<ExtendedBits>("nearestExtended", decimal);
}

// Both arguments are written as signed decimals: 5 and -2 ask "scaledByPowerOfTen 5 -2".
ExtendedBits scaledByPowerOfTen(std::int64_t digits, int power) {
  return replayed<ExtendedBits>("scaledByPowerOfTen", digits, power);
}

ExtendedBits fromInteger(std::int64_t value) {
  return replayed<ExtendedBits>("fromInteger", value);
}

// Unsigned arguments are written in hexadecimal, so 255 asks "fromUnsigned ff".
ExtendedBits fromUnsigned(std::uint64_t value) {
  return replayed<ExtendedBits>("fromUnsigned", value);
}

// The float is asked by its bits, 1.0 as 3f800000, so 0.0 and -0.0 are separate questions.
ExtendedBits fromFloat(float value) {
  return replayed<ExtendedBits>("fromFloat", value);
}

// The operands keep their order: the sum of b and a is another question than the sum of a and b.
// An answer of "none" comes back as an empty optional.
std::optional<ExtendedBits> sum(const ExtendedBits& a, const ExtendedBits& b) {
  return replayed<std::optional<ExtendedBits>>("sum", a, b);
}

std::optional<ExtendedBits> difference(const ExtendedBits& a, const ExtendedBits& b) {
  return replayed<std::optional<ExtendedBits>>("difference", a, b);
}

std::optional<ExtendedBits> product(const ExtendedBits& a, const ExtendedBits& b) {
  return replayed<std::optional<ExtendedBits>>("product", a, b);
}

std::optional<ExtendedBits> quotient(const ExtendedBits& a, const ExtendedBits& b) {
  return replayed<std::optional<ExtendedBits>>("quotient", a, b);
}

std::optional<float> toFloat(const ExtendedBits& value) {
  return replayed<std::optional<float>>("toFloat", value);
}

std::optional<std::int32_t> toInt32(const ExtendedBits& value) {
  return replayed<std::optional<std::int32_t>>("toInt32", value);
}

std::optional<std::int16_t> toInt16(const ExtendedBits& value) {
  return replayed<std::optional<std::int16_t>>("toInt16", value);
}

// The question spells out the encoded rates and the entry's fields, so a test that changes one of
// them needs an answer of its own on the tape.
std::optional<float> localCharge(const tariff::TariffTable& tariffs,
                                 const charge::CallEntry& entry) {
  return replayed<std::optional<float>>("localCharge", tariffs, entry);
}

std::optional<float> longDistanceCharge(const tariff::TariffTable& tariffs,
                                        const charge::CallEntry& entry, int band) {
  return replayed<std::optional<float>>("longDistanceCharge", tariffs, entry, band);
}

std::optional<Split> split(float chargePennies) {
  return replayed<std::optional<Split>>("split", chargePennies);
}

ExtendedBits parseNumber(std::string_view text) {
  return replayed<ExtendedBits>("parseNumber", text);
}

// No encoder takes the scoped enum, so the rounding is asked as its number: Nearest 0, Down 1, Up
// 2. Reordering the enumerators would change the questions and leave existing tapes unmatched.
std::string decimalText(std::int64_t value, int power, int significant, Rounding rounding) {
  return replayed<std::string>("decimalText", value, power, significant,
                               static_cast<int>(rounding));
}

common::WideInteger wideProduct(std::uint64_t a, std::uint64_t b) {
  return replayed<common::WideInteger>("wideProduct", a, b);
}

}  // namespace tirmo::testing::exact
