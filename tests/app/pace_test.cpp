// SPDX-License-Identifier: MIT
// Runs watched at each pace: the same run whatever the pace, classic rounds
// over a quarter of a second with their trials shown frame after frame, and
// every round given a frame of its own at the quick pace. Paced in virtual
// time, so the timing is exact and the tests take no longer than the runs.

#include <gtest/gtest.h>

#include <vector>

#include "app/screen_pusher.h"
#include "form_fixture.h"

namespace quillmere::app::test {
namespace {

using Clock = PaceClock::Clock;

// What one push brought to the screen, read when the iteration box repaints.
struct Frame {
  int round;
  int iteration;
  std::size_t lines;
  Clock::duration at;
};

class FrameRecorder final : public QObject {
 public:
  FrameRecorder(TForm1& form, const VirtualPaceClock& clock) : form_(form), clock_(clock) {
    form.Edit2->installEventFilter(this);
  }
  std::vector<Frame> frames;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == form_.Edit2 && event->type() == QEvent::Paint) {
      const Frame frame{form_.Edit1->text().toInt(), form_.Edit2->text().toInt(), MemoLines(*form_.Memo1).size(),
                        clock_.now - Clock::time_point{}};
      if (frames.empty() || frames.back().iteration != frame.iteration || frames.back().round != frame.round) {
        frames.push_back(frame);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TForm1& form_;
  const VirtualPaceClock& clock_;
};

class WatchedRun : public ::testing::TestWithParam<RunPace> {
 protected:
  void StartWatching(RunPace pace) {
    auto paceClock = std::make_unique<VirtualPaceClock>();
    clock = paceClock.get();
    form = MakeForm(pace, std::move(paceClock));
    ShowAndWait(*form);
    Choose(*form, QuickSettings());
    recorder = std::make_unique<FrameRecorder>(*form, *clock);
  }

  Clock::duration FrameTime() const { return FrameInterval(form->screen()); }
  static Clock::duration RoundTime() { return std::chrono::duration_cast<Clock::duration>(kClassicRoundTime); }
  int FramesPerRound() const { return static_cast<int>((RoundTime() + FrameTime() / 2) / FrameTime()); }

  VirtualPaceClock* clock = nullptr;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<FrameRecorder> recorder;
};

TEST_P(WatchedRun, IsTheSameRunAtEveryPace) {
  StartWatching(GetParam());
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  const HeadlessRun expected = RunHeadless(QuickSettings(), kSeed);
  EXPECT_EQ(MemoLines(*form->Memo1), expected.log);
  EXPECT_EQ(form->Edit1->text(), QString::number(expected.result.rounds));
  EXPECT_EQ(form->Edit2->text(), "2500");
  EXPECT_TRUE(SamePixels(form->MapBox->Image(), expected.map));
  EXPECT_TRUE(SamePixels(form->ProcessBox->Image(), expected.chart));
  EXPECT_TRUE(SamePixels(OnScreen(*form->MapBox), expected.map));
}

std::string PaceKey(const ::testing::TestParamInfo<RunPace>& pace) { return std::string(NameOf(pace.param).key); }

INSTANTIATE_TEST_SUITE_P(Paces, WatchedRun, ::testing::Values(RunPace::Classic, RunPace::Quick, RunPace::Instant),
                         PaceKey);

using ClassicPace = WatchedRun;

TEST_F(ClassicPace, ShowsEachRoundOverAQuarterSecondTrialsInOrder) {
  StartWatching(RunPace::Classic);
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  const int rounds = form->Edit1->text().toInt();
  ASSERT_GE(rounds, 3);

  for (int round = 1; round <= rounds; ++round) {
    std::vector<Frame> ofRound;
    for (const Frame& f : recorder->frames) {
      if (f.round == round) ofRound.push_back(f);
    }
    ASSERT_EQ(static_cast<int>(ofRound.size()), FramesPerRound()) << "round " << round;
    // Frames evenly spaced over the round, each showing later trials.
    const Clock::duration roundStart = (round - 1) * RoundTime();
    for (std::size_t i = 0; i < ofRound.size(); ++i) {
      EXPECT_EQ(ofRound[i].at, roundStart + RoundTime() * static_cast<int>(i + 1) / FramesPerRound())
          << "round " << round << " frame " << i;
      if (i > 0) {
        EXPECT_GT(ofRound[i].iteration, ofRound[i - 1].iteration) << "round " << round;
      }
    }
    // The round's last frame: every trial, its chart column and its log line,
    // a quarter of a second after the round began.
    const Frame& last = ofRound.back();
    EXPECT_EQ(last.iteration, 2500);
    EXPECT_EQ(last.lines, static_cast<std::size_t>(round) + 1);
    EXPECT_EQ(last.at, round * RoundTime());
    EXPECT_LE(ofRound.front().iteration, 2500 / FramesPerRound() + 2);
  }
}

using QuickPace = WatchedRun;

TEST_F(QuickPace, GivesEveryRoundAFrameOfItsOwn) {
  StartWatching(RunPace::Quick);
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  const int rounds = form->Edit1->text().toInt();
  ASSERT_GE(rounds, 3);
  ASSERT_EQ(static_cast<int>(recorder->frames.size()), rounds);
  for (int round = 1; round <= rounds; ++round) {
    const Frame& f = recorder->frames[static_cast<std::size_t>(round - 1)];
    EXPECT_EQ(f.round, round);
    EXPECT_EQ(f.iteration, 2500);
    EXPECT_EQ(f.lines, static_cast<std::size_t>(round) + 1);
    EXPECT_EQ(f.at, round * FrameTime());
  }
}

// Pushes that take longer than a frame (a slow remote display): the classic
// pace drops frames rather than stretching the rounds.
class SlowPushes final : public QObject {
 public:
  SlowPushes(VirtualPaceClock& clock, Clock::duration each) : clock_(clock), each_(each) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) clock_.now += each_;
    return QObject::eventFilter(watched, event);
  }

 private:
  VirtualPaceClock& clock_;
  Clock::duration each_;
};

TEST_F(ClassicPace, DropsFramesRatherThanStretchingRoundsWhenPushesAreSlow) {
  StartWatching(RunPace::Classic);
  SlowPushes slow(*clock, std::chrono::milliseconds(40));
  form->MapBox->installEventFilter(&slow);
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  const int rounds = form->Edit1->text().toInt();
  const Clock::duration took = clock->now - Clock::time_point{};
  EXPECT_GE(took, rounds * kClassicRoundTime);
  // At worst a round's last two pushes both start late.
  EXPECT_LE(took, rounds * (kClassicRoundTime + 2 * std::chrono::milliseconds(40) + FrameTime()));
  EXPECT_EQ(MemoLines(*form->Memo1), RunHeadless(QuickSettings(), kSeed).log);
}

}  // namespace
}  // namespace quillmere::app::test
