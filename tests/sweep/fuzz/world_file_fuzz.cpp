// Any bytes as a population text, for each DimSize. Accepted texts must read
// back exactly: writing the population gives the input's digits again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "model/initial_population.h"
#include "model/world_text.h"

namespace {

// The input as the writer would have written it: LF line ends, final newline.
std::string Canonical(std::string text) {
  std::string lf;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  if (!lf.empty() && lf.back() != '\n') lf += '\n';
  return lf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto model = std::make_unique<quillmere::Model>();
  for (int dimSizeItem = 0; dimSizeItem < 3; ++dimSizeItem) {
    std::istringstream in(text);
    quillmere::SetUpStrategySpace(*model, dimSizeItem);
    const auto error = quillmere::ReadWorldText(in, model->DimSize, model->World);
    if (error) {
      if (error->line < 1 || error->line > 51 || error->column < 1 || error->column > 51 || error->message.empty()) {
        __builtin_trap();
      }
      continue;
    }
    std::ostringstream written;
    quillmere::WriteWorldText(*model, written);
    if (written.str() != Canonical(text)) __builtin_trap();
  }
  return 0;
}
