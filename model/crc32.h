// SPDX-License-Identifier: MIT
#pragma once
// CRC-32 (the zlib and PNG polynomial, reflected, 0xEDB88320): catches every
// single flipped bit and every burst of up to 32 bits in a checkpoint file.

#include <cstdint>
#include <string_view>

namespace quillmere {

std::uint32_t Crc32(std::string_view bytes);

}  // namespace quillmere
