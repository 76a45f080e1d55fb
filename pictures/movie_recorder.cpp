// SPDX-License-Identifier: MIT
#include "pictures/movie_recorder.h"

#include <cstring>
#include <utility>

#include "view/raster_canvas.h"
#include "view/strategy_colors.h"

namespace quillmere::pictures {
namespace {

// Copies `image` into `frame` with its top left corner at (x, y).
void Place(const QImage& image, int x, int y, QImage& frame) {
  // Nothing here clips: both images must have four bytes a pixel, and `image` must fit inside
  // `frame` at (x, y).
  const auto rowBytes = static_cast<std::size_t>(image.width()) * 4;
  for (int row = 0; row < image.height(); ++row) {
    std::memcpy(frame.scanLine(y + row) + static_cast<std::ptrdiff_t>(x) * 4, image.constScanLine(row), rowBytes);
  }
}

}  // namespace

MovieRecorder::MovieRecorder(const Model& model, MovieRequest request)
    : model_(model), request_(std::move(request)), canvases_(model) {}

void MovieRecorder::RunStarted(const RunStart& /*start*/) {
  canvases_.Start();
  // The map's size follows the world's side, so the layout has to wait for the run to start.
  const TSize map = MapSize(model_.World.Side());
  layout_ = LayOutMovie(map.width, map.height, ChartWidth, ChartHeight, request_.caption);
  round_ = 0;
  frame_ = QImage(layout_.width, layout_.height, QImage::Format_RGB32);
  // Filled once for the whole movie: later frames overwrite only the map, chart and caption areas,
  // so the gap and margins keep this white.
  frame_.fill(ToQColor(kMovieBackground));
  // Frames after the first bring no colours but the strategies'.
  std::vector<std::uint32_t> swatch;
  for (int s = 1; s <= model_.StrategyCount; ++s) {
    swatch.push_back(ToQColor(StrategyColor(static_cast<std::uint8_t>(s), model_.DimSize)).rgb());
  }
  std::string why;
  recording_ = encoder_.Open(request_, layout_.width, layout_.height, std::move(swatch), why);
  // A failed opening does not stop the run: AddFrame returns at once while recording_ is false,
  // and Finish reports the reason.
  if (!recording_) Failed(why);
  AddFrame("Round 0");
}

void MovieRecorder::RoundEnded(const RoundRecord& record) {
  canvases_.EndRound(record.Round);
  round_ = record.Round;
  AddFrame("Round " + std::to_string(round_));
}

void MovieRecorder::TrialEnded(const TrialRecord& record) {
  // `every` must not be 0 here, as the remainder would divide by zero; WantsTrials tells the
  // caller so. With `every` 500 and 1000 agents, trial 500 gets a frame, while trial 1000 is left
  // to RoundEnded.
  if (record.Iteration % request_.every == 0 && record.Iteration < model_.World.AgentCount()) {
    AddFrame("Round " + std::to_string(round_ + 1) + ", trial " + std::to_string(record.Iteration));
  }
}

void MovieRecorder::DrawCaption(const std::string& text) {
  // In the font of the chart's own labels, on the frame's white.
  RasterCanvas strip(canvases_.Map().width(), kCaptionHeight, kMovieBackground);
  strip.SetBrushColor(kMovieBackground);
  strip.SetFontName("Times New Roman");
  strip.SetFontSize(10);
  strip.SetFontColor(clBlack);
  strip.TextOut(4, 2, text);
  // The strip is opaque and as wide as the map, so it wipes out the previous caption.
  Place(strip.Image(), layout_.mapX, layout_.captionY, frame_);
}

void MovieRecorder::AddFrame(const std::string& caption) {
  if (!recording_) return;
  Place(canvases_.Map(), layout_.mapX, layout_.mapY, frame_);
  Place(canvases_.Chart(), layout_.chartX, layout_.chartY, frame_);
  if (request_.caption) DrawCaption(caption);
  std::string why;
  recording_ = encoder_.Add(frame_.constBits(), static_cast<int>(frame_.bytesPerLine()), why);
  if (!recording_) Failed(why);
}

bool MovieRecorder::Finish(std::string& complaint) {
  // The encoder is finished only if every frame went in. Clearing recording_ afterwards makes a
  // second call return the same result without finishing again.
  if (std::string why; recording_ && !encoder_.Finish(why)) Failed(why);
  recording_ = false;
  complaint = complaint_;
  return complaint_.empty();
}

void MovieRecorder::Failed(const std::string& why) {
  // Only the first failure is kept.
  if (complaint_.empty()) complaint_ = "cannot write movie to '" + request_.path + "': " + why;
}

}  // namespace quillmere::pictures
