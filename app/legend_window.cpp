// SPDX-License-Identifier: MIT
#include "app/legend_window.h"

#include <algorithm>
#include <cstdint>

#include <QFontMetrics>
#include <QPainter>

#include "app/layout_look.h"
#include "app/strategy_text.h"
#include "view/strategy_colors.h"

namespace quillmere::app {
namespace {

constexpr int kMargin = 8;
constexpr int kSwatch = 16;  // two map cells wide
constexpr int kGap = 8;

}  // namespace

LegendWindow::LegendWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("Legend"));
  setWindowTitle(QStringLiteral("Legend"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

int LegendWindow::RowHeight() const { return std::max(kSwatch, fontMetrics().height()) + 4; }

void LegendWindow::ShowStrategies(int dimSize) {
  dimSize_ = dimSize;
  const QFontMetrics metrics = fontMetrics();
  // As wide as the widest of the window's legends at least, so that its
  // title fits and it does not change width with the DimSize.
  const int textWidth = std::max(metrics.horizontalAdvance(StrategyText(Strategies(), dimSize_)),
                                 metrics.horizontalAdvance(StrategyText(16, 4)));
  setFixedSize(2 * kMargin + kSwatch + kGap + textWidth, 2 * kMargin + Strategies() * RowHeight());
  update();
}

QRect LegendWindow::SwatchRect(int strategy) const {
  const int top = kMargin + (strategy - 1) * RowHeight() + (RowHeight() - kSwatch) / 2;
  return QRect(kMargin, top, kSwatch, kSwatch);
}

void LegendWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  for (int strategy = 1; strategy <= Strategies(); ++strategy) {
    const QRect swatch = SwatchRect(strategy);
    const TColor color = StrategyColor(static_cast<std::uint8_t>(strategy), static_cast<std::uint8_t>(dimSize_));
    painter.fillRect(swatch, Qt::black);  // framed in black like a map cell
    painter.fillRect(swatch.adjusted(1, 1, -1, -1), Fixed(color));
    const QRect text(swatch.right() + 1 + kGap, kMargin + (strategy - 1) * RowHeight(), width(), RowHeight());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, StrategyText(strategy, dimSize_));
  }
}

}  // namespace quillmere::app
