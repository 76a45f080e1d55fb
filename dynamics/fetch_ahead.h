// SPDX-License-Identifier: MIT
#pragma once
// Asks for the cache line at `address` ahead of its use. A prefetch alone
// has no effect the compiler must keep: GCC takes a function that only
// prefetches for one without effects and drops every call to it (so a
// trial's data were never asked for). The empty volatile statement counts
// as an effect and costs no instruction.

namespace quillmere {

template <int kForWriting = 0>
inline void FetchAhead(const void* address) {
  __builtin_prefetch(address, kForWriting);
  asm volatile("" : : "r"(address));
}

}  // namespace quillmere
