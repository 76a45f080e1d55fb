// SPDX-License-Identifier: MIT
#pragma once
// The entropy's terms: -p ln p for p = count / 2500 (the double nearest),
// formed in extended precision (ln p rounded, then the product rounded), for
// every count 0..2500, as one machine's x87 logarithm formed them for the
// published numbers: from the correctly rounded logarithm of numeric/,
// computed in integers, but at the counts of stats/entropy_term_exceptions.h,
// where that logarithm rounded one unit higher. So the entropy needs no long
// double, and every machine logs the same.

#include <cstdint>

#include "numeric/extended.h"

namespace quillmere {

inline constexpr int kEntropyTermCount = 2501;

// count in 0..2500; the term of count 0 and of count 2500 is 0.
Extended EntropyTerm(std::int32_t count);

}  // namespace quillmere
