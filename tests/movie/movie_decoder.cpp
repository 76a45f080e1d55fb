// SPDX-License-Identifier: MIT
#include "movie_decoder.h"

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace quillmere::cli::testing {
namespace {

// Decodes the video stream of a file and reports its properties, its frame count and any error.
// DecodeMovie opens the container and the decoder, then feeds packets in, and Drain takes the
// finished frames out after each one, passing them through ToRgb when a callback was given.
// Decoding owns the library objects they share, so each early return releases them.
struct Decoding {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* scale = nullptr;
  // The free functions accept null pointers, so this also works when opening stopped halfway.
  ~Decoding() {
    sws_freeContext(scale);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

QImage ToRgb(Decoding& d) {
  const AVFrame& f = *d.frame;
  // The context is reused while size and format stay the same. Source and target sizes are equal,
  // so only the pixel format is converted, with no resampling.
  d.scale = sws_getCachedContext(d.scale, f.width, f.height, static_cast<AVPixelFormat>(f.format), f.width, f.height,
                                 AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr, nullptr);
  QImage image(f.width, f.height, QImage::Format_RGB32);
  std::uint8_t* const planes[4] = {image.bits(), nullptr, nullptr, nullptr};
  // RGB32 is packed into a single plane, so the other entries stay empty. The stride is the
  // image's own bytes per line, which may include padding.
  const int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
  sws_scale(d.scale, f.data, f.linesize, 0, f.height, planes, strides);
  return image;
}

// Takes every frame the decoder has ready.
bool Drain(Decoding& d, DecodedMovie& movie, const std::function<void(const QImage&)>& each) {
  for (;;) {
    const int got = avcodec_receive_frame(d.codec, d.frame);
    // EAGAIN means the decoder needs another packet and EOF that it has been flushed; both end
    // this round of draining without an error.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return false;
    if (movie.frames == 0) movie.pixelFormat = av_get_pix_fmt_name(static_cast<AVPixelFormat>(d.frame->format));
    ++movie.frames;
    if (each) each(ToRgb(d));
  }
}

}  // namespace

DecodedMovie DecodeMovie(const std::string& path, const std::function<void(const QImage&)>& each) {
  DecodedMovie movie;
  Decoding d;
  if (avformat_open_input(&d.format, path.c_str(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(d.format, nullptr) < 0) {
    movie.error = "cannot open " + path;
    return movie;
  }
  const AVCodec* decoder = nullptr;
  // This picks the decoder along with the stream, so decoder is set once the index is known not to
  // be negative.
  const int index = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (index < 0) {
    movie.error = "no video stream in " + path;
    return movie;
  }
  const AVStream& stream = *d.format->streams[index];
  movie.container = d.format->iformat->name;
  movie.codec = decoder->name;
  movie.width = stream.codecpar->width;
  movie.height = stream.codecpar->height;
  movie.frameRateNum = stream.avg_frame_rate.num;
  movie.frameRateDen = stream.avg_frame_rate.den;
  d.codec = avcodec_alloc_context3(decoder);
  if (avcodec_parameters_to_context(d.codec, stream.codecpar) < 0 || avcodec_open2(d.codec, decoder, nullptr) < 0) {
    movie.error = "cannot decode " + path;
    return movie;
  }
  while (av_read_frame(d.format, d.packet) >= 0) {
    const bool ours = d.packet->stream_index == index;
    // Packets of other streams, such as sound, count as sent without reaching the decoder.
    const bool sent = !ours || avcodec_send_packet(d.codec, d.packet) >= 0;
    // The packet is released before the result is checked, so its data is freed on failure too and
    // the next read gets an empty packet.
    av_packet_unref(d.packet);
    if (!sent || !Drain(d, movie, each)) {
      movie.error = "a frame of " + path + " does not decode";
      return movie;
    }
  }
  // A null packet starts the flush: decoders may hold frames back for reordering, and without this
  // the last ones would be missing from the count.
  avcodec_send_packet(d.codec, nullptr);
  if (!Drain(d, movie, each)) movie.error = "the last frames of " + path + " do not decode";
  return movie;
}

}  // namespace quillmere::cli::testing
