// SPDX-License-Identifier: MIT
// GIF frames by libavfilter: palettegen chooses the movie's one palette from
// its first frame and a swatch of the colours later frames may bring, then
// paletteuse maps every frame onto it. A palette per movie needs the frames
// before it is chosen; choosing it from the first frame keeps the encoding
// going frame by frame. The views' flat colours (cells, chart bands, axes)
// and the first frame's text are all there is, well under 256 colours.

#include <cstring>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include "pictures/frame_converter.h"

namespace quillmere::pictures {
namespace {

std::string BufferArgs(int width, int height, AVRational timeBase) {
  return "video_size=" + std::to_string(width) + "x" + std::to_string(height) +
         ":pix_fmt=" + std::to_string(AV_PIX_FMT_RGB32) + ":time_base=" + std::to_string(timeBase.num) + "/" +
         std::to_string(timeBase.den) + ":pixel_aspect=1/1";
}

// A filter of `graph`, or null with the reason.
AVFilterContext* AddFilter(AVFilterGraph* graph, const char* filter, const char* name, const std::string& args,
                           std::string& complaint) {
  AVFilterContext* context = nullptr;
  const int made = avfilter_graph_create_filter(&context, avfilter_get_by_name(filter), name,
                                                args.empty() ? nullptr : args.c_str(), nullptr, graph);
  if (made < 0) {
    complaint = std::string("cannot set up the ") + filter + " filter: " + AvErrorText(made);
    return nullptr;
  }
  return context;
}

bool Check(int code, const char* what, std::string& complaint) {
  if (code >= 0) return true;
  complaint = std::string(what) + ": " + AvErrorText(code);
  return false;
}

class PaletteConverter final : public FrameConverter {
 public:
  PaletteConverter(int width, int height, AVRational timeBase, std::vector<std::uint32_t> swatch)
      : width_(width), height_(height), timeBase_(timeBase), swatch_(std::move(swatch)) {}

  bool Convert(const AVFrame& rgb, const Emit& emit, std::string& complaint) override {
    if (!graph_ && !SetUp(rgb, complaint)) return false;
    // With KEEP_REF the source takes a reference of its own (a copy of unowned pixels) and leaves the frame be.
    AVFrame* frame = const_cast<AVFrame*>(&rgb);
    if (!Check(av_buffersrc_add_frame_flags(frames_, frame, AV_BUFFERSRC_FLAG_KEEP_REF), "paletteuse", complaint)) {
      return false;
    }
    return Drain(emit, complaint);
  }

  bool Flush(const Emit& emit, std::string& complaint) override {
    if (!graph_) return true;
    if (!Check(av_buffersrc_add_frame(frames_, nullptr), "paletteuse", complaint)) return false;
    return Drain(emit, complaint);
  }

 private:
  bool SetUp(const AVFrame& first, std::string& complaint) {
    FrameHandle palette = ChoosePalette(first, complaint);
    if (!palette) return false;
    graph_.reset(avfilter_graph_alloc());
    frames_ = AddFilter(graph_.get(), "buffer", "frames", BufferArgs(width_, height_, timeBase_), complaint);
    AVFilterContext* paletteIn =
        frames_ ? AddFilter(graph_.get(), "buffer", "palette", BufferArgs(16, 16, timeBase_), complaint) : nullptr;
    AVFilterContext* use = paletteIn ? AddFilter(graph_.get(), "paletteuse", "use", "dither=none", complaint) : nullptr;
    sink_ = use ? AddFilter(graph_.get(), "buffersink", "out", "", complaint) : nullptr;
    if (sink_ == nullptr) return false;
    if (!Check(avfilter_link(frames_, 0, use, 0), "paletteuse", complaint) ||
        !Check(avfilter_link(paletteIn, 0, use, 1), "paletteuse", complaint) ||
        !Check(avfilter_link(use, 0, sink_, 0), "paletteuse", complaint) ||
        !Check(avfilter_graph_config(graph_.get(), nullptr), "paletteuse", complaint)) {
      return false;
    }
    // The one palette, then the end of the palette stream: every frame uses it.
    palette->pts = first.pts;
    return Check(av_buffersrc_add_frame(paletteIn, palette.get()), "paletteuse", complaint) &&
           Check(av_buffersrc_add_frame(paletteIn, nullptr), "paletteuse", complaint);
  }

  // The first frame with one more row holding the swatch, through palettegen.
  FrameHandle ChoosePalette(const AVFrame& first, std::string& complaint) {
    FrameHandle sample(av_frame_alloc());
    sample->format = AV_PIX_FMT_RGB32;
    sample->width = width_;
    sample->height = height_ + 1;
    if (!Check(av_frame_get_buffer(sample.get(), 0), "palettegen", complaint)) return nullptr;
    for (int y = 0; y < height_; ++y) {
      std::memcpy(sample->data[0] + y * sample->linesize[0], first.data[0] + y * first.linesize[0],
                  static_cast<std::size_t>(width_) * 4);
    }
    auto* swatchRow = reinterpret_cast<std::uint32_t*>(sample->data[0] + height_ * sample->linesize[0]);
    for (int x = 0; x < width_; ++x) {
      swatchRow[x] = swatch_.empty() ? 0xff000000u : swatch_[static_cast<std::size_t>(x) % swatch_.size()];
    }
    sample->pts = 0;

    GraphHandle graph(avfilter_graph_alloc());
    AVFilterContext* in =
        AddFilter(graph.get(), "buffer", "sample", BufferArgs(width_, height_ + 1, timeBase_), complaint);
    AVFilterContext* gen = in ? AddFilter(graph.get(), "palettegen", "gen",
                                          "max_colors=256:reserve_transparent=0:stats_mode=full", complaint)
                              : nullptr;
    AVFilterContext* out = gen ? AddFilter(graph.get(), "buffersink", "palette", "", complaint) : nullptr;
    if (out == nullptr) return nullptr;
    FrameHandle palette(av_frame_alloc());
    if (!Check(avfilter_link(in, 0, gen, 0), "palettegen", complaint) ||
        !Check(avfilter_link(gen, 0, out, 0), "palettegen", complaint) ||
        !Check(avfilter_graph_config(graph.get(), nullptr), "palettegen", complaint) ||
        !Check(av_buffersrc_add_frame(in, sample.get()), "palettegen", complaint) ||
        !Check(av_buffersrc_add_frame(in, nullptr), "palettegen", complaint) ||
        !Check(av_buffersink_get_frame(out, palette.get()), "palettegen", complaint)) {
      return nullptr;
    }
    return palette;
  }

  bool Drain(const Emit& emit, std::string& complaint) {
    for (;;) {
      FrameHandle out(av_frame_alloc());
      const int got = av_buffersink_get_frame(sink_, out.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (!Check(got, "paletteuse", complaint)) return false;
      if (!emit(*out)) return false;
    }
  }

  int width_;
  int height_;
  AVRational timeBase_;
  std::vector<std::uint32_t> swatch_;
  GraphHandle graph_;
  AVFilterContext* frames_ = nullptr;
  AVFilterContext* sink_ = nullptr;
};

}  // namespace

std::unique_ptr<FrameConverter> MakePaletteConverter(int width, int height, AVRational timeBase,
                                                     std::vector<std::uint32_t> swatch) {
  return std::make_unique<PaletteConverter>(width, height, timeBase, std::move(swatch));
}

}  // namespace quillmere::pictures
