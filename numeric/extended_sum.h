// SPDX-License-Identifier: MIT
#pragma once
// The one addition the score and the entropy make: a term formed in extended
// precision added to a double running total in extended precision, the sum
// then rounded to double. The two roundings (64, then 53 bits, both to
// nearest even) are reproduced exactly.

#include "numeric/extended.h"

namespace quillmere {

// a + b rounded to extended precision; both not negative.
Extended ExtendedSum(Extended a, Extended b);

// total + term rounded to extended precision, then to double; both not negative.
inline double AddExtended(double total, Extended term) { return ToDouble(ExtendedSum(ToExtended(total), term)); }

}  // namespace quillmere
