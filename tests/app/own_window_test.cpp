// SPDX-License-Identifier: MIT
// The program's own menus, tooltips and legend closing over the map leave a finished
// run's map and chart as they were; paint requests of the map from the
// window system itself still seed a new population.

#include <gtest/gtest.h>

#include <functional>

#include <QExposeEvent>
#include <QToolTip>

#include "app/map_menu_actions.h"
#include "app/own_window_cover.h"
#include "app/pace_menu.h"
#include "form_fixture.h"

namespace quillmere::app::test {
namespace {

class OwnWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowAndWait(*form);
    Choose(*form, QuickSettings());
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    map = form->MapBox->Image().copy();
    chart = form->ProcessBox->Image().copy();
  }

  // The window system asks for this part of the window to be painted.
  void Expose(const QRegion& region) {
    QExposeEvent event(region);
    QCoreApplication::sendEvent(form->windowHandle(), &event);
  }

  // Where another window lies, in the form's coordinates.
  QRect InForm(const QWidget& window) {
    return QRect(form->mapFromGlobal(window.frameGeometry().topLeft()), window.frameGeometry().size());
  }

  QRect MapInForm() { return QRect(form->MapBox->mapTo(form.get(), QPoint(0, 0)), form->MapBox->size()); }

  // Opens the pace menu on the map and picks a pace with a click, which closes it.
  QRect ChoosePaceFromTheMenu() {
    RequestContextMenu(*form->MapBox, QPoint(30, 40));
    PaceMenu& menu = form->PaceChoice();
    EXPECT_TRUE(menu.isVisible());
    const QRect area = InForm(menu);
    QAction& quick = menu.ActionOf(RunPace::Quick);
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(&quick).center());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(form->Pace(), RunPace::Quick);
    return area;
  }

  QRect ShowAndHideATooltip() {
    QToolTip::showText(form->MapBox->mapToGlobal(QPoint(100, 100)), QStringLiteral("a tip"), form->MapBox);
    QWidget* tip = QApplication::topLevelAt(form->MapBox->mapToGlobal(QPoint(100, 100)) + QPoint(20, 20));
    EXPECT_TRUE(QToolTip::isVisible());
    const QRect area = tip != nullptr && tip != form.get() ? InForm(*tip) : QRect();
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    return area;
  }

  // Opens the legend, drags it over the map and closes it.
  QRect MoveTheLegendOverTheMapAndClose() {
    form->MenuActions().Action(MapAction::Legend).trigger();
    LegendWindow* legend = form->MenuActions().Legend();
    const QRect before = InForm(*legend);
    legend->move(form->MapBox->mapToGlobal(QPoint(40, 40)));
    QCoreApplication::processEvents();
    const QRect area = InForm(*legend);
    legend->close();
    EXPECT_FALSE(MapInForm().intersects(before));
    return area;
  }

  bool ResultKept() {
    return SamePixels(form->MapBox->Image(), map) && SamePixels(form->ProcessBox->Image(), chart) &&
           SamePixels(OnScreen(*form->MapBox), map);
  }

  bool Reseeded() {
    return SamePixels(form->MapBox->Image(), SeededMap(QuickSettings(), kSeed)) &&
           SamePixels(form->ProcessBox->Image(), EmptyChart());
  }

  std::unique_ptr<TForm1> form = MakeForm();
  QImage map;
  QImage chart;
};

TEST_F(OwnWindows, ClosingOverTheMapKeepsTheResult) {
  const struct {
    const char* what;
    std::function<QRect()> openAndClose;
  } cases[] = {
      {"pace menu", [this] { return ChoosePaceFromTheMenu(); }},
      {"tooltip", [this] { return ShowAndHideATooltip(); }},
      {"legend", [this] { return MoveTheLegendOverTheMapAndClose(); }},
  };
  for (const auto& c : cases) {
    const QRect area = c.openAndClose();
    ASSERT_TRUE(area.intersects(MapInForm())) << c.what;
    Expose(area);
    EXPECT_TRUE(ResultKept()) << c.what;
  }
}

TEST_F(OwnWindows, TheWindowSystemsRequestsStillReseed) {
  const QRect menuArea = ChoosePaceFromTheMenu();
  // Beside where the menu lay: the window system's own request.
  const QRect mapCorner(MapInForm().bottomRight() - QPoint(9, 9), QSize(10, 10));
  ASSERT_FALSE(menuArea.intersects(mapCorner));
  Expose(QRegion(menuArea) + mapCorner);
  EXPECT_TRUE(Reseeded());
}

TEST_F(OwnWindows, TheMenusAreaCountsOnlyForAMoment) {
  const QRect menuArea = ChoosePaceFromTheMenu();
  QTest::qWait(static_cast<int>(kOwnWindowGrace.count()) + 200);
  Expose(menuArea);
  EXPECT_TRUE(Reseeded());
}

}  // namespace
}  // namespace quillmere::app::test
