// SPDX-License-Identifier: MIT
#pragma once
// What the map's context menu offers beside the pace: the command that
// repeats the last run, saving the map, the chart, the log and the
// population, and the legend. Items that need a run stay disabled until one
// has been made. Nothing here touches the run settings or the form.

#include <functional>
#include <memory>
#include <optional>

#include <QMenu>
#include <QObject>
#include <QPlainTextEdit>

#include "app/legend_window.h"
#include "app/paint_box.h"
#include "app/replay_command.h"
#include "app/save_prompt.h"
#include "model/model_state.h"

namespace quillmere::app {

enum class MapAction { CopyReplayCommand, SaveMap, SaveChart, SaveLog, SavePopulation, Legend };

struct MapMenuParts {
  QMenu& menu;
  QWidget& window;  // parent of the dialogs and the legend
  PaintBox& map;
  PaintBox& chart;
  const QPlainTextEdit& log;
  const Model& model;
};

class MapMenuActions final : public QObject {
 public:
  MapMenuActions(MapMenuParts parts, std::unique_ptr<SavePrompt> prompt);

  // A run has been made with these settings and seed.
  void RunMade(const RunRecord& run);
  // A population of this DimSize is about to be shown; the legend follows.
  void Seeding(int dimSize);

  QAction& Action(MapAction which);
  LegendWindow* Legend() { return legend_; }  // null until first opened
  void SetPrompt(std::unique_ptr<SavePrompt> prompt) { prompt_ = std::move(prompt); }

 private:
  void AddActions();
  void CopyReplayCommand();
  void Save(const SaveAsk& ask, const std::function<bool(QIODevice&)>& write);
  void ShowLegend();

  MapMenuParts parts_;
  std::unique_ptr<SavePrompt> prompt_;
  std::optional<RunRecord> lastRun_;
  LegendWindow* legend_ = nullptr;  // owned by the window
};

}  // namespace quillmere::app
