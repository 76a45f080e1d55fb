// SPDX-License-Identifier: MIT
#include "app/map_menu_actions.h"

#include <array>
#include <sstream>
#include <string>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include "app/save_file.h"
#include "model/world_text.h"

namespace quillmere::app {
namespace {

// Fills the map's menu from one table and carries out the chosen items. A row ties a MapAction to
// its label, to whether it waits for a run, and to a key that becomes the QAction's object name,
// by which Action finds it again. The save items differ only in their dialog texts and in the
// writer they hand to Save. RunMade keeps the record that CopyReplayCommand later turns into text,
// and enables the items that were waiting for it.
struct ActionName {
  MapAction action;
  const char* key;
  const char* label;
  bool needsRun;
};

// Row order is menu order. A new MapAction needs a row with its own key here, or NameOf falls back
// to the first row.
constexpr std::array<ActionName, 6> kActionNames{{
    {MapAction::CopyReplayCommand, "copyReplayCommand", "Copy replay command", true},
    {MapAction::SaveMap, "saveMap", "Save map...", false},
    {MapAction::SaveChart, "saveChart", "Save chart...", true},
    {MapAction::SaveLog, "saveLog", "Save log...", true},
    {MapAction::SavePopulation, "savePopulation", "Save population...", false},
    {MapAction::Legend, "legend", "Legend", false},
}};

const ActionName& NameOf(MapAction action) {
  for (const ActionName& name : kActionNames)
    if (name.action == action) return name;
  return kActionNames.front();
}

bool WritePng(const QImage& image, QIODevice& device) { return image.save(&device, "PNG"); }

// A short write counts as failure, as does the -1 that write returns on an error.
bool WriteText(const QByteArray& bytes, QIODevice& device) { return device.write(bytes) == bytes.size(); }

}  // namespace

// The menu owns this object, while parts_ holds only references, so the widgets and the model must
// outlive its use.
MapMenuActions::MapMenuActions(MapMenuParts parts, std::unique_ptr<SavePrompt> prompt)
    : QObject(&parts.menu), parts_(parts), prompt_(std::move(prompt)) {
  AddActions();
}

void MapMenuActions::AddActions() {
  for (const ActionName& name : kActionNames) {
    // The separators set the legend apart at the end and keep the copy and save items together as
    // one group.
    if (name.action == MapAction::CopyReplayCommand || name.action == MapAction::Legend) parts_.menu.addSeparator();
    QAction* action = parts_.menu.addAction(QString::fromLatin1(name.label));
    action->setObjectName(QString::fromLatin1(name.key));
    action->setEnabled(!name.needsRun);
  }
  // Can be used only after the loop above, since Action looks the items up by the names given
  // there.
  const auto on = [this](MapAction which, auto handler) {
    connect(&Action(which), &QAction::triggered, this, handler);
  };
  on(MapAction::CopyReplayCommand, [this] { CopyReplayCommand(); });
  on(MapAction::SaveMap, [this] {
    Save({QStringLiteral("Save map"), QStringLiteral("quillmere-map.png"), QStringLiteral("PNG images (*.png)")},
         [this](QIODevice& device) { return WritePng(parts_.map.Image(), device); });
  });
  on(MapAction::SaveChart, [this] {
    Save({QStringLiteral("Save chart"), QStringLiteral("quillmere-chart.png"), QStringLiteral("PNG images (*.png)")},
         [this](QIODevice& device) { return WritePng(parts_.chart.Image(), device); });
  });
  on(MapAction::SaveLog, [this] {
    Save({QStringLiteral("Save log"), QStringLiteral("quillmere-log.txt"), QStringLiteral("Text files (*.txt)")},
         [this](QIODevice& device) {
           // toPlainText puts no line break after the last line, so one is added to end it.
           return WriteText((parts_.log.toPlainText() + QLatin1Char('\n')).toUtf8(), device);
         });
  });
  on(MapAction::SavePopulation, [this] {
    Save({QStringLiteral("Save population"), QStringLiteral("quillmere-population.txt"),
          QStringLiteral("Text files (*.txt)")},
         [this](QIODevice& device) {
           std::ostringstream text;
           WriteWorldText(parts_.model, text);
           return WriteText(QByteArray::fromStdString(text.str()), device);
         });
  });
  on(MapAction::Legend, [this] { ShowLegend(); });
}

QAction& MapMenuActions::Action(MapAction which) {
  // The result is dereferenced unchecked: the items must already exist and keep their object
  // names.
  return *parts_.menu.findChild<QAction*>(QString::fromLatin1(NameOf(which).key));
}

void MapMenuActions::RunMade(const RunRecord& run) {
  lastRun_ = run;
  for (const ActionName& name : kActionNames) Action(name.action).setEnabled(true);
}

void MapMenuActions::Seeding(int dimSize) {
  // Nothing is lost while no legend exists, as ShowLegend reads the DimSize from the model when it
  // opens one.
  if (legend_ != nullptr) legend_->ShowStrategies(dimSize);
}

void MapMenuActions::CopyReplayCommand() {
  if (!lastRun_) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(ReplayCommand(*lastRun_)));
}

// The writer runs only after a path has been chosen, so the file gets the picture or text as it is
// then, not as it was when the menu opened.
void MapMenuActions::Save(const SaveAsk& ask, const std::function<bool(QIODevice&)>& write) {
  const QString path = prompt_->AskPath(parts_.window, ask);
  // An empty path ends the save without a message.
  if (path.isEmpty()) return;
  // SaveWhole returns the reason for a failure; an empty one means success.
  if (const QString reason = SaveWhole(path, write); !reason.isEmpty()) {
    prompt_->Complain(parts_.window, ask.title,
                      QStringLiteral("Could not save to %1: %2").arg(QDir::toNativeSeparators(path), reason));
  }
}

void MapMenuActions::ShowLegend() {
  // Made once and then reused, and placed only at that time, so a legend that the user has moved
  // stays where it was put.
  if (legend_ == nullptr) {
    legend_ = new LegendWindow(&parts_.window);
    // Beside the main window, clear of the map.
    legend_->move(parts_.window.frameGeometry().topRight() + QPoint(8, 0));
  }
  // Set at every opening, before showing, so the window appears with the right rows and size.
  legend_->ShowStrategies(parts_.model.DimSize);
  legend_->show();
  legend_->raise();
}

}  // namespace quillmere::app
