// SPDX-License-Identifier: MIT
// The build without zlib: no members are made or read.

#include "gzip/gzip_member.h"

namespace quillmere::gzip {

bool Available(std::string& why) {
  why = "this build has no compression (zlib's development files were missing when it was configured)";
  return false;
}

std::string Member(std::string_view /*text*/) { return {}; }

struct MemberReader::State {};

MemberReader::MemberReader() : state_(std::make_unique<State>()) {}
MemberReader::~MemberReader() = default;
void MemberReader::Restart() {}

MemberReader::Result MemberReader::Read(const char* /*in*/, std::size_t /*size*/, std::size_t& used,
                                        std::string& /*text*/, std::size_t /*limit*/) {
  used = 0;
  return Result::kDamaged;
}

}  // namespace quillmere::gzip
