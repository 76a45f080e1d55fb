// SPDX-License-Identifier: MIT
#include "app/radio_group.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QProxyStyle>

namespace quillmere::app {

// The items' style, with the round mark no taller than a row, so that the
// marks of a group with low rows do not overlap.
class CompactIndicatorStyle final : public QProxyStyle {
 public:
  // Over the application's style, whichever it is.
  CompactIndicatorStyle() : QProxyStyle(QApplication::style()->name()) {}

  void SetLimit(int pixels) { limit_ = pixels; }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight) return std::min(size, limit_);
    return size;
  }

 private:
  int limit_ = 1 << 16;
};

RadioGroup::RadioGroup(const QString& caption, std::span<const std::string_view> items, int columns, QWidget* parent)
    : QGroupBox(caption, parent),
      group_(this),
      columns_(std::max(columns, 1)),
      itemStyle_(std::make_unique<CompactIndicatorStyle>()) {
  setFocusPolicy(Qt::NoFocus);
  int id = 0;
  for (std::string_view text : items) {
    auto* button = new QRadioButton(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), this);
    button->setStyle(itemStyle_.get());
    group_.addButton(button, id++);
  }
  connect(&group_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
    if (checked) itemIndex_ = index;
  });
  SetItemIndex(0);
}

RadioGroup::~RadioGroup() {
  // The items go with the base class, after the style they point to.
  for (QAbstractButton* button : group_.buttons()) button->setStyle(nullptr);
}

int RadioGroup::ItemIndex() const { return itemIndex_; }

void RadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = group_.button(index)) button->setChecked(true);
  MakeSelectedTheTabStop();
}

int RadioGroup::Count() const { return static_cast<int>(group_.buttons().size()); }

QRadioButton& RadioGroup::Item(int index) const { return *static_cast<QRadioButton*>(group_.button(index)); }

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  ArrangeItems();
}

void RadioGroup::ArrangeItems() {
  const int count = Count();
  if (count == 0) return;
  const int rows = (count + columns_ - 1) / columns_;
  const int captionHeight = QFontMetrics(font()).height();
  const int itemsHeight = std::max(height() - captionHeight - 5, rows);
  const int rowHeight = itemsHeight / rows;
  const int top = captionHeight + 1 + (itemsHeight % rows) / 2;
  const int columnWidth = (width() - 10) / columns_;
  itemStyle_->SetLimit(std::max(rowHeight - 1, 7));
  for (int i = 0; i < count; ++i) {
    // Rows may be lower than an item's natural height; items still get just
    // their row, so that each takes the clicks on its own text.
    Item(i).setGeometry(8 + (i / rows) * columnWidth, top + (i % rows) * rowHeight, columnWidth, rowHeight);
  }
}

void RadioGroup::MakeSelectedTheTabStop() {
  // Qt moves the tab stop to whichever item last took the focus; until one
  // has, it must be the selected item, as Tab lands there.
  for (QAbstractButton* button : group_.buttons()) {
    button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

}  // namespace quillmere::app
