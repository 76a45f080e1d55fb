// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "differential.h"
#include "dynamics/network_kernel.h"
#include "dynamics/score_kernel.h"
#include "model/initial_population.h"
#include "reference/reference_spaces.h"
#include "scenarios/engine_scenarios.h"
#include "scenarios/network_scenarios.h"

namespace quillmere {
namespace {

using testing::CombinationAt;
using testing::EngineMatchesReference;
using testing::SettingsFor;

// Comparing bit patterns is stricter than comparing values: 0.0 and -0.0 are equal as doubles but
// differ here, and a NaN equals a NaN with the same bits.
std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Whole runs over the square's rings, for every Distance Par item and
// DimSize: small and odd sides, a radius of 1, radii at the largest a side
// allows and the window's torus.
struct Torus {
  int side;
  // In each torus listed below, 2 * radius + 1 is at most the side, so the square window does not
  // wrap onto itself: side 16 allows 7 (15 cells across), side 5 allows 2 (exactly 5).
  int radius;
  int stride = 4;  // every stride-th combination of the other choices (12 still meets every item and DimSize)
};

class SquareAgainstReference : public ::testing::TestWithParam<Torus> {};

TEST_P(SquareAgainstReference, ShortRunsAgree) {
  for (int index = 0; index < testing::kCombinationCount; index += GetParam().stride) {
    Settings s = SettingsFor(CombinationAt(index), 2);
    // These three assignments come after SettingsFor so that they replace whatever space it chose,
    // leaving the rest of the combination alone.
    s.side = GetParam().side;
    s.radius = GetParam().radius;
    s.neighbourhood = Neighbourhood::Square;
    // The seed follows the combination's index, so a combination runs from the same seed on every
    // torus whatever the stride. EXPECT rather than ASSERT lets the remaining combinations run
    // after a disagreement.
    EXPECT_TRUE(EngineMatchesReference(s, 4001 + static_cast<std::uint64_t>(index)));
  }
}

// GoogleTest needs unique names of letters, digits and underscores. The stride is not part of the
// name, so two entries with equal side and radius would clash.
std::string TorusName(const ::testing::TestParamInfo<Torus>& torus) {
  return "side" + std::to_string(torus.param.side) + "radius" + std::to_string(torus.param.radius);
}

INSTANTIATE_TEST_SUITE_P(Tori, SquareAgainstReference,
                         ::testing::Values(Torus{5, 1}, Torus{5, 2}, Torus{6, 2}, Torus{7, 3}, Torus{11, 1},
                                           Torus{11, 5}, Torus{16, 7}, Torus{23, 11, 12}, Torus{50, 6, 12},
                                           Torus{50, 24, 24}),
                         TorusName);

// Values beyond the window's items over the square's rings: DimSizes that
// are not powers of two ("nb" then adds eight rounded terms; " 0" walks
// the rings) and exponents whose weights pass 2^53.
struct ValueCase {
  std::string name;
  int dimSize;
  DistancePar distance;
  // With the defaults the window is 2 * 5 + 1 = 11 cells across, the whole torus exactly once.
  int side = 11;
  int radius = 5;
};

class SquareAgainstReferenceForValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SquareAgainstReferenceForValues, ShortRunsAgree) {
  const ValueCase& c = GetParam();
  for (const std::uint64_t seed : {61, 62, 63}) {
    Settings s;
    s.maxRounds = 3;
    s.dimSize = c.dimSize;
    s.distancePar = c.distance;
    s.side = c.side;
    s.radius = c.radius;
    s.neighbourhood = Neighbourhood::Square;
    EXPECT_TRUE(EngineMatchesReference(s, seed));
  }
}

std::string ValueCaseName(const ::testing::TestParamInfo<ValueCase>& c) { return c.param.name; }

// DimSize 8 is the one power of two here: its eighths are exact, so at exponent 1 the rounding
// comes from dividing by distances such as 3.
INSTANTIATE_TEST_SUITE_P(Values, SquareAgainstReferenceForValues,
                         ::testing::Values(ValueCase{"DimSize3nb", 3, DistancePar::Nb()},
                                           ValueCase{"DimSize3e0", 3, DistancePar::Exponent(0)},
                                           ValueCase{"DimSize6e0Window", 6, DistancePar::Exponent(0), 50, 24},
                                           ValueCase{"DimSize8e1", 8, DistancePar::Exponent(1)},
                                           ValueCase{"DimSize10e8", 10, DistancePar::Exponent(8)},
                                           ValueCase{"DimSize5e7FarRings", 5, DistancePar::Exponent(7), 61, 30}),
                         ValueCaseName);

// Whole runs on networks, engine and transcription each finding the rings
// its own way: the lattice, rewired and random graphs, graphs of many
// components and isolated agents, and none at all.
struct NetworkCase {
  std::string name;
  int side;
  std::vector<Edge> edges;
  int radius;  // 0: the largest distance
  int stride = 12;
};

class NetworkAgainstReference : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(NetworkAgainstReference, ShortRunsAgree) {
  const NetworkCase& c = GetParam();
  // The edge list must be written for side * side agents: side 12 goes with edges over 144. The
  // network is built once and shared by every run of the case.
  const auto network = scenarios::NetworkOf(c.side * c.side, c.edges);
  for (int index = 0; index < testing::kCombinationCount; index += c.stride) {
    const Settings s = scenarios::OnNetwork(SettingsFor(CombinationAt(index), 2), network, c.side, c.radius);
    EXPECT_TRUE(EngineMatchesReference(s, 8101 + static_cast<std::uint64_t>(index)));
  }
}

// Values beyond the items on a random network of mean degree 4.
TEST(NetworkAgainstReferenceForValues, ShortRunsAgree) {
  const auto network = scenarios::NetworkOf(100, scenarios::RandomEdges(100, 200, 5));
  const struct {
    int dimSize;
    DistancePar distance;
    // As in NetworkCase, 0 asks for the largest distance.
    int radius;
  } cases[] = {{3, DistancePar::Nb(), 1},        {3, DistancePar::Exponent(0), 3},  {5, DistancePar::Exponent(2), 0},
               {8, DistancePar::Exponent(1), 2}, {10, DistancePar::Exponent(8), 4}, {6, DistancePar::Nb(), 2}};
  for (const auto& c : cases) {
    Settings s;
    s.maxRounds = 3;
    s.dimSize = c.dimSize;
    s.distancePar = c.distance;
    EXPECT_TRUE(EngineMatchesReference(scenarios::OnNetwork(s, network, 10, c.radius), 71));
  }
}

std::string NetworkCaseName(const ::testing::TestParamInfo<NetworkCase>& c) { return c.param.name; }

// Random graphs have mean degree 2 * edges / agents: 288 edges on 144 agents give 4.
// SparseComponents has 50 edges on 100 agents, so at least 100 - 50 = 50 components remain.
INSTANTIATE_TEST_SUITE_P(
    Networks, NetworkAgainstReference,
    ::testing::Values(NetworkCase{"LatticeRadius1", 8, scenarios::LatticeEdges(8), 1},
                      NetworkCase{"LatticeRadius3", 9, scenarios::LatticeEdges(9), 3},
                      NetworkCase{"LatticeLargest", 6, scenarios::LatticeEdges(6), 0},
                      NetworkCase{"RewiredRadius2", 10, scenarios::RewiredLatticeEdges(10, 0.1, 3), 2},
                      NetworkCase{"RandomDegree4Radius1", 12, scenarios::RandomEdges(144, 288, 4), 1},
                      NetworkCase{"RandomDegree4Largest", 8, scenarios::RandomEdges(64, 128, 6), 0, 24},
                      NetworkCase{"SparseComponents", 10, scenarios::RandomEdges(100, 50, 7), 0},
                      NetworkCase{"NoEdges", 5, {}, 1, 24}),
    NetworkCaseName);

// The square's kernel against the transcription score by score: every
// candidate strategy of sampled agents, before and after accepted changes.
TEST(SquareKernelAgainstReference, ScoresAreBitIdentical) {
  const struct {
    int side;
    int radius;
    int samples;
  } tori[] = {{5, 1, 10}, {5, 2, 10}, {8, 3, 12}, {12, 5, 12}, {50, 24, 10}, {64, 31, 4}};
  // One generator supplies the clocks' seeds, the sampled agents and the accepted changes, so
  // altering a loop or a sample count shifts every later case.
  std::mt19937_64 random(19);
  for (const auto& torus : tori) {
    for (int item = 0; item < 6; ++item) {
      for (const int dimSize : {1, 2, 3, 4, 6}) {
        auto model = std::make_unique<Model>();
        Settings s;
        s.side = torus.side;
        s.initialDist = InitialDist::Threshold(0.8);
        FixedClock clock(random());
        DefaultValues(*model, s, clock);
        // The settings leave dimSize at its default, so the strategy space is set up again for
        // this loop's value, before the kernel loads the model.
        SetUpStrategySpaceOf(*model, dimSize);
        auto kernel = std::make_unique<ScoreKernel>();
        kernel->Load(*model, torus.radius, Neighbourhood::Square);
        kernel->Use(scenarios::kWindowDistances[static_cast<std::size_t>(item)]);
        for (int sample = 0; sample < torus.samples; ++sample) {
          const auto agent = static_cast<std::int32_t>(random() % static_cast<std::uint64_t>(torus.side * torus.side));
          const GridCell cell = CellOfAgent(agent, torus.side);
          const Site site = kernel->Locate(agent);
          const unsigned own = kernel->Code(site);
          // A copy, taken before the traits are overwritten: candidates are scored against the
          // agent's current strategy, and the copy also restores it.
          const TStrategy reference = model->World[agent].Strategy;
          for (unsigned code = 0; code < (1u << dimSize); ++code) {
            // Trait 1 is the code's highest bit: with DimSize 4, code 10 (binary 1010) gives
            // traits 1, 0, 1, 0.
            for (int i = 1; i <= dimSize; ++i) model->World[agent].Strategy[i] = (code >> (dimSize - i)) & 1u;
            const double expected =
                reference::SquareSimilarity(*model, cell.X, cell.Y, reference,
                                            scenarios::kWindowDistances[static_cast<std::size_t>(item)], torus.radius);
            // The transcription reads the candidate from the world, while the kernel takes it as a
            // code. Restoring here, ahead of an assertion that can leave the test, keeps the world
            // in step with the kernel.
            model->World[agent].Strategy = reference;
            // The third argument counts the traits the candidate keeps: own 1100 and code 1010
            // differ in two bits, so 4 - 2 = 2.
            ASSERT_EQ(Bits(kernel->Score(site, code, dimSize - std::popcount(code ^ own))), Bits(expected))
                << "side " << torus.side << " radius " << torus.radius << " item " << item << " DimSize " << dimSize
                << " agent " << agent << " code " << code;
          }
          // The mask keeps the low dimSize bits, 7 for DimSize 3. The draw may equal the current
          // code, which makes the change a no-op.
          const unsigned changed = static_cast<unsigned>(random()) & ((1u << dimSize) - 1);
          for (int i = 1; i <= dimSize; ++i) model->World[agent].Strategy[i] = (changed >> (dimSize - i)) & 1u;
          // World and kernel hold the strategies separately, so both must take the change, or
          // later samples within reach of this agent would disagree. The next sample reads its own
          // code afresh, so drawing the same agent twice works.
          kernel->Change(site, changed);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quillmere
