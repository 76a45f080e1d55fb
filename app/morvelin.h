// SPDX-License-Identifier: MIT
#pragma once
// The program's one window: the map view, the evolution chart, the five
// choices of a run, "Start" and "End", the round and iteration boxes and the
// run log, laid out in fixed pixels for 96 dpi.
//
// Between runs, every time the window system asks for the map view to be
// painted, PaintB1 seeds a new population and draws it with an empty chart;
// the program's own menus and dialogs closing over the map are no such ask.
// "Start" performs a whole run inside its click handler, at the pace chosen in
// the map view's context menu. The window takes no input meanwhile: between
// frames it serves only what the window system needs to keep it alive, and
// input, close requests and the map's paint requests are handled once the
// run has returned.

#include <cstdint>
#include <memory>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include "app/paint_box.h"
#include "app/radio_group.h"
#include "app/run_pace.h"
#include "app/run_pacer.h"
#include "model/model_state.h"
#include "model/settings.h"
#include "view/canvas.h"

namespace quillmere::app {

class EventHold;
class ExposeWatch;
class MapMenuActions;
class MemoLog;
class OwnWindowCover;
class PaceMenu;
struct SettingGroups;
class ScreenPusher;
class SeedRecorder;
class WindowDisplay;

// The layout's outer size, and the client area it leaves inside a classic
// frame, which the controls fill exactly.
inline constexpr TSize kLayoutOuterSize{700, 620};
inline constexpr TSize kClientSize{692, 593};

class TForm1 final : public QWidget {
 public:
  // clock seeds every population; tests and benchmarks pass a fixed one.
  // paceClock times a watched run; tests may pass one in virtual time.
  explicit TForm1(std::unique_ptr<SeedClock> clock = std::make_unique<TimeOfDayClock>(),
                  std::unique_ptr<PaceClock> paceClock = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The controls, under their layout names, owned by the window.
  PaintBox* MapBox = nullptr;
  PaintBox* ProcessBox = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QFrame* Panel1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  RadioGroup* RadioGroup1 = nullptr;
  RadioGroup* RadioGroup2 = nullptr;
  RadioGroup* RadioGroup3 = nullptr;
  RadioGroup* RadioGroup4 = nullptr;
  RadioGroup* RadioGroup5 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* StaticText1 = nullptr;
  QLabel* StaticText2 = nullptr;

  // Handlers and drawing routines. Sender is whoever raised the event; as on
  // the classic form it is handed on and never used.
  void DefaultValues(QObject* Sender);
  void PaintB1(QObject* Sender);
  void StrategyMap(QObject* Sender);
  void DrawMap(QObject* Sender);
  void ProcessFrame(QObject* Sender);
  void DrawProcess(QObject* Sender, std::int32_t Round);
  void FormCreate(QObject* Sender);
  void BitBtn1Click(QObject* Sender);
  void BitBtn2Click(QObject* Sender);

  const Model& State() const { return *model_; }

  // The pace of the next run; the choice is remembered between sessions.
  RunPace Pace() const { return pace_; }
  void SetPace(RunPace pace);
  PaceMenu& PaceChoice() { return *paceMenu_; }
  // The rest of the map's context menu: replay, saves, legend.
  MapMenuActions& MenuActions() { return *menuActions_; }
  const ScreenPusher& Pusher() const { return *pusher_; }

  // The far corner of the views' background rectangles: the window's outer
  // size, but never less than laid out, so a shrunken window cannot leave
  // part of a box undrawn.
  TSize OuterSize() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateHeadings();
  void CreateBoxes();
  void CreateButtons();
  void CreateTextBoxes();
  void CreateChoices();
  void SetTabOrder();
  void ConnectEvents();
  void WindowExposed(const QRegion& region);
  void ShowPaceMenu(const QPoint& position);

  QScrollArea* scrollArea_ = nullptr;
  QWidget* client_ = nullptr;  // the fixed-size area that holds the controls
  std::unique_ptr<Model> model_;
  std::unique_ptr<SeedRecorder> clock_;  // keeps the seed of the latest seeding
  std::unique_ptr<PaceClock> paceClock_;
  RunPace pace_ = kDefaultPace;
  PaceMenu* paceMenu_ = nullptr;
  MapMenuActions* menuActions_ = nullptr;  // owned by the menu
  OwnWindowCover* cover_ = nullptr;        // owned by the window, as a child
  bool mapPaintHeld_ = false;              // a paint of the map waits for the run's end
  std::unique_ptr<SettingGroups> settings_;
  std::unique_ptr<EventHold> hold_;
  std::unique_ptr<ScreenPusher> pusher_;
  std::unique_ptr<RunPacer> pacer_;
  std::unique_ptr<WindowDisplay> display_;
  std::unique_ptr<MemoLog> log_;
  std::unique_ptr<ExposeWatch> exposeWatch_;  // last: gone before what it calls
  QMetaObject::Connection focusWatch_;
};

}  // namespace quillmere::app
