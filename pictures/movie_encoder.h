// SPDX-License-Identifier: MIT
#pragma once
// Writes a movie file frame by frame with FFmpeg's libraries: libavcodec's
// encoders, libavformat's containers, libswscale or libavfilter for the
// pixels. Nothing is kept between frames but the encoder's own look-ahead.
// A file that cannot be completed is removed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pictures/av_handles.h"
#include "pictures/frame_converter.h"
#include "pictures/picture_interface.h"

namespace quillmere::pictures {

class MovieEncoder {
 public:
  MovieEncoder() = default;
  ~MovieEncoder();
  MovieEncoder(const MovieEncoder&) = delete;
  MovieEncoder& operator=(const MovieEncoder&) = delete;

  // Whether this installation's libraries hold the format's encoder and
  // container; if not, why.
  static bool CanEncode(MovieFormat format, std::string& why);

  // Creates request.path for frames of width x height pixels (both even).
  // `swatch`: RGB32 colours that frames after the first may bring (for a
  // palette). False with the reason in `complaint`.
  bool Open(const MovieRequest& request, int width, int height, std::vector<std::uint32_t> swatch,
            std::string& complaint);

  // Encodes the next frame: RGB32 pixels (QImage's layout), rows `stride` bytes apart.
  bool Add(const std::uint8_t* pixels, int stride, std::string& complaint);

  // Encodes what the encoder holds back and completes the file.
  bool Finish(std::string& complaint);

 private:
  bool OpenEncoder(const MovieRequest& request, int width, int height, std::string& complaint);
  bool Encode(AVFrame* frame, std::string& complaint);  // null: flush
  bool Fail(int code, std::string& complaint);
  void Abandon();

  std::string path_;
  std::string working_;                // see experiments::WorkingPath
  AVFormatContext* format_ = nullptr;  // owns the file while open
  CodecHandle codec_;
  AVStream* stream_ = nullptr;
  std::unique_ptr<FrameConverter> converter_;
  FrameHandle rgb_{av_frame_alloc()};
  PacketHandle packet_{av_packet_alloc()};
  std::int64_t frames_ = 0;
  bool created_ = false;  // the file exists and is ours to remove
};

}  // namespace quillmere::pictures
