// SPDX-License-Identifier: MIT
#include "stats/entropy_terms.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <iterator>

#include "model/world.h"
#include "numeric/extended_log.h"
#include "stats/entropy_term_exceptions.h"

namespace quillmere {
namespace {

static_assert(kEntropyTermCount == kAgentCount + 1);

Extended OneUnitAbove(Extended x) {
  if (x.significand == ~std::uint64_t{0}) return {kSignificandTopBit, x.exponent + 1};
  return {x.significand + 1, x.exponent};
}

static_assert(std::is_sorted(std::begin(kCountsOfTheLogarithmAbove), std::end(kCountsOfTheLogarithmAbove)));

bool LogarithmIsAbove(std::int32_t count) {
  return std::binary_search(std::begin(kCountsOfTheLogarithmAbove), std::end(kCountsOfTheLogarithmAbove), count);
}

Extended FormTerm(std::int32_t count) {
  if (count == 0 || count == kAgentCount) return {};  // p = 0, or ln p = 0
  const double p = static_cast<double>(count) / kAgentCount;
  const Extended lnp = NegatedLogarithm(p);
  return ExtendedProduct(ToExtended(p), LogarithmIsAbove(count) ? OneUnitAbove(lnp) : lnp);
}

// A term is formed when a census first meets its count (a run meets a few
// hundred of the 2,501, and forming all would add milliseconds to every
// process), then read; a significand of 0 is a term not formed yet, or the
// zero term. Threads that meet a count together form the same bits.
struct FormedTerm {
  std::atomic<std::uint64_t> significand{0};
  std::atomic<int> exponent{0};
};
constinit std::array<FormedTerm, kEntropyTermCount> formedTerms{};

// Apart, so that reading a formed term stays a few instructions.
[[gnu::noinline]] Extended FormAndKeep(std::int32_t count, FormedTerm& slot) {
  const Extended term = FormTerm(count);
  if (term.significand == 0) return term;
  slot.exponent.store(term.exponent, std::memory_order_relaxed);
  slot.significand.store(term.significand, std::memory_order_release);
  return term;
}

}  // namespace

Extended EntropyTerm(std::int32_t count) {
  FormedTerm& slot = formedTerms[static_cast<std::size_t>(count)];
  const std::uint64_t significand = slot.significand.load(std::memory_order_acquire);
  if (significand == 0) return FormAndKeep(count, slot);
  return {significand, slot.exponent.load(std::memory_order_relaxed)};
}

}  // namespace quillmere
