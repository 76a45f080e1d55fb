// SPDX-License-Identifier: MIT
#include "pictures/movie_encoder.h"

#include <cerrno>
#include <cstdio>
#include <utility>

extern "C" {
#include <libavutil/opt.h>
}

#include "experiments/files/file_output.h"

namespace quillmere::pictures {
namespace {

struct Option {
  const char* key;
  const char* value;
};

// How each kind of movie is made: container, encoder, pixels and settings.
struct Encoding {
  const char* muxer;
  const char* encoder;
  AVPixelFormat pixels;
  std::vector<Option> encoderOptions;
  std::vector<Option> muxerOptions;
};

Encoding EncodingOf(MovieFormat format) {
  switch (format) {
    case MovieFormat::kMp4:
      // Flat colours and hard edges: the animation tuning keeps them; the
      // index in front lets a browser play the file while it loads.
      return {
          "mp4", "libx264", AV_PIX_FMT_YUV420P, {{"crf", "20"}, {"tune", "animation"}}, {{"movflags", "+faststart"}}};
    case MovieFormat::kWebm:
      // The fastest setting keeps flat cells sharp; the slower ones only made
      // the file about half as large, at four times the encoding time.
      return {"webm",
              "libvpx-vp9",
              AV_PIX_FMT_YUV420P,
              {{"crf", "30"}, {"b", "0"}, {"deadline", "realtime"}, {"cpu-used", "8"}, {"row-mt", "1"}},
              {}};
    case MovieFormat::kGif: return {"gif", "gif", AV_PIX_FMT_PAL8, {}, {{"loop", "0"}}};
    case MovieFormat::kMkv:
      // The frames' own 8-bit RGB, so each decodes to exactly what was drawn.
      return {"matroska", "ffv1", AV_PIX_FMT_0RGB32, {{"level", "3"}, {"slicecrc", "1"}}, {}};
  }
  return {};
}

AVDictionary* Dictionary(const std::vector<Option>& options) {
  AVDictionary* dictionary = nullptr;
  for (const Option& option : options) av_dict_set(&dictionary, option.key, option.value, 0);
  return dictionary;
}

}  // namespace

bool MovieEncoder::CanEncode(MovieFormat format, std::string& why) {
  const Encoding encoding = EncodingOf(format);
  const std::string kind = "." + std::string(ExtensionOf(format));
  if (av_guess_format(encoding.muxer, nullptr, nullptr) == nullptr) {
    why = "the installed FFmpeg libraries have no " + std::string(encoding.muxer) + " container (needed for " + kind +
          ")";
    return false;
  }
  if (avcodec_find_encoder_by_name(encoding.encoder) == nullptr) {
    why = "the installed FFmpeg libraries have no " + std::string(encoding.encoder) + " encoder (needed for " + kind +
          ")";
    return false;
  }
  if (format == MovieFormat::kGif &&
      (avfilter_get_by_name("palettegen") == nullptr || avfilter_get_by_name("paletteuse") == nullptr)) {
    why = "the installed FFmpeg libraries have no palettegen and paletteuse filters (needed for .gif)";
    return false;
  }
  return true;
}

MovieEncoder::~MovieEncoder() { Abandon(); }

bool MovieEncoder::Open(const MovieRequest& request, int width, int height, std::vector<std::uint32_t> swatch,
                        std::string& complaint) {
  // Failures come back as codes and reach the user as one line; the
  // libraries' own chatter would drown it. Set once: a sweep opens encoders on several threads.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
  path_ = request.path;
  working_ = experiments::WorkingPath(path_);
  const Encoding encoding = EncodingOf(request.format);
  // The muxer reopens the file by this name to move the index to the front.
  if (const int made = avformat_alloc_output_context2(&format_, nullptr, encoding.muxer, working_.c_str()); made < 0) {
    return Fail(made, complaint);
  }
  if (!OpenEncoder(request, width, height, complaint)) return false;
  const AVRational timeBase = codec_->time_base;
  converter_ = request.format == MovieFormat::kGif ? MakePaletteConverter(width, height, timeBase, std::move(swatch))
                                                   : MakeScaleConverter(width, height, encoding.pixels);
  stream_ = avformat_new_stream(format_, nullptr);
  if (stream_ == nullptr) return Fail(AVERROR(ENOMEM), complaint);
  stream_->time_base = timeBase;
  stream_->avg_frame_rate = codec_->framerate;
  if (const int copied = avcodec_parameters_from_context(stream_->codecpar, codec_.get()); copied < 0) {
    return Fail(copied, complaint);
  }
  // Written under a working name that it takes once complete, so that an
  // interruption never leaves part of a movie under the name asked for.
  if (const int opened = avio_open(&format_->pb, working_.c_str(), AVIO_FLAG_WRITE); opened < 0) {
    return Fail(opened, complaint);
  }
  // Only a file of our own is removed on failure, never a device such as /dev/null.
  created_ = working_ != path_;
  AVDictionary* muxerOptions = Dictionary(encoding.muxerOptions);
  const int written = avformat_write_header(format_, &muxerOptions);
  av_dict_free(&muxerOptions);
  if (written < 0) return Fail(written, complaint);

  rgb_->format = AV_PIX_FMT_RGB32;
  rgb_->width = width;
  rgb_->height = height;
  return true;
}

bool MovieEncoder::OpenEncoder(const MovieRequest& request, int width, int height, std::string& complaint) {
  const Encoding encoding = EncodingOf(request.format);
  const AVCodec* encoder = avcodec_find_encoder_by_name(encoding.encoder);
  if (encoder == nullptr) return Fail(AVERROR_ENCODER_NOT_FOUND, complaint);
  codec_.reset(avcodec_alloc_context3(encoder));
  codec_->width = width;
  codec_->height = height;
  codec_->pix_fmt = encoding.pixels;
  codec_->time_base = AVRational{1, request.fps};
  codec_->framerate = AVRational{request.fps, 1};
  codec_->sample_aspect_ratio = AVRational{1, 1};
  codec_->thread_count = request.threads;
  if (encoding.pixels == AV_PIX_FMT_YUV420P) {
    // libswscale's default conversion: BT.601 in limited range.
    codec_->color_range = AVCOL_RANGE_MPEG;
    codec_->colorspace = AVCOL_SPC_SMPTE170M;
    codec_->color_primaries = AVCOL_PRI_SMPTE170M;
    codec_->color_trc = AVCOL_TRC_SMPTE170M;
  }
  if ((format_->oformat->flags & AVFMT_GLOBALHEADER) != 0) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = Dictionary(encoding.encoderOptions);
  const int opened = avcodec_open2(codec_.get(), encoder, &options);
  av_dict_free(&options);
  return opened >= 0 || Fail(opened, complaint);
}

bool MovieEncoder::Add(const std::uint8_t* pixels, int stride, std::string& complaint) {
  if (format_ == nullptr) return false;
  rgb_->data[0] = const_cast<std::uint8_t*>(pixels);
  rgb_->linesize[0] = stride;
  rgb_->pts = frames_++;
  return converter_->Convert(
             *rgb_, [&](AVFrame& frame) { return Encode(&frame, complaint); }, complaint) ||
         Fail(0, complaint);
}

bool MovieEncoder::Finish(std::string& complaint) {
  if (format_ == nullptr) return false;
  if (!converter_->Flush([&](AVFrame& frame) { return Encode(&frame, complaint); }, complaint) ||
      !Encode(nullptr, complaint)) {
    return Fail(0, complaint);
  }
  if (const int written = av_write_trailer(format_); written < 0) return Fail(written, complaint);
  const int closed = avio_closep(&format_->pb);
  avformat_free_context(std::exchange(format_, nullptr));
  if (closed < 0) {
    if (created_) std::remove(working_.c_str());
    created_ = false;
    complaint = AvErrorText(closed);
    return false;
  }
  created_ = false;
  if (working_ == path_ || std::rename(working_.c_str(), path_.c_str()) == 0) return true;
  complaint = experiments::SystemReason(errno);  // the recorder names the file
  std::remove(working_.c_str());
  return false;
}

bool MovieEncoder::Encode(AVFrame* frame, std::string& complaint) {
  if (const int sent = avcodec_send_frame(codec_.get(), frame); sent < 0) {
    complaint = AvErrorText(sent);
    return false;
  }
  for (;;) {
    const int got = avcodec_receive_packet(codec_.get(), packet_.get());
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) {
      complaint = AvErrorText(got);
      return false;
    }
    if (packet_->duration == 0) packet_->duration = 1;
    av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    if (const int written = av_interleaved_write_frame(format_, packet_.get()); written < 0) {
      complaint = AvErrorText(written);
      return false;
    }
  }
}

// Records the reason (unless a step already has), then closes and removes the file.
bool MovieEncoder::Fail(int code, std::string& complaint) {
  if (code < 0) complaint = AvErrorText(code);
  Abandon();
  return false;
}

void MovieEncoder::Abandon() {
  if (format_ == nullptr) return;
  if (format_->pb != nullptr) avio_closep(&format_->pb);
  avformat_free_context(std::exchange(format_, nullptr));
  if (created_) std::remove(working_.c_str());
  created_ = false;
}

}  // namespace quillmere::pictures
