// SPDX-License-Identifier: MIT
// A run through the window: its log, its boxes and its pictures are those of
// the same run without the window, and they are on screen when it returns.

#include <gtest/gtest.h>

#include <QExposeEvent>
#include <QLocale>
#include <QScrollBar>

#include "app/memo_log.h"
#include "form_fixture.h"

namespace quillmere::app::test {
namespace {

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowAndWait(*form);
    Choose(*form, QuickSettings());
  }
  std::unique_ptr<TForm1> form = MakeForm();
};

TEST_F(WindowRun, LogsAndDrawsWhatTheEngineComputes) {
  const HeadlessRun expected = RunHeadless(QuickSettings(), kSeed);
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);

  EXPECT_EQ(MemoLines(*form->Memo1), expected.log);
  EXPECT_EQ(form->Edit1->text(), QString::number(expected.result.rounds));
  EXPECT_EQ(form->Edit2->text(), "2500");
  EXPECT_TRUE(SamePixels(form->MapBox->Image(), expected.map));
  EXPECT_TRUE(SamePixels(form->ProcessBox->Image(), expected.chart));
}

TEST_F(WindowRun, LeavesTheWholeEndOfTheRunOnScreen) {
  // Nothing is handled between the click and these checks: whatever is on
  // screen was pushed by the run itself.
  form->BitBtn1Click(form->BitBtn1);
  EXPECT_TRUE(SamePixels(OnScreen(*form->MapBox), form->MapBox->Image()));
  EXPECT_TRUE(SamePixels(OnScreen(*form->ProcessBox), form->ProcessBox->Image()));
  const QScrollBar* scroll = form->Memo1->verticalScrollBar();
  EXPECT_GT(scroll->maximum(), 0);
  EXPECT_EQ(scroll->value(), scroll->maximum());  // the last lines in view

  // The run's own repaints are no paint request: the final map stays.
  const QImage finalMap = form->MapBox->Image().copy();
  QCoreApplication::processEvents();
  EXPECT_TRUE(SamePixels(form->MapBox->Image(), finalMap));
}

TEST_F(WindowRun, SecondStartContinuesTheLog) {
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  const std::vector<std::string> first = MemoLines(*form->Memo1);
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);

  // Every seeding draws from the same fixed seed, so the second run repeats
  // the first, below it.
  std::vector<std::string> both = first;
  both.insert(both.end(), first.begin(), first.end());
  EXPECT_EQ(MemoLines(*form->Memo1), both);
  EXPECT_TRUE(SamePixels(form->MapBox->Image(), RunHeadless(QuickSettings(), kSeed).map));
}

TEST_F(WindowRun, ReadsChoicesChangedSinceTheLastRun) {
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  Settings changes[2] = {QuickSettings(), QuickSettings()};
  changes[0].dimSize = kDimSizeValues[0];
  changes[0].initialDist = kInitialDistValues[2];
  changes[0].pMutation = 0.1;
  changes[1].dimSize = kDimSizeValues[2];
  changes[1].initialDist = kInitialDistValues[3];
  changes[1].pMutation = 0.2;
  changes[1].maxRounds = 100;
  for (const Settings& s : changes) {
    const std::size_t before = MemoLines(*form->Memo1).size();
    Choose(*form, s);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    const std::vector<std::string> lines = MemoLines(*form->Memo1);
    const std::vector<std::string> added(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
    EXPECT_EQ(added, RunHeadless(s, kSeed).log) << "dimSize " << s.dimSize;
  }
}

TEST_F(WindowRun, WritesDecimalsWithTheUsersSeparator) {
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  QLocale::setDefault(previous);
  EXPECT_EQ(MemoLines(*form->Memo1), RunHeadless(QuickSettings(), kSeed, ',').log);
}

TEST_F(WindowRun, PaintRequestsWaitUntilTheRunHasEnded) {
  QCoreApplication::postEvent(form->windowHandle(), new QExposeEvent(QRegion(form->rect())));
  form->BitBtn1Click(form->BitBtn1);
  const HeadlessRun expected = RunHeadless(QuickSettings(), kSeed);
  EXPECT_EQ(MemoLines(*form->Memo1), expected.log);  // no seeding came between
  EXPECT_TRUE(SamePixels(form->MapBox->Image(), expected.map));

  QCoreApplication::processEvents();  // now the request is served
  EXPECT_TRUE(SamePixels(form->MapBox->Image(), SeededMap(QuickSettings(), kSeed)));
  EXPECT_TRUE(SamePixels(form->ProcessBox->Image(), EmptyChart()));
}

TEST(DecimalSeparator, FollowsTheLocaleWhereItIsOneAsciiCharacter) {
  const struct {
    QLocale locale;
    char separator;
  } cases[] = {
      {QLocale::c(), '.'},
      {QLocale(QLocale::English, QLocale::UnitedStates), '.'},
      {QLocale(QLocale::German, QLocale::Germany), ','},
      {QLocale(QLocale::French, QLocale::France), ','},
      {QLocale(QLocale::Arabic, QLocale::Egypt), '.'},  // a non-ASCII separator there
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalSeparatorOf(c.locale), c.separator) << c.locale.name().toStdString();
}

}  // namespace
}  // namespace quillmere::app::test
