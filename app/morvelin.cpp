// SPDX-License-Identifier: MIT
#include "app/morvelin.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/button_glyphs.h"
#include "app/event_hold.h"
#include "app/expose_watch.h"
#include "app/layout_look.h"
#include "app/map_cell_tips.h"
#include "app/map_menu_actions.h"
#include "app/memo_log.h"
#include "app/own_window_cover.h"
#include "app/pace_menu.h"
#include "app/run_pacer.h"
#include "app/screen_pusher.h"
#include "app/seed_recorder.h"
#include "app/window_display.h"
#include "app/window_items.h"
#include "app/window_settings.h"
#include "dynamics/log_writer.h"
#include "dynamics/run.h"
#include "model/initial_population.h"
#include "view/chart_view.h"
#include "view/map_view.h"

namespace quillmere::app {
namespace {

TColor ToTColor(const QColor& color) {
  return static_cast<TColor>(color.red()) | static_cast<TColor>(color.green()) << 8 |
         static_cast<TColor>(color.blue()) << 16;
}

// Every control carries its layout name, for lookups and accessibility.
template <class Control, class... Args>
Control* Make(const char* name, QWidget* parent, Args&&... args) {
  auto* control = new Control(std::forward<Args>(args)..., parent);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// Sized to its text: the layout's size, grown where the stand-in font needs
// more room than the intended one did.
QLabel* MakeLabel(const char* name, const QString& text, QRect geometry, QWidget* parent) {
  auto* label = Make<QLabel>(name, parent, text);
  label->setFont(LayoutFont(Face::PGothic, 16, true));
  label->setAlignment(Qt::AlignCenter);
  SetColors(*label, Fixed(clNavy), Fixed(clWhite));
  const QFontMetrics metrics(label->font());
  geometry.setWidth(std::max(geometry.width(), metrics.horizontalAdvance(text)));
  geometry.setHeight(std::max(geometry.height(), metrics.height()));
  label->setGeometry(geometry);
  return label;
}

struct TextLook {
  QFont font;
  QColor background;
  QColor text;
};

QLabel* MakeStaticText(const char* name, const QString& text, const QRect& geometry, const TextLook& look,
                       QWidget* parent) {
  auto* label = Make<QLabel>(name, parent, text);
  label->setFont(look.font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetColors(*label, look.background, look.text);
  label->setGeometry(geometry);
  return label;
}

struct ChoiceLook {
  std::span<const std::string_view> items;
  int columns;
  Face face;
  int selected;
};

RadioGroup* MakeChoice(const char* name, const QString& caption, const ChoiceLook& look, const QRect& geometry,
                       QWidget* parent) {
  auto* group = Make<RadioGroup>(name, parent, caption, look.items, look.columns);
  group->setFont(LayoutFont(look.face, 13, true));
  SetColors(*group, SystemColorOf(SystemColor::ButtonFace, group->palette()), Fixed(clNavy));
  group->setGeometry(geometry);
  group->SetItemIndex(look.selected);
  return group;
}

QPushButton* MakeButton(const char* name, const QString& caption, const QImage& glyph, const QRect& geometry,
                        QWidget* parent) {
  auto* button = Make<QPushButton>(name, parent, GlyphIcon(glyph), caption);
  button->setIconSize(QSize(kGlyphSize, kGlyphSize));
  button->setFont(LayoutFont(Face::Gothic, 13, true));
  button->setAutoDefault(true);  // Enter presses a focused button
  button->setGeometry(geometry);
  return button;
}

QLineEdit* MakeEdit(const char* name, const QRect& geometry, QWidget* parent) {
  auto* edit = Make<QLineEdit>(name, parent);
  edit->setFont(LayoutFont(Face::PGothic, 13));
  edit->setGeometry(geometry);
  return edit;
}

}  // namespace

TForm1::TForm1(std::unique_ptr<SeedClock> clock, std::unique_ptr<PaceClock> paceClock, QWidget* parent)
    : QWidget(parent),
      model_(std::make_unique<Model>()),
      clock_(std::make_unique<SeedRecorder>(std::move(clock))),
      paceClock_(paceClock != nullptr ? std::move(paceClock) : std::make_unique<SteadyPaceClock>()),
      pace_(RememberedPace()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Quillmere"));
  setFont(LayoutFont(Face::PGothic, 12));
  SetColors(*this, SystemColorOf(SystemColor::ButtonFace, palette()),
            SystemColorOf(SystemColor::WindowText, palette()));
  resize(kClientSize.width, kClientSize.height);
  move(110, 58);

  // Scroll bars appear when the window is made smaller than its controls.
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  client_ = new QWidget;
  client_->setFixedSize(kClientSize.width, kClientSize.height);
  scrollArea_->setWidget(client_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scrollArea_);

  // Creation order is stacking order: later controls lie above earlier ones.
  CreateHeadings();
  CreateBoxes();
  CreateButtons();
  CreateTextBoxes();
  CreateChoices();
  SetTabOrder();
  ConnectEvents();
  BitBtn1->setFocus();
  FormCreate(this);
}

// Focus changes go on while the base class tears the children down; the
// watch must not reach a form that is no longer one.
TForm1::~TForm1() { disconnect(focusWatch_); }

void TForm1::CreateHeadings() {
  Label3 = MakeLabel("Label3", QStringLiteral("Iteration"), QRect(464, 54, 67, 16), client_);
  Label2 = MakeLabel("Label2", QStringLiteral("Round"), QRect(480, 24, 48, 16), client_);
}

void TForm1::CreateBoxes() {
  MapBox = Make<PaintBox>("MapBox", client_, MapWidth, MapHeight, clBlack);
  MapBox->move(24, 40);
  MapBox->setFont(LayoutFont(Face::TimesNewRoman, 12));
  const TColor windowColor = ToTColor(palette().color(QPalette::Window));
  ProcessBox = Make<PaintBox>("ProcessBox", client_, ChartWidth, ChartHeight, windowColor);
  ProcessBox->move(432, 88);

  Panel1 = Make<QFrame>("Panel1", client_);
  Panel1->setFrameStyle(QFrame::WinPanel | QFrame::Raised);  // raised outer and inner bevel
  SetColors(*Panel1, SystemColorOf(SystemColor::ScrollBar, palette()), palette().color(QPalette::WindowText));
  Panel1->setGeometry(200, 448, 457, 129);
  RadioGroup2 = MakeChoice("RadioGroup2", QStringLiteral("Pmutation"),
                           {kPMutationItems, 1, Face::Gothic, kDefaultPMutationItem}, QRect(8, 64, 113, 49), Panel1);
}

void TForm1::CreateButtons() {
  BitBtn1 = MakeButton("BitBtn1", QStringLiteral("Start"), StartGlyph(), QRect(568, 496, 75, 25), client_);
  BitBtn2 = MakeButton("BitBtn2", QStringLiteral("End"), EndGlyph(), QRect(568, 536, 75, 24), client_);
  BitBtn2->setDefault(true);
}

void TForm1::CreateTextBoxes() {
  Edit1 = MakeEdit("Edit1", QRect(536, 24, 40, 21), client_);
  Edit2 = MakeEdit("Edit2", QRect(536, 54, 40, 21), client_);
  Memo1 = Make<QPlainTextEdit>("Memo1", client_);
  // The log is plain ASCII, which needs no text shaping; skipping it makes
  // the lines that a run appends cheaper to lay out and to paint.
  QFont logFont = font();
  logFont.setStyleStrategy(QFont::PreferNoShaping);
  Memo1->setFont(logFont);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setTabChangesFocus(true);
  Memo1->setGeometry(24, 448, 161, 145);
}

void TForm1::CreateChoices() {
  const QPalette& p = palette();
  RadioGroup1 = MakeChoice("RadioGroup1", QStringLiteral("Rounds"), {kRoundsItems, 2, Face::Gothic, kDefaultRoundsItem},
                           QRect(208, 456, 113, 50), client_);
  StaticText1 = MakeStaticText(
      "StaticText1", QStringLiteral("Vorandel Simulation"), QRect(61, 2, 241, 31),
      {LayoutFont(Face::ArialBlack, 19), SystemColorOf(SystemColor::InfoBackground, p), Fixed(clNavy)}, client_);
  StaticText2 = MakeStaticText("StaticText2", QStringLiteral("Demo Version"), QRect(342, 8, 104, 22),
                               {LayoutFont(Face::ArialBlack, 13), SystemColorOf(SystemColor::HighlightText, p),
                                SystemColorOf(SystemColor::WindowText, p)},
                               client_);
  RadioGroup3 = MakeChoice("RadioGroup3", QStringLiteral("DimSize"),
                           {kDimSizeItems, 2, Face::PGothic, kDefaultDimSizeItem}, QRect(336, 456, 97, 49), client_);
  RadioGroup4 =
      MakeChoice("RadioGroup4", QStringLiteral("Initial Dist"),
                 {kInitialDistItems, 2, Face::PGothic, kDefaultInitialDistItem}, QRect(336, 512, 145, 49), client_);
  RadioGroup5 =
      MakeChoice("RadioGroup5", QStringLiteral("Distance Par"),
                 {kDistanceParItems, 2, Face::PGothic, kDefaultDistanceParItem}, QRect(440, 456, 97, 57), client_);
}

void TForm1::SetTabOrder() {
  std::vector<QWidget*> chain{BitBtn1, BitBtn2};
  const auto addItems = [&chain](const RadioGroup& group) {
    for (int i = 0; i < group.Count(); ++i) chain.push_back(&group.Item(i));
  };
  addItems(*RadioGroup2);  // inside Panel1, at the panel's place
  chain.insert(chain.end(), {Edit1, Edit2, Memo1});
  for (const RadioGroup* group : {RadioGroup1, RadioGroup3, RadioGroup4, RadioGroup5}) addItems(*group);
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TForm1::ConnectEvents() {
  settings_ = std::make_unique<SettingGroups>(
      SettingGroups{*RadioGroup1, *RadioGroup2, *RadioGroup3, *RadioGroup4, *RadioGroup5});
  hold_ = std::make_unique<EventHold>(*this);
  pusher_ = std::make_unique<ScreenPusher>(PushedWidgets{*MapBox, *ProcessBox, *Edit1, *Edit2, *Memo1},
                                           [this] { return paceClock_->Now(); });
  pacer_ = std::make_unique<RunPacer>(*pusher_, *paceClock_, [this] { hold_->Serve(); });
  display_ = std::make_unique<WindowDisplay>(
      *MapBox, *ProcessBox, *model_, [this] { return OuterSize(); }, *pusher_, *pacer_);
  log_ = std::make_unique<MemoLog>(*pusher_);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(BitBtn2); });
  paceMenu_ = new PaceMenu(
      pace_, [this](RunPace pace) { SetPace(pace); }, this);
  menuActions_ = new MapMenuActions({*paceMenu_, *this, *MapBox, *ProcessBox, *Memo1, *model_},
                                    std::make_unique<DialogSavePrompt>());
  new MapCellTips(*MapBox, *model_, [this] { return hold_->Holding(); });
  MapBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MapBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowPaceMenu(at); });
  // While "Start" has the focus, Enter presses it, and it wears the default
  // button's frame instead of "End".
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                        [this](QWidget*, QWidget* now) { BitBtn2->setDefault(now != BitBtn1); });
  cover_ = new OwnWindowCover(*this);
  winId();  // the native window exists from here on, still hidden
  exposeWatch_ =
      std::make_unique<ExposeWatch>(*windowHandle(), [this](const QRegion& region) { WindowExposed(region); });
}

TSize TForm1::OuterSize() const {
  const QSize size = frameGeometry().size().expandedTo(QSize(kLayoutOuterSize.width, kLayoutOuterSize.height));
  return TSize{size.width(), size.height()};
}

void TForm1::WindowExposed(const QRegion& region) {
  const QRegion mapArea = MapBox->visibleRegion().translated(MapBox->mapTo(this, QPoint(0, 0)));
  // Where only our own menus, tooltips or dialogs lay, the map's picture is
  // intact beneath them: that request is ours, not the window system's.
  if (!cover_->Uncovered(region).intersects(mapArea)) return;
  // During a run the window system gets the boxes' pictures as they are;
  // the new population waits until the run has returned.
  if (hold_->Holding()) {
    if (std::exchange(mapPaintHeld_, true)) return;
    hold_->Defer([this] {
      mapPaintHeld_ = false;
      PaintB1(MapBox);
    });
  } else {
    PaintB1(MapBox);
  }
}

void TForm1::ShowPaceMenu(const QPoint& position) {
  paceMenu_->Check(pace_);
  paceMenu_->popup(MapBox->mapToGlobal(position));
}

void TForm1::SetPace(RunPace pace) {
  pace_ = pace;
  paceMenu_->Check(pace);
  RememberPace(pace);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  // Enter reaches the window from controls that do not take it themselves
  // (the buttons press themselves, the log breaks the line): it presses the
  // default button, "End".
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    BitBtn2->click();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm1::DefaultValues(QObject* /*Sender*/) {
  quillmere::DefaultValues(*model_, ChosenSettings(*settings_), *clock_);
}

void TForm1::PaintB1(QObject* Sender) {
  // MapBox is fixed at MapWidth x MapHeight, the size the map is drawn for.
  DefaultValues(Sender);
  menuActions_->Seeding(model_->DimSize);
  StrategyMap(Sender);
  DrawMap(Sender);
  ProcessFrame(Sender);
  pusher_->Push();
}

void TForm1::StrategyMap(QObject* /*Sender*/) { display_->StrategyMap(); }
void TForm1::DrawMap(QObject* /*Sender*/) { display_->DrawMap(); }
void TForm1::ProcessFrame(QObject* /*Sender*/) { display_->ProcessFrame(); }
void TForm1::DrawProcess(QObject* /*Sender*/, std::int32_t Round) { display_->DrawProcess(Round); }

void TForm1::FormCreate(QObject* Sender) { PaintB1(Sender); }

void TForm1::BitBtn1Click(QObject* /*Sender*/) {
  const EventHold::Scope holding(*hold_);
  pacer_->Begin(pace_, FrameInterval(screen()));
  const Settings chosen = ChosenSettings(*settings_);  // no choice can change until the run returns
  menuActions_->Seeding(chosen.dimSize);
  Run run(*model_, chosen, clock_->Read());
  LogWriter log(*log_, DecimalSeparatorOf(QLocale()));
  run.KeepScores(false);
  // The log and the drawing of each step come before the pacer brings them up.
  run.Observe(log);
  run.Observe(*display_);
  run.Observe(*pacer_);
  run.Execute();
  menuActions_->RunMade({chosen, clock_->Last()});
  pacer_->Finish();
}

void TForm1::BitBtn2Click(QObject* /*Sender*/) { close(); }

}  // namespace quillmere::app
