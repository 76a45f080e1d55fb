#include "cli/run_images.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include "cli/file_output.h"
#include "view/chart_view.h"
#include "view/fonts.h"
#include "view/map_view.h"
#include "view/raster_canvas.h"
#include "view/view_display.h"

namespace quillmere::cli {
namespace {

// The main window's outer size as laid out: the far corner of the views'
// background rectangles.
constexpr TSize kWindowOuterSize{700, 620};

std::unique_ptr<QGuiApplication> StartGuiIfNeeded() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  // Images need no screen: draw off screen unless the user chose a platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  static int argc = 1;
  static char name[] = "quillmere-cli";
  static char* argv[] = {name, nullptr};
  auto app = std::make_unique<QGuiApplication>(argc, argv);
  InstallFontSubstitutions();
  return app;
}

// Encoded in memory and written through WriteWholeFile: the picture appears
// under its name only once complete, and a failure says why.
bool SaveImage(RasterCanvas& canvas, const std::string& path, const char* what, std::ostream& err) {
  if (path.empty()) return true;
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !canvas.Image().save(&buffer, "PNG")) {
    err << "quillmere-cli: cannot write " << what << " image to '" << path << "': the PNG encoder failed\n";
    return false;
  }
  const std::string_view bytes(png.constData(), static_cast<std::size_t>(png.size()));
  const int errnum = WriteWholeFile(path, bytes, false);
  if (errnum == 0) return true;
  err << "quillmere-cli: cannot write " << what << " image to '" << path << "': " << SystemReason(errnum) << '\n';
  return false;
}

}  // namespace

struct RunImages::Parts {
  explicit Parts(const Model& model)
      : app(StartGuiIfNeeded()),
        map(MapWidth, MapHeight, clBlack),
        chart(ChartWidth, ChartHeight, clWhite),
        display(map, chart, model, [] { return kWindowOuterSize; }) {}

  std::unique_ptr<QGuiApplication> app;  // first: outlives the canvases
  RasterCanvas map;
  RasterCanvas chart;
  ViewDisplay display;
};

RunImages::RunImages(const Model& model) : parts_(std::make_unique<Parts>(model)) {}

RunImages::~RunImages() = default;

RunDisplay& RunImages::Display() { return parts_->display; }

bool RunImages::Save(const ImagePaths& paths, std::ostream& err) {
  const bool mapSaved = SaveImage(parts_->map, paths.map, "map", err);
  const bool chartSaved = SaveImage(parts_->chart, paths.chart, "chart", err);
  return mapSaved && chartSaved;
}

}  // namespace quillmere::cli
