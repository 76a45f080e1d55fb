// SPDX-License-Identifier: MIT
#pragma once
// Reads a movie back with libavformat and libavcodec, as a player would.

#include <functional>
#include <string>

#include <QImage>

namespace quillmere::cli::testing {

struct DecodedMovie {
  std::string error;  // empty when the file opened and decoded
  std::string container;
  std::string codec;
  std::string pixelFormat;  // the decoder's
  int width = 0;
  int height = 0;
  int frameRateNum = 0;  // the stream's average frame rate
  int frameRateDen = 1;
  int frames = 0;
};

// Decodes every frame; `each`, when given, gets each one as RGB32.
DecodedMovie DecodeMovie(const std::string& path, const std::function<void(const QImage&)>& each = {});

}  // namespace quillmere::cli::testing
