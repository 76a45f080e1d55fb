#pragma once
// The score and the entropy form every term in extended precision (64-bit
// significand, round to nearest) before rounding running totals to double.
// Until the engine carries an exact emulation of that arithmetic, it needs a
// long double of that width.

#include <cfloat>

static_assert(LDBL_MANT_DIG == 64,
              "Quillmere needs long double with a 64-bit significand (x86-64) for its exact score "
              "and entropy arithmetic");

namespace quillmere {
using Extended = long double;
}  // namespace quillmere
