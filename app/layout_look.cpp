// SPDX-License-Identifier: MIT
#include "app/layout_look.h"

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

#include "view/raster_canvas.h"

namespace quillmere::app {

// Turns the layout's faces and colours into Qt fonts, palette colours and an application style.
// LayoutFont and SystemColorOf each map an enumerator to its Qt value, and SetColors writes a pair
// of colours into one widget's palette.
QFont LayoutFont(Face face, int pixelHeight, bool bold) {
  QFont font;
  switch (face) {
    case Face::PGothic: font.setFamily(QStringLiteral("MS PGothic")); break;
    case Face::Gothic: font.setFamily(QStringLiteral("MS Gothic")); break;
    case Face::TimesNewRoman: font.setFamily(QStringLiteral("Times New Roman")); break;
    case Face::ArialBlack: font.setFamily(QStringLiteral("Arial Black")); break;
  }
  font.setPixelSize(pixelHeight);
  // Has to precede the Arial Black weight below, because setBold sets the weight too and would
  // replace it.
  font.setBold(bold);
  // That face has only one weight, and its stand-ins have several.
  if (face == Face::ArialBlack) font.setWeight(QFont::Black);
  return font;
}

QColor SystemColorOf(SystemColor color, const QPalette& palette) {
  switch (color) {
    case SystemColor::ButtonFace: return palette.color(QPalette::Button);
    // Qt has no scroll-bar role; the light grey of a groove is midlight.
    case SystemColor::ScrollBar: return palette.color(QPalette::Midlight);
    case SystemColor::InfoBackground: return palette.color(QPalette::ToolTipBase);
    case SystemColor::HighlightText: return palette.color(QPalette::HighlightedText);
    case SystemColor::WindowText: return palette.color(QPalette::WindowText);
  }
  // Reached only by a value that is none of the enumerators.
  return palette.color(QPalette::Window);
}

void SetColors(QWidget& widget, const QColor& background, const QColor& text) {
  // Starting from the widget's own palette keeps the roles not set here. The text colour goes into
  // three roles because labels, buttons and text boxes read different ones.
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::Text, text);
  widget.setPalette(palette);
  // Without this a plain child widget such as a label leaves its background unpainted and its
  // parent shows through.
  widget.setAutoFillBackground(true);
}

QColor Fixed(TColor color) { return ToQColor(color); }

void UseClassicStyle() {
  if (!qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) return;
  // create returns null for a style it does not know; the current style then stays. setStyle takes
  // ownership of the object.
  if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) QApplication::setStyle(classic);
}

}  // namespace quillmere::app
