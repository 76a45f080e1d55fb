// SPDX-License-Identifier: MIT
#pragma once
// The fonts and system colours that the window's layout names, in Qt terms.
// Font heights are character heights in pixels, fixed whatever the screen's
// DPI, so the 96-dpi layout keeps its proportions. The classic faces are
// found through the substitutions of view/fonts.h.

#include <QColor>
#include <QFont>
#include <QPalette>

#include "view/color.h"

namespace quillmere::app {

enum class Face {
  PGothic,  // Japanese proportional Gothic
  Gothic,   // Japanese fixed-pitch Gothic
  TimesNewRoman,
  ArialBlack,  // a single heavy weight
};

QFont LayoutFont(Face face, int pixelHeight, bool bold = false);

// The system colours that the layout names, taken from the platform palette.
enum class SystemColor {
  ButtonFace,
  ScrollBar,
  InfoBackground,  // tooltip background
  HighlightText,
  WindowText,
};

QColor SystemColorOf(SystemColor color, const QPalette& palette);

// Sets the colours a widget paints its background and its text with.
void SetColors(QWidget& widget, const QColor& background, const QColor& text);

QColor Fixed(TColor color);  // a fixed 0x00BBGGRR colour

// The plain bevelled style of a classic form, which the layout is made for
// (captions on the group frames, raised buttons, sunken boxes), unless the
// user has chosen a style through QT_STYLE_OVERRIDE. Its flat fills also cost
// far less than gradients when the log is pushed to the screen during a run.
// Call once the application object exists, before any widget is made.
void UseClassicStyle();

}  // namespace quillmere::app
