// SPDX-License-Identifier: MIT
#pragma once
// The 18 x 18 pictures of the two buttons, drawn here rather than shipped as
// bitmaps: "Start" shows a green tick, "End" a doorway under a green exit
// sign. Each comes with its disabled form, a grey embossed copy of its shape,
// as the button shows it while it cannot be pressed.

#include <QIcon>
#include <QImage>

namespace quillmere::app {

inline constexpr int kGlyphSize = 18;

QImage StartGlyph();
QImage EndGlyph();

// Grey where the picture is drawn in a dark or middle tone, with a white copy
// one pixel down and right; transparent elsewhere.
QImage DisabledGlyph(const QImage& normal);

// The picture and its disabled form as a button icon.
QIcon GlyphIcon(const QImage& normal);

}  // namespace quillmere::app
