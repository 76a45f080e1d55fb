// SPDX-License-Identifier: MIT
#pragma once
// The reference's extended-precision number: a 64-bit significand, every
// operation rounded to nearest with ties to even. Where long double is that
// format (x86-64) it is long double itself, so the engine's integer
// arithmetic is held to the machine's. Elsewhere (arm64: a 113-bit or a
// 53-bit long double) the same roundings are made in integers, so the plain
// transcription still runs and the engine's structure is still held to it.

#include <cfloat>

#if LDBL_MANT_DIG == 64
namespace quillmere::reference {
using ExtendedValue = long double;
}  // namespace quillmere::reference
#else
#include "reference/integer_extended.h"
namespace quillmere::reference {
using ExtendedValue = IntegerExtended;
}  // namespace quillmere::reference
#endif
