// SPDX-License-Identifier: MIT
// While a watched run holds the window's thread, the window keeps serving
// the window system's non-input traffic, and holds back until the run has
// returned what the run must not see: input, close requests and the map's
// paint requests.

#include <gtest/gtest.h>

#include <functional>

#include <QExposeEvent>
#include <QMenu>
#include <QTimer>

#include "app/pace_menu.h"
#include "form_fixture.h"

namespace quillmere::app::test {
namespace {

// Notes whether a run was in progress when an event of its own reached it.
class Recipient final : public QObject {
 public:
  static inline const auto kType = static_cast<QEvent::Type>(QEvent::registerEventType());
  explicit Recipient(const bool& running) : running_(running) {}
  int deliveries = 0;
  bool duringRun = false;

 protected:
  bool event(QEvent* e) override {
    if (e->type() != kType) return QObject::event(e);
    ++deliveries;
    duringRun = running_;
    return true;
  }

 private:
  const bool& running_;
};

class RunHold : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowAndWait(*form);
    Choose(*form, QuickSettings());
  }

  // Starts a run and, once it is under way, does `during`.
  void RunWhile(const std::function<void()>& during) {
    QTimer::singleShot(0, form.get(), during);
    running = true;
    form->BitBtn1Click(form->BitBtn1);
    running = false;
  }

  QRect MapInWindow() { return QRect(form->MapBox->mapTo(form.get(), QPoint(0, 0)), form->MapBox->size()); }

  // Quick pace in virtual time: the run serves events at every round's frame.
  std::unique_ptr<TForm1> form = MakeForm(RunPace::Quick, std::make_unique<VirtualPaceClock>());
  bool running = false;
};

TEST_F(RunHold, ServesNonInputEventsDuringTheRun) {
  Recipient recipient(running);
  RunWhile([&] { QCoreApplication::postEvent(&recipient, new QEvent(Recipient::kType)); });
  EXPECT_EQ(recipient.deliveries, 1);
  EXPECT_TRUE(recipient.duringRun);
}

TEST_F(RunHold, ClosesTheWindowOnlyAfterTheRun) {
  const struct {
    const char* what;
    std::function<void(TForm1&)> ask;
  } cases[] = {
      {"click on End", [](TForm1& f) { QTest::mouseClick(f.BitBtn2, Qt::LeftButton); }},
      {"Enter on a choice", [](TForm1& f) { QTest::keyClick(&f.RadioGroup3->Item(1), Qt::Key_Return); }},
      {"the window's close box", [](TForm1& f) { QCoreApplication::postEvent(f.windowHandle(), new QCloseEvent); }},
  };
  const HeadlessRun expected = RunHeadless(QuickSettings(), kSeed);
  for (const auto& c : cases) {
    form = MakeForm(RunPace::Quick, std::make_unique<VirtualPaceClock>());
    SetUp();
    bool openThroughout = true;
    RunWhile([&] {
      c.ask(*form);
      QTimer::singleShot(0, form.get(), [&] { openThroughout = openThroughout && form->isVisible(); });
    });
    EXPECT_TRUE(openThroughout) << c.what;
    EXPECT_TRUE(form->isVisible()) << c.what;
    EXPECT_EQ(MemoLines(*form->Memo1), expected.log) << c.what;

    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible()) << c.what;
  }
}

TEST_F(RunHold, ReseedsTheMapForAnExposureOnlyAfterTheRun) {
  RunWhile([&] { QCoreApplication::postEvent(form->windowHandle(), new QExposeEvent(QRegion(MapInWindow()))); });
  const HeadlessRun expected = RunHeadless(QuickSettings(), kSeed);
  EXPECT_TRUE(SamePixels(form->MapBox->Image(), expected.map));
  EXPECT_TRUE(SamePixels(form->ProcessBox->Image(), expected.chart));

  QCoreApplication::processEvents();
  EXPECT_TRUE(SamePixels(form->MapBox->Image(), SeededMap(QuickSettings(), kSeed)));
  EXPECT_TRUE(SamePixels(form->ProcessBox->Image(), EmptyChart()));
}

TEST_F(RunHold, OpensThePaceMenuOnlyAfterTheRun) {
  bool menuDuringRun = false;
  RunWhile([&] {
    RequestContextMenu(*form->MapBox, QPoint(20, 20));
    QTimer::singleShot(0, form.get(), [&] { menuDuringRun = form->PaceChoice().isVisible(); });
  });
  EXPECT_FALSE(menuDuringRun);
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->PaceChoice().isVisible());
  form->PaceChoice().close();
}

TEST_F(RunHold, InputAfterTheRunIsNotHeld) {
  RunWhile([] {});
  QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(form->isVisible());
}

}  // namespace
}  // namespace quillmere::app::test
