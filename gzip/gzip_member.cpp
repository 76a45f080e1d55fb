// SPDX-License-Identifier: MIT
#include "gzip/gzip_member.h"

#include <zlib.h>

namespace quillmere::gzip {
namespace {

// zlib's windowBits for a gzip wrapper around the largest window.
constexpr int kGzipWindow = 15 + 16;

}  // namespace

// zlib is used directly here, so the answer is fixed and the reason is left untouched.
bool Available(std::string& /*why*/) { return true; }

// An empty result means failure, since even empty text compresses to a member with a header and
// trailer.
std::string Member(std::string_view text) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // Room for the worst case lets a single deflate call finish; the string is cut to the real
  // length afterwards.
  std::string member(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(member.data());
  stream.avail_out = static_cast<uInt>(member.size());
  const int status = deflate(&stream, Z_FINISH);
  member.resize(stream.total_out);
  deflateEnd(&stream);
  return status == Z_STREAM_END ? member : std::string();
}

struct MemberReader::State {
  z_stream stream{};
  // Whether inflateInit2 succeeded; the other methods leave the stream alone otherwise.
  bool open = false;
};

MemberReader::MemberReader() : state_(std::make_unique<State>()) {
  state_->open = inflateInit2(&state_->stream, kGzipWindow) == Z_OK;
}

MemberReader::~MemberReader() {
  if (state_->open) inflateEnd(&state_->stream);
}

// Needed between members, as a finished stream decodes nothing further.
void MemberReader::Restart() {
  if (state_->open) inflateReset(&state_->stream);
}

MemberReader::Result MemberReader::Read(const char* in, std::size_t size, std::size_t& used, std::string& text,
                                        std::size_t limit) {
  used = 0;
  if (!state_->open) return Result::kDamaged;
  z_stream& stream = state_->stream;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
  stream.avail_in = static_cast<uInt>(size);
  char out[16384];
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(out);
    stream.avail_out = sizeof out;
    const int status = inflate(&stream, Z_NO_FLUSH);
    text.append(out, sizeof out - stream.avail_out);
    // At a member's end the unused bytes belong to what follows: 40 used of 100 leaves 60 for the
    // next call.
    used = size - stream.avail_in;
    if (status == Z_STREAM_END) return Result::kMemberEnd;
    // Z_BUF_ERROR only means no progress was possible, as when the last output exactly filled the
    // buffer.
    if (status != Z_OK && status != Z_BUF_ERROR) return Result::kDamaged;
    // Checked after each chunk, so text that began below the limit can pass it by up to 16383
    // bytes.
    if (text.size() >= limit) return Result::kMore;
    // Room left for text: the member needs more bytes than were handed in.
    if (stream.avail_out != 0) return stream.avail_in == 0 ? Result::kMore : Result::kDamaged;
  }
}

}  // namespace quillmere::gzip
