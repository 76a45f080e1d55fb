// SPDX-License-Identifier: MIT
// The buttons' pictures: what each shows, and its grey disabled form.

#include <gtest/gtest.h>

#include <functional>

#include <QImage>

#include "app/button_glyphs.h"
#include "form_fixture.h"

namespace quillmere::app::test {
namespace {

// The tests here judge pictures by counting pixels that pass a colour test within a rectangle, so
// they pin down the rough shape and palette but not the exact drawing. Three tests look at the
// glyph images directly, and the last grabs the real buttons from a shown window. Green means
// fully opaque and ahead of both red and blue by more than 60, which leaves out faint blended
// edges.
bool IsGreen(QRgb p) { return qAlpha(p) == 255 && qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60; }
bool IsGrey(QRgb p) { return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p); }

int Count(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test) {
  int count = 0;
  // QRect's bottom and right are the last row and column inside it, hence the inclusive bounds.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += test(image.pixel(x, y)) ? 1 : 0;
  return count;
}

TEST(ButtonGlyphs, StartIsAGreenTickOnAClearGround) {
  const QImage tick = StartGlyph();
  ASSERT_EQ(tick.size(), QSize(kGlyphSize, kGlyphSize));
  EXPECT_GT(Count(tick, tick.rect(), IsGreen), 15);
  for (const QPoint corner : {QPoint(0, 0), QPoint(17, 17), QPoint(0, 17), QPoint(17, 0)})
    EXPECT_EQ(qAlpha(tick.pixel(corner)), 0);
  // A tick: its lowest point lies left of the middle, its top end at the right.
  EXPECT_GT(Count(tick, QRect(13, 2, 5, 4), IsGreen), 0);
  // A tick leaves the upper left corner empty, which tells it from a cross or a filled square.
  EXPECT_EQ(Count(tick, QRect(0, 0, 6, 6), IsGreen), 0);
}

TEST(ButtonGlyphs, EndIsADoorwayUnderAGreenSign) {
  const QImage door = EndGlyph();
  ASSERT_EQ(door.size(), QSize(kGlyphSize, kGlyphSize));
  EXPECT_GT(Count(door, QRect(0, 0, 18, 5), IsGreen), 20);  // the sign on top
  EXPECT_EQ(Count(door, QRect(0, 6, 18, 12), IsGreen), 0);
  EXPECT_GT(Count(door, QRect(3, 6, 12, 12), [](QRgb p) { return qAlpha(p) == 255 && qGray(p) < 40; }), 20);
}

TEST(ButtonGlyphs, DisabledFormsAreGreyAndEmbossed) {
  for (const QImage& normal : {StartGlyph(), EndGlyph()}) {
    const QImage disabled = DisabledGlyph(normal);
    int opaque = 0;
    for (int y = 0; y < kGlyphSize; ++y) {
      for (int x = 0; x < kGlyphSize; ++x) {
        const QRgb p = disabled.pixel(x, y);
        // Clear pixels are skipped because their colour channels are never seen.
        if (qAlpha(p) == 0) continue;
        ++opaque;
        EXPECT_TRUE(IsGrey(p)) << x << "," << y;
      }
    }
    EXPECT_GT(opaque, 15);
    // The embossed look needs both tones, so at least one pixel must be pure white and at least
    // one mid grey (128).
    EXPECT_GT(Count(disabled, disabled.rect(), [](QRgb p) { return qAlpha(p) == 255 && qRed(p) == 255; }), 0);
    EXPECT_GT(Count(disabled, disabled.rect(), [](QRgb p) { return qAlpha(p) == 255 && qRed(p) == 128; }), 0);
  }
}

TEST(ButtonGlyphs, ButtonsShowThePictureLeftOfTheCaption) {
  auto form = MakeForm();
  ShowAndWait(*form);
  for (QPushButton* button : {form->BitBtn1, form->BitBtn2}) {
    const QImage shown = button->grab().toImage();
    const int half = shown.width() / 2;
    const std::string name = button->text().toStdString();
    EXPECT_GT(Count(shown, QRect(0, 0, half, shown.height()), IsGreen), 10) << name;
    EXPECT_EQ(Count(shown, QRect(half, 0, shown.width() - half, shown.height()), IsGreen), 0) << name;
    button->setEnabled(false);
    // The second grab shows the disabled picture, where no green may remain in either half.
    EXPECT_EQ(Count(button->grab().toImage(), QRect(QPoint(0, 0), shown.size()), IsGreen), 0) << name;
    button->setEnabled(true);
  }
}

}  // namespace
}  // namespace quillmere::app::test
