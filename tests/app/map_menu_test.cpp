// SPDX-License-Identifier: MIT
// The map's context menu beyond the pace: the command that repeats the last
// run, the saves and the legend, each enabled once it has something to offer;
// and the strategy under the pointer as a tooltip between runs.

#include <gtest/gtest.h>

#include <sstream>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include "app/map_menu_actions.h"
#include "app/strategy_text.h"
#include "form_fixture.h"
#include "model/world_text.h"
#include "view/strategy_colors.h"

namespace quillmere::app::test {
namespace {

// Answers the file dialog and records complaints, in place of the user.
class ScriptedPrompt final : public SavePrompt {
 public:
  QString AskPath(QWidget& /*parent*/, const SaveAsk& /*ask*/) override { return answer; }
  void Complain(QWidget& /*parent*/, const QString& /*title*/, const QString& message) override {
    complaints.push_back(message);
  }
  // The path given to the next save; a null string, as at the start, plays a cancelled dialog.
  QString answer;
  std::vector<QString> complaints;
};

// A shown window whose menu actions ask the scripted prompt, so that no save opens a real dialog
// and waits for a user.
class MapMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowAndWait(*form);
    auto scripted = std::make_unique<ScriptedPrompt>();
    // The pointer is taken before ownership moves to the actions; the tests use it afterwards to
    // set answers and read complaints.
    prompt = scripted.get();
    Actions().SetPrompt(std::move(scripted));
  }

  MapMenuActions& Actions() { return form->MenuActions(); }
  // The fixture's window runs at the instant pace and the click is handled directly, so the run is
  // over when this returns.
  void RunOnce(const Settings& s = QuickSettings()) {
    Choose(*form, s);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  }
  // An exposure of the whole window makes the map seed itself again from the current choices. It
  // is sent, not posted, so it is handled before this returns.
  void Reseed() {
    QExposeEvent event(QRegion(form->rect()));
    QCoreApplication::sendEvent(form->windowHandle(), &event);
  }

  // Triggers a save to `path` and returns the bytes then found there, or none if the file cannot
  // be opened, as after a failed or cancelled save.
  QByteArray SaveWith(MapAction action, const QString& path) {
    prompt->answer = path;
    Actions().Action(action).trigger();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  std::unique_ptr<TForm1> form = MakeForm();
  ScriptedPrompt* prompt = nullptr;
};

TEST_F(MapMenu, ItemsThatNeedARunWaitForOne) {
  const struct {
    MapAction action;
    bool beforeARun;
  } cases[] = {
      {MapAction::CopyReplayCommand, false}, {MapAction::SaveMap, true},        {MapAction::SaveChart, false},
      {MapAction::SaveLog, false},           {MapAction::SavePopulation, true}, {MapAction::Legend, true},
  };
  // Checked on the unused window first; the same table is read again after a run, when every item
  // must be enabled.
  for (const auto& c : cases) EXPECT_EQ(Actions().Action(c.action).isEnabled(), c.beforeARun);
  RunOnce();
  for (const auto& c : cases) EXPECT_TRUE(Actions().Action(c.action).isEnabled());
}

TEST_F(MapMenu, SavesWriteWhatTheWindowShows) {
  RunOnce();
  const QTemporaryDir dir;
  // The file is decoded and compared by pixels, since PNG keeps them exactly while its bytes may
  // depend on the encoder.
  const QImage map = QImage::fromData(SaveWith(MapAction::SaveMap, dir.filePath("map.png")), "PNG");
  EXPECT_TRUE(SamePixels(map, form->MapBox->Image()));
  const QImage chart = QImage::fromData(SaveWith(MapAction::SaveChart, dir.filePath("chart.png")), "PNG");
  EXPECT_TRUE(SamePixels(chart, form->ProcessBox->Image()));
  // The log box's text has no line end after its last line, but the saved file does.
  EXPECT_EQ(SaveWith(MapAction::SaveLog, dir.filePath("log.txt")), (form->Memo1->toPlainText() + "\n").toUtf8());
  std::ostringstream population;
  WriteWorldText(form->State(), population);
  EXPECT_EQ(SaveWith(MapAction::SavePopulation, dir.filePath("population.txt")).toStdString(), population.str());
  EXPECT_TRUE(prompt->complaints.empty());
}

TEST_F(MapMenu, AFailedSaveSaysWhyAndACancelledOneDoesNothing) {
  const QTemporaryDir dir;
  SaveWith(MapAction::SaveMap, dir.filePath("no-such-folder/map.png"));
  ASSERT_EQ(prompt->complaints.size(), 1u);
  EXPECT_TRUE(prompt->complaints[0].contains("no-such-folder")) << prompt->complaints[0].toStdString();
  EXPECT_TRUE(prompt->complaints[0].contains("No such file or directory")) << prompt->complaints[0].toStdString();

  // The null path cancels this save, so the complaint count must stay at the one from the failed
  // save above.
  SaveWith(MapAction::SavePopulation, QString());
  EXPECT_EQ(prompt->complaints.size(), 1u);
  // Neither attempt may leave a file or create the missing folder.
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// The standard dialog opens in the folder last saved to and remembers the next.
TEST(DialogSavePrompt, OpensInTheLastFolderAndRemembersTheNext) {
  const QTemporaryDir first;
  const QTemporaryDir second;
  RememberSaveFolder(first.path());
  QWidget parent;
  QString openedIn;
  // AskPath does not return until the dialog closes, so the answer is scheduled beforehand and
  // runs inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    openedIn = dialog->directory().absolutePath();
    dialog->selectFile(QDir(second.path()).filePath("map.png"));
    // QFileDialog makes accept() protected; through the base class it is public, and the virtual
    // call still reaches the file dialog's version.
    static_cast<QDialog*>(dialog)->accept();
  });
  DialogSavePrompt prompt;
  const QString chosen = prompt.AskPath(parent, {"Save map", "quillmere-map.png", "PNG images (*.png)"});
  EXPECT_EQ(openedIn, QDir(first.path()).absolutePath());
  EXPECT_EQ(chosen, QDir(second.path()).filePath("map.png"));
  EXPECT_EQ(RememberedSaveFolder(), QDir(second.path()).absolutePath());
}

TEST_F(MapMenu, TheLegendShowsTheMapsColoursForEachDimSize) {
  for (int item = 0; item < static_cast<int>(kDimSizeItems.size()); ++item) {
    ClickItem(*form->RadioGroup3, item);
    // The map must be drawn for the DimSize just chosen before its colours are compared with the
    // legend.
    Reseed();
    Actions().Action(MapAction::Legend).trigger();
    LegendWindow* legend = Actions().Legend();
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->isVisible());
    EXPECT_FALSE(legend->isModal());
    const int dimSize = kDimSizeValues[static_cast<std::size_t>(item)];
    ASSERT_EQ(legend->DimSize(), dimSize);
    const QImage swatches = legend->grab().toImage();
    // Strategies are numbered from 1 to 2 to the power dimSize, so a dimSize of 2 gives four
    // swatches.
    for (int strategy = 1; strategy <= 1 << dimSize; ++strategy) {
      const QPoint centre = legend->SwatchRect(strategy).center();
      ASSERT_TRUE(swatches.rect().contains(centre)) << strategy;
      EXPECT_EQ(ColorAt(swatches, centre.x(), centre.y()), StrategyColor(strategy, dimSize)) << strategy;
    }
    const Model& model = form->State();
    for (int X = 1; X <= kGridSize; ++X) {
      for (int Y = 1; Y <= kGridSize; ++Y) {
        const QPoint swatch = legend->SwatchRect(model.StrategyNo(X, Y)).center();
        // Cells are 8 pixels wide, so 8 * X - 4 is the middle of column X: 4 for the first and 396
        // for the fiftieth. An assertion stops at the first wrong cell instead of reporting
        // thousands.
        ASSERT_EQ(ColorAt(form->MapBox->Image(), 8 * X - 4, 8 * Y - 4), ColorAt(swatches, swatch.x(), swatch.y()));
      }
    }
  }
}

TEST_F(MapMenu, ACellsTooltipNamesItsStrategy) {
  RunOnce();
  const Model& model = form->State();
  for (const QPoint cell : {QPoint(1, 1), QPoint(50, 50), QPoint(17, 33)}) {
    // A point inside the cell but off its centre: cell (17, 33) covers x 128 to 135 and y 256 to
    // 263, and gives (133, 258). That cell's unequal coordinates would also reveal swapped axes.
    const QPoint at(8 * cell.x() - 3, 8 * cell.y() - 6);
    QHelpEvent request(QEvent::ToolTip, at, form->MapBox->mapToGlobal(at));
    QCoreApplication::sendEvent(form->MapBox, &request);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), StrategyText(model.StrategyNo(cell.x(), cell.y()), model.DimSize));
  }
  // The tip belongs to the whole application and would otherwise stay up into the next test.
  QToolTip::hideText();
}

TEST(MapCellTipsDuringARun, AreNotShown) {
  // The quick pace makes the run serve events at its frames, and the virtual clock keeps it from
  // really waiting.
  auto form = MakeForm(RunPace::Quick, std::make_unique<VirtualPaceClock>());
  ShowAndWait(*form);
  Choose(*form, QuickSettings());
  QToolTip::hideText();
  // hideText() may take effect after a short delay, so a tip left from earlier is waited out
  // first.
  ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
  const QPoint at(100, 100);
  // Posting leaves the request in the queue until the run serves it; the queue takes ownership of
  // the event, hence the new.
  QCoreApplication::postEvent(form->MapBox, new QHelpEvent(QEvent::ToolTip, at, form->MapBox->mapToGlobal(at)));
  form->BitBtn1Click(form->BitBtn1);  // serves posted events between frames
  EXPECT_FALSE(QToolTip::isVisible());
}

// The copied command, run through the shell and the runner, logs what the window logged.
TEST(ReplayCommand, RepeatsTheWindowsRunInTheRunner) {
  Settings other = QuickSettings();
  other.dimSize = kDimSizeValues[0];
  other.initialDist = kInitialDistValues[2];
  other.pMutation = 0.1;
  Settings blankItems = QuickSettings();  // " 4" and " 0" are written without their blanks
  blankItems.dimSize = kDimSizeValues[2];
  blankItems.distancePar = kDistanceParValues[1];
  blankItems.initialDist = kInitialDistValues[3];
  blankItems.pMutation = 0.2;
  const QLocale previous;
  // Set before any window is made, so that the window's log has the same decimal separator as the
  // runner's output.
  QLocale::setDefault(QLocale::c());  // the runner writes a decimal point
  for (const Settings& s : {QuickSettings(), other, blankItems}) {
    // The seed differs from run to run, so the outputs can agree only if the copied command
    // carries it.
    TForm1 form;  // seeded from the clock, as a user's window
    form.SetPace(RunPace::Instant);
    ShowAndWait(form);
    Choose(form, s);
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    form.MenuActions().Action(MapAction::CopyReplayCommand).trigger();
    const QString command = QGuiApplication::clipboard()->text();
    ASSERT_TRUE(command.startsWith("quillmere-cli run ")) << command.toStdString();

    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Putting the built runner's folder first makes the bare program name in the command resolve
    // to it.
    environment.insert("PATH", QStringLiteral(QUILLMERE_CLI_DIR ":") + environment.value("PATH"));
    shell.setProcessEnvironment(environment);
    // A real shell splits and unquotes the text, as when a user pastes it into a terminal.
    shell.start("/bin/sh", {"-c", command});
    ASSERT_TRUE(shell.waitForFinished(120000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(shell.readAllStandardOutput());
    // The runner ends its last line, which the log box does not.
    EXPECT_EQ(out, form.Memo1->toPlainText() + "\n") << command.toStdString();
  }
  QLocale::setDefault(previous);
}

TEST(ReplayCommand, SpellsEverySettingAsTheRunnerTakesIt) {
  Settings s;
  s.maxRounds = 500;
  s.pMutation = 0.1;
  s.dimSize = kDimSizeValues[0];
  s.initialDist = kInitialDistValues[2];
  s.distancePar = kDistanceParValues[0];
  // A seed of 0 is written out like any other value.
  EXPECT_EQ(ReplayCommand({s, 0}),
            "quillmere-cli run --rounds 500 --pmutation 0.1 --dimsize 1 --initial-dist 3:1:1:3 --distance nb --seed 0");
  // Default settings are spelled out too, so the command does not lean on the runner's own
  // defaults.
  EXPECT_EQ(
      ReplayCommand({Settings{}, 86399999}),
      "quillmere-cli run --rounds 50 --pmutation 0.5 --dimsize 2 --initial-dist 0.4 --distance 4 --seed 86399999");
}

TEST(ShellQuoted, QuotesOnlyWhatAShellWouldReadOtherwise) {
  // Colons, dots and leading dashes stay bare, while blanks, an empty word and characters the
  // shell expands need quotes. A single quote cannot stand inside single quotes, so it's becomes
  // three joined pieces: 'it', an escaped quote and 's'.
  const struct {
    const char* word;
    const char* quoted;
  } cases[] = {
      {"3:1:1:3", "3:1:1:3"}, {"0.5", "0.5"},         {"--seed", "--seed"}, {" 0", "' 0'"}, {"", "''"},
      {"a b", "'a b'"},       {"it's", "'it'\\''s'"}, {"$HOME", "'$HOME'"}, {"*", "'*'"},   {"a;b", "'a;b'"},
      {"~/x", "'~/x'"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShellQuoted(c.word), c.quoted) << c.word;
}

TEST(TraitsText, WritesTheFirstTraitFirst) {
  // The text is strategy - 1 in binary, padded to dimSize digits: strategy 7 with four traits is
  // 6, written 0110.
  const struct {
    int strategy;
    int dimSize;
    const char* traits;
  } cases[] = {
      {1, 1, "0"},  {2, 1, "1"},    {1, 2, "00"},   {3, 2, "10"},
      {4, 2, "11"}, {2, 4, "0001"}, {7, 4, "0110"}, {16, 4, "1111"},
  };
  for (const auto& c : cases) EXPECT_EQ(TraitsText(c.strategy, c.dimSize), c.traits) << c.strategy << "/" << c.dimSize;
}

}  // namespace
}  // namespace quillmere::app::test
