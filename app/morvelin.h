#pragma once
// The program's one window: the map view, the evolution chart, the five
// choices of a run, "Start" and "End", the round and iteration boxes and the
// run log, laid out in fixed pixels for 96 dpi.
//
// Between runs, every time the window system asks for the map view to be
// painted, PaintB1 seeds a new population and draws it with an empty chart.
// "Start" performs a whole run inside its click handler without returning to
// the event loop: the window takes no input meanwhile, and requests that
// arise are handled once the run has returned.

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
#include "model/model_state.h"
#include "model/settings.h"
#include "view/canvas.h"

namespace quillmere::app {

class ExposeWatch;
class MemoLog;
class RadioGroupSettings;
class ScreenPusher;
class WindowDisplay;

// The layout's outer size, and the client area it leaves inside a classic
// frame, which the controls fill exactly.
inline constexpr TSize kLayoutOuterSize{700, 620};
inline constexpr TSize kClientSize{692, 593};

class TForm1 final : public QWidget {
 public:
  // clock seeds every population; tests and benchmarks pass a fixed one.
  explicit TForm1(std::unique_ptr<SeedClock> clock = std::make_unique<TimeOfDayClock>(),
                  QWidget* parent = nullptr);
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

  QScrollArea* scrollArea_ = nullptr;
  QWidget* client_ = nullptr;  // the fixed-size area that holds the controls
  std::unique_ptr<Model> model_;
  std::unique_ptr<SeedClock> clock_;
  std::unique_ptr<RadioGroupSettings> settings_;
  std::unique_ptr<ScreenPusher> pusher_;
  std::unique_ptr<WindowDisplay> display_;
  std::unique_ptr<MemoLog> log_;
  std::unique_ptr<ExposeWatch> exposeWatch_;  // last: gone before what it calls
  QMetaObject::Connection focusWatch_;
};

}  // namespace quillmere::app
