#include "model/world_text.h"

namespace quillmere {

void WriteWorldText(const Model& model, std::ostream& out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string line(kGridSize, '0');
  for (int Y = 1; Y <= kGridSize; ++Y) {
    for (int X = 1; X <= kGridSize; ++X) line[static_cast<std::size_t>(X - 1)] = kDigits[model.StrategyNo(X, Y) - 1];
    out << line << '\n';
  }
}

}  // namespace quillmere
