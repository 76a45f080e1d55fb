#pragma once
// For every agent and trait, the weighted count of the 1s around it:
// A_t(x) = sum over the agents y within the radius of q_d(x, y) [trait t of y is 1].
// A trial's decision reads D of these (DecisionBound); an accepted change
// adds or removes its flipped traits' stencil q_d around the agent: for each
// row of the diamond one contiguous run of the row, in a plane per trait, so
// an update's memory is 2R + 1 short runs whatever the side.

#include <cstdint>
#include <vector>

namespace quillmere {

class TraitFields {
 public:
  // Memory the sums of this world take.
  static std::uint64_t BytesFor(int side, int dimSize) {
    return static_cast<std::uint64_t>(side) * static_cast<std::uint64_t>(side) * static_cast<std::uint64_t>(dimSize) *
           sizeof(std::int64_t);
  }

  // codeAt(position): the strategy code of agent `position` ((Y - 1) side + X - 1);
  // q: the weights of rings 0..radius (q[0] = 0).
  template <class CodeAt>
  void Build(int side, int radius, int dimSize, const std::vector<std::int64_t>& q, CodeAt codeAt) {
    Shape(side, radius, dimSize, q);
    for (int position = 0; position < side * side; ++position) {
      const unsigned code = codeAt(position);
      for (int bit = 0; bit < dimSize; ++bit) {
        if (((code >> bit) & 1u) != 0) Add(bit, position, true);
      }
    }
  }

  // The agent at `position` now holds a 1 (`one`) or a 0 in trait bit `bit`.
  void Add(int bit, int position, bool one);

  std::int64_t At(int bit, int position) const {
    return planes_[static_cast<std::size_t>(bit) * cells_ + static_cast<std::size_t>(position)];
  }

  bool Built() const { return !planes_.empty(); }
  void Clear() { planes_.clear(); }
  std::size_t Bytes() const { return (planes_.capacity() + stencil_.capacity()) * sizeof(std::int64_t); }

 private:
  void Shape(int side, int radius, int dimSize, const std::vector<std::int64_t>& q);

  int side_ = 0;
  int radius_ = 0;
  std::size_t cells_ = 0;
  // Row |dy| of the diamond: q_(|dx| + |dy|) for dx = -(R - |dy|) .. R - |dy|, rows packed.
  std::vector<std::int64_t> stencil_;
  std::vector<std::size_t> stencilRow_;
  std::vector<std::int64_t> planes_;  // [bit][position]
};

}  // namespace quillmere
