// SPDX-License-Identifier: MIT
// The image support module's entry points (see picture_module.h): PNG
// pictures and, where FFmpeg's libraries were found at build time, movies.

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <mutex>

#include "pictures/picture_interface.h"
#include "pictures/png_pictures.h"
#include "view/fonts.h"

#if QUILLMERE_HAS_MOVIES
#include "pictures/movie_encoder.h"
#include "pictures/movie_recorder.h"
#endif

namespace quillmere::pictures {
namespace {

QtMessageHandler previousHandler = nullptr;

// Cluster nodes and containers often have no XDG_RUNTIME_DIR; the GUI
// library then says it makes a folder of its own, which changes nothing for
// pictures drawn off screen. Every other message passes on as before.
void WithoutRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  if (previousHandler != nullptr) {
    previousHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

// Text drawing needs a GUI application; one is started off screen (unless
// the user chose a platform) by the first pictures and kept for the process.
// It is never destroyed: the first pictures may come from a thread that has
// ended by the time the process exits, and an application object must not
// be destroyed outside the thread that made it.
void StartGuiIfNeeded() {
  static std::once_flag started;
  std::call_once(started, [] {
    if (QCoreApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    previousHandler = qInstallMessageHandler(WithoutRuntimeFolderNote);
    static int argc = 1;
    static char name[] = "quillmere-cli";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* const app = new QGuiApplication(argc, argv);
    (void)app;
    InstallFontSubstitutions();
  });
}

}  // namespace
}  // namespace quillmere::pictures

#define QUILLMERE_EXPORT extern "C" __attribute__((visibility("default")))

QUILLMERE_EXPORT int QuillmerePictureModuleVersion() { return quillmere::pictures::kPictureModuleVersion; }

QUILLMERE_EXPORT quillmere::experiments::RunPictures* QuillmereMakeRunPictures(const quillmere::Model& model) {
  quillmere::pictures::StartGuiIfNeeded();
  return new quillmere::pictures::PngPictures(model);
}

QUILLMERE_EXPORT bool QuillmereCanEncodeMovie(quillmere::experiments::MovieFormat format, std::string& why) {
#if QUILLMERE_HAS_MOVIES
  return quillmere::pictures::MovieEncoder::CanEncode(format, why);
#else
  (void)format;
  why = "this build has no movie support (it was built without FFmpeg's libraries)";
  return false;
#endif
}

QUILLMERE_EXPORT quillmere::experiments::RunMovie* QuillmereMakeRunMovie(
    const quillmere::Model& model, const quillmere::experiments::MovieRequest& request) {
#if QUILLMERE_HAS_MOVIES
  quillmere::pictures::StartGuiIfNeeded();
  return new quillmere::pictures::MovieRecorder(model, request);
#else
  (void)model;
  (void)request;
  return nullptr;
#endif
}
