// SPDX-License-Identifier: MIT
#pragma once
// The entropy's terms: -p ln p for p = count / 2500 (the double nearest),
// formed in extended precision (ln p rounded, then the product rounded), for
// every count 0..2500. A committed table, generated once by
// reference/entropy_terms_generator.cpp, so that the entropy needs no
// long double.

#include <cstdint>

#include "numeric/extended.h"

namespace quillmere {

inline constexpr int kEntropyTermCount = 2501;

// count in 0..2500; the term of count 0 and of count 2500 is 0.
Extended EntropyTerm(std::int32_t count);

}  // namespace quillmere
