// SPDX-License-Identifier: MIT
// Frames in the encoder's pixel format by libswscale.

#include "pictures/frame_converter.h"

namespace quillmere::pictures {
namespace {

class ScaleConverter final : public FrameConverter {
 public:
  ScaleConverter(int width, int height, AVPixelFormat target)
      : scale_(sws_getContext(width, height, AV_PIX_FMT_RGB32, width, height, target,
                              SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr)),
        out_(av_frame_alloc()) {
    // Only the format and size are set here; the pixel buffer is allocated by the first Convert,
    // which can report a failure.
    out_->format = target;
    out_->width = width;
    out_->height = height;
  }

  bool Convert(const AVFrame& rgb, const Emit& emit, std::string& complaint) override {
    // sws_getContext gives null for a conversion it cannot do. The constructor has no way to say
    // so, so the first frame does.
    if (!scale_) {
      complaint = "no conversion to the encoder's pixel format";
      return false;
    }
    // The encoder may still hold the last frame's buffers.
    const int made = out_->buf[0] == nullptr ? av_frame_get_buffer(out_.get(), 0) : av_frame_make_writable(out_.get());
    if (made < 0) {
      complaint = AvErrorText(made);
      return false;
    }
    // Source and target have the same size, so only the pixel format changes.
    sws_scale(scale_.get(), rgb.data, rgb.linesize, 0, rgb.height, out_->data, out_->linesize);
    // sws_scale writes pixels only; the timestamp has to be carried over by hand.
    out_->pts = rgb.pts;
    return emit(*out_);
  }

  // Each Convert emits its frame at once, so nothing is left to flush.
  bool Flush(const Emit& /*emit*/, std::string& /*complaint*/) override { return true; }

 private:
  ScaleHandle scale_;
  FrameHandle out_;
};

}  // namespace

std::unique_ptr<FrameConverter> MakeScaleConverter(int width, int height, AVPixelFormat target) {
  return std::make_unique<ScaleConverter>(width, height, target);
}

}  // namespace quillmere::pictures
