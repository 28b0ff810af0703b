// The charge of one cycle's calls in pennies, and its split into markkaa and penniä. Every
// product and sum is an Extended, formed in the order written; the charge is rounded once, to a
// 32-bit float, when it is stored, and the split works from that stored float.
#pragma once

#include "charge/call_entry.h"
#include "tariff/tariff_table.h"

namespace tirmo::charge {

// Local calls: every unit at perUnitCharge and every call at perCallCharge. A charge too large
// for a 32-bit float fails with Overflow.
float computeLocalCharge(const tariff::TariffTable& tariffs, const CallEntry& entry);

// Long-distance calls in band 1..4: the local charge plus the band's first rate for units 1..10
// and its later rate for the units beyond the tenth. Fails like computeLocalCharge.
float computeLongDistanceCharge(const tariff::TariffTable& tariffs, const CallEntry& entry,
                                int band);

// Sets marks and pennies from chargePennies: 100 * marks + pennies is the charge rounded to the
// nearest whole penny, ties to even, with pennies in 0..99. Fails with Overflow when marks does
// not fit in 32 bits.
void splitCharge(ChargeResult& result);

}  // namespace tirmo::charge
