// The image support module's entry points (see picture_module.h): PNG
// pictures and, where FFmpeg's libraries were found at build time, movies.

#include <QByteArray>
#include <QGuiApplication>

#include "cli/picture_module.h"
#include "cli/png_pictures.h"
#include "view/fonts.h"

#if QUILLMERE_HAS_MOVIES
#include "cli/movie_encoder.h"
#include "cli/movie_recorder.h"
#endif

namespace quillmere::cli {
namespace {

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

}  // namespace
}  // namespace quillmere::cli

#define QUILLMERE_EXPORT extern "C" __attribute__((visibility("default")))

QUILLMERE_EXPORT int QuillmerePictureModuleVersion() { return quillmere::cli::kPictureModuleVersion; }

QUILLMERE_EXPORT quillmere::cli::RunPictures* QuillmereMakeRunPictures(const quillmere::Model& model) {
  quillmere::cli::StartGuiIfNeeded();
  return new quillmere::cli::PngPictures(model);
}

QUILLMERE_EXPORT bool QuillmereCanEncodeMovie(quillmere::cli::MovieFormat format, std::string& why) {
#if QUILLMERE_HAS_MOVIES
  return quillmere::cli::MovieEncoder::CanEncode(format, why);
#else
  (void)format;
  why = "this build has no movie support (it was built without FFmpeg's libraries)";
  return false;
#endif
}

QUILLMERE_EXPORT quillmere::cli::RunMovie* QuillmereMakeRunMovie(const quillmere::Model& model,
                                                                 const quillmere::cli::MovieRequest& request) {
#if QUILLMERE_HAS_MOVIES
  quillmere::cli::StartGuiIfNeeded();
  return new quillmere::cli::MovieRecorder(model, request);
#else
  (void)model;
  (void)request;
  return nullptr;
#endif
}
