// SPDX-License-Identifier: MIT
#include "experiments/settings/entropy_seed.h"

#include <cerrno>
#include <cstring>
#include <random>

#include <sys/random.h>

namespace quillmere::experiments {

std::uint64_t EntropySeed() {
  unsigned char bytes[sizeof(std::uint64_t)];
  std::size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop asks
  // for the rest until all eight are there.
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      break;  // a kernel without getrandom: the library's own source of entropy
    }
  }
  std::uint64_t seed = 0;
  if (got == sizeof bytes) {
    std::memcpy(&seed, bytes, sizeof seed);
    return seed;
  }
  std::random_device device;
  // Each draw gives 32 bits: one fills the upper half, the other the lower.
  return (std::uint64_t{device()} << 32) ^ device();
}

}  // namespace quillmere::experiments
