// SPDX-License-Identifier: MIT
#pragma once
// Turns the frames as drawn (RGB32, QImage's layout, which FFmpeg calls
// AV_PIX_FMT_RGB32) into the encoder's pixel format.

#include <functional>
#include <string>
#include <vector>

#include "pictures/av_handles.h"

namespace quillmere::pictures {

class FrameConverter {
 public:
  // Receives each converted frame, in order; false stops the conversion.
  using Emit = std::function<bool(AVFrame& converted)>;

  virtual ~FrameConverter() = default;
  // Converts one frame, keeping its pts; a converter may hold frames back until Flush.
  virtual bool Convert(const AVFrame& rgb, const Emit& emit, std::string& complaint) = 0;
  virtual bool Flush(const Emit& emit, std::string& complaint) = 0;
};

// Colour conversion by libswscale, frame for frame (yuv420p, bgr0).
std::unique_ptr<FrameConverter> MakeScaleConverter(int width, int height, AVPixelFormat target);

// Palette frames for GIF (pal8) by libavfilter: one palette for the movie,
// chosen from the first frame and the `swatch` colours (RGB32 values the
// later frames may bring), which it holds exactly while there are at most 256.
std::unique_ptr<FrameConverter> MakePaletteConverter(int width, int height, AVRational timeBase,
                                                     std::vector<std::uint32_t> swatch);

}  // namespace quillmere::pictures
