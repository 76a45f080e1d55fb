// SPDX-License-Identifier: MIT
// Paints that the window system asks for: between runs each one that touches
// the map view seeds and shows a new population with an empty chart, and the
// log, the boxes and the choices stay as they are.

#include <gtest/gtest.h>

#include <QExposeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "form_fixture.h"
#include "view/strategy_colors.h"

namespace quillmere::app::test {
namespace {

class PaintRequest : public ::testing::Test {
 protected:
  void SetUp() override { ShowAndWait(*form); }

  // The window system asks for this part of the window to be painted.
  void Expose(const QRegion& region) {
    QExposeEvent event(region);
    QCoreApplication::sendEvent(form->windowHandle(), &event);
  }

  QRect InWindow(QWidget& control) { return QRect(control.mapTo(form.get(), QPoint(0, 0)), control.size()); }

  void RunOnce() {
    Choose(*form, QuickSettings());
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  }

  std::unique_ptr<TForm1> form = MakeForm();
};

TEST_F(PaintRequest, NewDimSizeShowsOnlyAtTheNextPaint) {
  const QImage before = form->MapBox->Image().copy();
  ClickItem(*form->RadioGroup3, 2);  // " 4"
  QCoreApplication::processEvents();
  EXPECT_TRUE(SamePixels(form->MapBox->Image(), before));
  EXPECT_TRUE(SamePixels(OnScreen(*form->MapBox), before));

  Expose(QRegion(form->rect()));
  std::set<TColor> largePalette;
  for (int s = 1; s <= 16; ++s) largePalette.insert(LargePalette[s]);
  EXPECT_EQ(CellColors(form->MapBox->Image()), largePalette);
  EXPECT_TRUE(SamePixels(OnScreen(*form->MapBox), form->MapBox->Image()));
}

TEST_F(PaintRequest, RestoringAfterARunReseedsTheMapAndClearsTheChart) {
  RunOnce();
  const QString log = form->Memo1->toPlainText();
  const QString round = form->Edit1->text();
  form->showMinimized();
  QCoreApplication::processEvents();
  form->showNormal();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  QCoreApplication::processEvents();

  EXPECT_TRUE(SamePixels(form->MapBox->Image(), SeededMap(QuickSettings(), kSeed)));
  EXPECT_TRUE(SamePixels(form->ProcessBox->Image(), EmptyChart()));
  EXPECT_TRUE(SamePixels(OnScreen(*form->MapBox), form->MapBox->Image()));
  EXPECT_EQ(form->Memo1->toPlainText(), log);
  EXPECT_EQ(form->Edit1->text(), round);
  EXPECT_EQ(form->Edit2->text(), "2500");
}

TEST_F(PaintRequest, UncoveringPartOfTheMapReseedsIt) {
  RunOnce();
  const QRect corner(InWindow(*form->MapBox).bottomRight() - QPoint(9, 9), QSize(10, 10));
  Expose(corner);
  EXPECT_TRUE(SamePixels(form->MapBox->Image(), SeededMap(QuickSettings(), kSeed)));
  EXPECT_TRUE(SamePixels(form->ProcessBox->Image(), EmptyChart()));
}

// Where only the chart is uncovered it keeps the run's picture, rather than
// showing the bare window colour until the next full paint.
TEST_F(PaintRequest, UncoveringOnlyTheChartKeepsBothPictures) {
  RunOnce();
  const QImage map = form->MapBox->Image().copy();
  const QImage chart = form->ProcessBox->Image().copy();
  Expose(InWindow(*form->ProcessBox));
  EXPECT_TRUE(SamePixels(form->MapBox->Image(), map));
  EXPECT_TRUE(SamePixels(OnScreen(*form->ProcessBox), chart));
}

// A window made smaller than its controls scrolls them, and a paint still
// draws the whole map and the whole chart frame, not just the part that a
// rectangle as large as the shrunken window would reach.
TEST_F(PaintRequest, ShrunkenWindowScrollsAndStillDrawsWholeBoxes) {
  form->resize(300, 200);
  QCoreApplication::processEvents();
  auto* area = form->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(area->verticalScrollBar()->isVisible());

  RunOnce();
  Expose(QRegion(form->rect()));
  EXPECT_TRUE(SamePixels(form->MapBox->Image(), SeededMap(QuickSettings(), kSeed)));
  EXPECT_TRUE(SamePixels(form->ProcessBox->Image(), EmptyChart()));
}

}  // namespace
}  // namespace quillmere::app::test
