// SPDX-License-Identifier: MIT
#pragma once
// A captioned group of radio items, exactly one of them selected, laid out in
// columns that fill from the top down: as many rows as the item count divided
// by the column count, rounded up, sharing the height below the caption.
// Tab reaches the group at its selected item; the arrow keys move within it.

#include <memory>
#include <span>
#include <string_view>

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

namespace quillmere::app {

class CompactIndicatorStyle;

class RadioGroup final : public QGroupBox {
 public:
  RadioGroup(const QString& caption, std::span<const std::string_view> items, int columns, QWidget* parent);
  ~RadioGroup() override;
  RadioGroup(const RadioGroup&) = delete;
  RadioGroup& operator=(const RadioGroup&) = delete;

  int ItemIndex() const;  // counted from 0
  void SetItemIndex(int index);
  int Count() const;
  QRadioButton& Item(int index) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ArrangeItems();
  void MakeSelectedTheTabStop();

  QButtonGroup group_;
  int columns_;
  // The selected item, kept as it changes: a run asks for it at every trial.
  int itemIndex_ = -1;
  std::unique_ptr<CompactIndicatorStyle> itemStyle_;
};

}  // namespace quillmere::app
