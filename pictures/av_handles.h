// SPDX-License-Identifier: MIT
#pragma once
// FFmpeg's objects held by unique pointers that free them the library's way.

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace quillmere::pictures {

// Each deleter is an empty type passed as a template argument, so a handle is normally no larger
// than a raw pointer; unique_ptr calls it only for a non-null pointer.
struct CodecFree {
  // The library wants the address of a pointer, which it sets to null; the by-value parameter
  // supplies one, so only this local copy is cleared.
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameFree {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct GraphFree {
  void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
struct ScaleFree {
  // Unlike the other four, this call takes the pointer itself.
  void operator()(SwsContext* scale) const { sws_freeContext(scale); }
};

using CodecHandle = std::unique_ptr<AVCodecContext, CodecFree>;
using FrameHandle = std::unique_ptr<AVFrame, FrameFree>;
using PacketHandle = std::unique_ptr<AVPacket, PacketFree>;
using GraphHandle = std::unique_ptr<AVFilterGraph, GraphFree>;
using ScaleHandle = std::unique_ptr<SwsContext, ScaleFree>;

// The library's text for an error code.
inline std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  // An unknown code still gets a generic message in the buffer, so the result can be ignored.
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace quillmere::pictures
