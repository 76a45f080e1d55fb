// SPDX-License-Identifier: MIT
#pragma once
// The map view's context menu: the three paces of a run, the current one
// checked. It lives beside the designed form rather than in it, so the
// layout stays as it is.

#include <functional>

#include <QMenu>

#include "app/run_pace.h"

namespace quillmere::app {

class PaceMenu final : public QMenu {
 public:
  // chosen hears every pace the user picks.
  PaceMenu(RunPace current, std::function<void(RunPace)> chosen, QWidget* parent);

  void Check(RunPace pace);
  QAction& ActionOf(RunPace pace);
};

}  // namespace quillmere::app
