// The image support module: a run's map and chart drawn by the views on
// raster images as the run goes, saved as PNG files at its end. Loaded by the
// runner only when pictures are asked for (see picture_module.h).

#include <algorithm>
#include <memory>
#include <string>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>

#include "cli/picture_module.h"
#include "view/chart_view.h"
#include "view/fonts.h"
#include "view/map_view.h"
#include "view/raster_canvas.h"

namespace quillmere::cli {
namespace {

// The main window's outer size as laid out: the far corner of the views'
// background rectangles.
constexpr TSize kWindowOuterSize{700, 620};

// Text drawing needs a GUI application; one is started off screen (unless
// the user chose a platform) by the first pictures and kept for the process.
void StartGuiIfNeeded() {
  if (QCoreApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  static int argc = 1;
  static char name[] = "quillmere-cli";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  InstallFontSubstitutions();
}

bool EncodePng(RasterCanvas& canvas, std::string& png) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !canvas.Image().save(&buffer, "PNG")) return false;
  png.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return true;
}

// The chart gains a column as each round ends; the map is drawn whole at the
// end, which gives the same pixels as drawing every trial's cell. The map's
// size follows the world's side, known once the run has seeded it.
class PngPictures final : public RunPictures {
 public:
  explicit PngPictures(const Model& model)
      : model_(model), chart_(ChartWidth, ChartHeight, clWhite), chartView_(chart_, model, [] { return kWindowOuterSize; }) {}

  void RunStarted(const RunStart& start) override {
    const TSize size = MapSize(start.round0.model.World.Side());
    map_ = std::make_unique<RasterCanvas>(size.width, size.height, clBlack);
    // The background covers at least the window's outer size, as the window's does.
    const TSize outer{std::max(size.width, kWindowOuterSize.width), std::max(size.height, kWindowOuterSize.height)};
    mapView_ = std::make_unique<MapView>(*map_, model_, [outer] { return outer; });
    mapView_->StrategyMap();
    mapView_->DrawMap();
    chartView_.ProcessFrame();
  }
  void RoundEnded(const RoundRecord& record) override { chartView_.DrawProcess(record.Round); }
  void RunEnded(const RunResult& /*result*/) override { mapView_->DrawMap(); }

  bool Png(Picture which, std::string& png) override {
    return EncodePng(which == Picture::kMap ? *map_ : chart_, png);
  }

 private:
  const Model& model_;
  std::unique_ptr<RasterCanvas> map_;
  std::unique_ptr<MapView> mapView_;
  RasterCanvas chart_;
  ChartView chartView_;
};

}  // namespace
}  // namespace quillmere::cli

extern "C" __attribute__((visibility("default"))) int QuillmerePictureModuleVersion() {
  return quillmere::cli::kPictureModuleVersion;
}

extern "C" __attribute__((visibility("default"))) quillmere::cli::RunPictures* QuillmereMakeRunPictures(
    const quillmere::Model& model) {
  quillmere::cli::StartGuiIfNeeded();
  return new quillmere::cli::PngPictures(model);
}
