// SPDX-License-Identifier: MIT
#pragma once
// The score as the model defines it, walked cell by cell over any space's
// rings in scoring order: the self term for the traits a trial left unchanged
// (none with "nb"), then each agent of rings 1..maxDistance, its term added to
// a double running total in extended precision. Exact by construction, and
// slow: the kernel of spaces without a fast path, and a second reference
// for the fast one.

#include <bit>
#include <cstdint>
#include <vector>

#include "dynamics/score_terms.h"
#include "model/space.h"
#include "numeric/extended_sum.h"

namespace quillmere {

// Score of `agent` holding `code`, `unchanged` of its traits as its trial
// found them; codeOf(other) is another agent's strategy code. `ring` is
// working room.
template <class CodeOf>
double WalkedScore(const Space& space, std::int32_t agent, unsigned code, int unchanged, const ScoreTerms& terms,
                   CodeOf&& codeOf, std::vector<std::int32_t>& ring) {
  double total = terms.nb ? 0.0 : terms.self[unchanged];
  for (int d = 1; d <= terms.maxDistance; ++d) {
    ring.clear();
    space.AppendRing(agent, d, ring);
    for (const std::int32_t other : ring) {
      const int matches = terms.dimSize - std::popcount(code ^ static_cast<unsigned>(codeOf(other)));
      total = AddExtended(total, terms.cell[static_cast<std::size_t>(d)][static_cast<std::size_t>(matches)]);
    }
  }
  return total;
}

}  // namespace quillmere
