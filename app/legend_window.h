// SPDX-License-Identifier: MIT
#pragma once
// The legend: a small window beside the main one listing every strategy of
// the map's DimSize, each with a swatch drawn as the map draws its cells (the
// same palette, the same black frame), its number and its traits. It does
// not block the main window and follows the map when a new DimSize is seeded.

#include <QRect>
#include <QWidget>

namespace quillmere::app {

class LegendWindow final : public QWidget {
 public:
  explicit LegendWindow(QWidget* parent);

  void ShowStrategies(int dimSize);
  int DimSize() const { return dimSize_; }

  // Where strategy `strategy` (1..2^DimSize) has its swatch.
  QRect SwatchRect(int strategy) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int RowHeight() const;
  int Strategies() const { return 1 << dimSize_; }

  int dimSize_ = 1;
};

}  // namespace quillmere::app
