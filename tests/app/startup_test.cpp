// SPDX-License-Identifier: MIT
// The window as it opens: caption, place, controls, choices, the first map.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QRadioButton>

#include "form_fixture.h"
#include "view/strategy_colors.h"

namespace quillmere::app::test {
namespace {

// Opens a fresh window for each test and compares it with the intended layout: its place, choices,
// pictures, control geometry, stacking, tab order, fonts and colours. One table of placements
// serves the geometry, stacking and client area tests, so its order matters as much as its
// numbers. Positions are taken relative to the map box's parent, which holds the controls, while
// colours are read from a grab of the whole form and so use the form's coordinates.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override { ShowAndWait(*form); }
  std::unique_ptr<TForm1> form = MakeForm();
};

TEST_F(StartUp, OpensWithItsCaptionAtItsPlace) {
  EXPECT_EQ(form->windowTitle(), "Quillmere");
  EXPECT_EQ(form->objectName(), "Form1");
  // The place is that of the outer frame, title bar included, whereas the size below is that of
  // the area inside it.
  EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(110, 58));
  EXPECT_EQ(form->size(), QSize(692, 593));
}

TEST_F(StartUp, SelectsTheDefaultItems) {
  const struct {
    const char* group;
    RadioGroup* radioGroup;
    const char* selected;
  } cases[] = {
      {"Rounds", form->RadioGroup1, "50"},       {"Pmutation", form->RadioGroup2, "0.5"},
      {"DimSize", form->RadioGroup3, " 2"},      {"Initial Dist", form->RadioGroup4, "0.4"},
      {"Distance Par", form->RadioGroup5, " 4"},
  };
  // Item texts are compared exactly, so the leading blank in " 2" and " 4" is part of what must
  // match.
  for (const auto& c : cases) {
    EXPECT_EQ(c.radioGroup->title(), c.group);
    EXPECT_EQ(c.radioGroup->Item(c.radioGroup->ItemIndex()).text(), c.selected) << c.group;
  }
}

TEST_F(StartUp, BoxesAndLogAreEmpty) {
  EXPECT_TRUE(form->Edit1->text().isEmpty());
  EXPECT_TRUE(form->Edit2->text().isEmpty());
  EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
}

TEST_F(StartUp, ShowsAPopulationOfFourStrategiesAndAnEmptyChart) {
  const std::set<TColor> smallPalette{clBlue, clLime, clYellow, clFuchsia};
  EXPECT_EQ(CellColors(form->MapBox->Image()), smallPalette);
  // The default settings with the fixed seed give a reproducible population, so the first map can
  // be compared pixel by pixel and not just by its set of colours.
  EXPECT_TRUE(SamePixels(form->MapBox->Image(), SeededMap(Settings{}, kSeed)));
  EXPECT_TRUE(SamePixels(form->ProcessBox->Image(), EmptyChart()));
  // And that is what the window system has on screen.
  EXPECT_TRUE(SamePixels(OnScreen(*form->MapBox), form->MapBox->Image()));
  EXPECT_TRUE(SamePixels(OnScreen(*form->ProcessBox), EmptyChart()));
}

TEST_F(StartUp, StartHasTheFocus) { EXPECT_EQ(form->focusWidget(), form->BitBtn1); }

// The layout's controls in creation order, with left, top and size within
// the window's client area.
struct Placement {
  const char* name;
  QRect geometry;
};

// RadioGroup2 is left out because it is a child of Panel1, not of the client area; its place is
// checked separately. RadioGroup1, BitBtn1 and others lie inside Panel1's rectangle but are its
// siblings, so they must come after it here to be stacked above it.
constexpr Placement kPlacements[] = {
    {"Label3", {464, 54, 67, 16}},       {"Label2", {480, 24, 48, 16}},        {"MapBox", {24, 40, 400, 400}},
    {"ProcessBox", {432, 88, 220, 350}}, {"Panel1", {200, 448, 457, 129}},     {"BitBtn1", {568, 496, 75, 25}},
    {"BitBtn2", {568, 536, 75, 24}},     {"Edit1", {536, 24, 40, 21}},         {"Edit2", {536, 54, 40, 21}},
    {"Memo1", {24, 448, 161, 145}},      {"RadioGroup1", {208, 456, 113, 50}}, {"StaticText1", {61, 2, 241, 31}},
    {"StaticText2", {342, 8, 104, 22}},  {"RadioGroup3", {336, 456, 97, 49}},  {"RadioGroup4", {336, 512, 145, 49}},
    {"RadioGroup5", {440, 456, 97, 57}},
};

QWidget& Control(TForm1& form, const char* name) {
  auto* control = form.findChild<QWidget*>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << name;
  return *control;
}

// Mapping to the common client area makes a control nested in a panel comparable with those placed
// directly on it.
QRect InClientArea(TForm1& form, QWidget& control) {
  QWidget* client = form.MapBox->parentWidget();
  return QRect(control.mapTo(client, QPoint(0, 0)), control.size());
}

TEST_F(StartUp, PlacesEveryControlAsLaidOut) {
  for (const Placement& p : kPlacements) {
    const QRect actual = InClientArea(*form, Control(*form, p.name));
    EXPECT_EQ(actual.topLeft(), p.geometry.topLeft()) << p.name;
    // Labels are sized to their text, which the stand-in font may make a
    // pixel or two larger than the intended one did.
    if (QString::fromLatin1(p.name).startsWith("Label")) {
      EXPECT_GE(actual.width(), p.geometry.width()) << p.name;
      EXPECT_LE(actual.width(), p.geometry.width() + 4) << p.name;
      EXPECT_GE(actual.height(), p.geometry.height()) << p.name;
      EXPECT_LE(actual.height(), p.geometry.height() + 2) << p.name;
    } else {
      EXPECT_EQ(actual.size(), p.geometry.size()) << p.name;
    }
  }
  EXPECT_EQ(form->RadioGroup2->parentWidget(), form->Panel1);
  // Relative to the panel at (200, 448), so (8, 64) becomes (208, 512) in the client area, as the
  // next check confirms.
  EXPECT_EQ(form->RadioGroup2->geometry(), QRect(8, 64, 113, 49));
  EXPECT_EQ(InClientArea(*form, *form->RadioGroup2), QRect(208, 512, 113, 49));
}

TEST_F(StartUp, StacksControlsInCreationOrder) {
  std::vector<std::string> stacked;  // bottom to top
  for (QObject* child : form->MapBox->parentWidget()->children()) {
    // Unnamed children are helpers that the layout does not list, so they are skipped.
    if (!child->objectName().isEmpty()) stacked.push_back(child->objectName().toStdString());
  }
  std::vector<std::string> laidOut;
  for (const Placement& p : kPlacements) laidOut.emplace_back(p.name);
  EXPECT_EQ(stacked, laidOut);
}

TEST_F(StartUp, ClientAreaFitsTheControlsExactly) {
  QRect covered;
  // Starts from a null rectangle, which adds nothing to the union, and grows to the smallest
  // rectangle around all the placements.
  for (const Placement& p : kPlacements) covered |= p.geometry;
  QWidget* client = form->MapBox->parentWidget();
  EXPECT_TRUE(client->rect().contains(covered));
  // QRect's bottom is the last row inside it, hence the + 1: the log starts at 448 and is 145
  // high, so its bottom is 592 and the height must be 593.
  EXPECT_EQ(client->height(), covered.bottom() + 1);  // the log reaches the bottom edge
}

TEST_F(StartUp, TabVisitsControlsInTheirTabOrder) {
  // A radio group is a single tab stop, and the focus enters it at its selected item.
  const auto selected = [](RadioGroup* group) -> QWidget* { return &group->Item(group->ItemIndex()); };
  // The window opens with the focus on BitBtn1, so the walk starts at the control after it and
  // ends by coming back to it, which proves that the cycle closes.
  const std::vector<QWidget*> expected{form->BitBtn2,
                                       selected(form->RadioGroup2),
                                       form->Edit1,
                                       form->Edit2,
                                       form->Memo1,
                                       selected(form->RadioGroup1),
                                       selected(form->RadioGroup3),
                                       selected(form->RadioGroup4),
                                       selected(form->RadioGroup5),
                                       form->BitBtn1};
  for (QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Each key press starts from wherever the last one led, so after one wrong stop the remaining
    // comparisons would mean nothing and the test ends here.
    ASSERT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
}

TEST_F(StartUp, ArrowKeysMoveTheSelectionWithinAGroup) {
  RadioGroup& rounds = *form->RadioGroup1;
  // The arrow key acts on the button that has the focus, so the first item gets it before the key
  // is sent.
  rounds.Item(0).setFocus();
  QTest::keyClick(&rounds.Item(0), Qt::Key_Down);
  EXPECT_EQ(rounds.ItemIndex(), 1);
  EXPECT_EQ(QApplication::focusWidget(), &rounds.Item(1));
}

TEST_F(StartUp, TextsLabelsAndBoxesTakeNoFocus) {
  for (QWidget* w : std::initializer_list<QWidget*>{form->StaticText1, form->StaticText2, form->Label2, form->Label3,
                                                    form->MapBox, form->ProcessBox, form->Panel1}) {
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
  }
}

TEST_F(StartUp, LaysOutItemsInColumnsFromTheTopDown) {
  // Item positions as (column, row), in item order.
  const struct {
    RadioGroup* group;
    std::vector<QPoint> cells;
  } cases[] = {
      {form->RadioGroup1, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {form->RadioGroup2, {{0, 0}, {0, 1}, {0, 2}}},
      {form->RadioGroup3, {{0, 0}, {0, 1}, {1, 0}}},
      {form->RadioGroup4, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {form->RadioGroup5, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
  };
  // Compares items pairwise by order alone, so no pixel positions are fixed. In RadioGroup1, item
  // 1 at (0, 1) and item 2 at (1, 0) mean that item 1 lies further left and lower down. Since each
  // pair is tried both ways round, two items in the same column must share their left edge.
  for (const auto& c : cases) {
    ASSERT_EQ(c.group->Count(), static_cast<int>(c.cells.size()));
    for (int i = 0; i < c.group->Count(); ++i) {
      for (int j = 0; j < c.group->Count(); ++j) {
        const QRect a = c.group->Item(i).geometry();
        const QRect b = c.group->Item(j).geometry();
        const QPoint ca = c.cells[static_cast<std::size_t>(i)];
        const QPoint cb = c.cells[static_cast<std::size_t>(j)];
        EXPECT_EQ(ca.x() < cb.x(), a.left() < b.left()) << c.group->title().toStdString() << " " << i << " " << j;
        EXPECT_EQ(ca.y() < cb.y(), a.center().y() < b.center().y()) << c.group->title().toStdString() << i << j;
      }
      EXPECT_TRUE(c.group->rect().contains(c.group->Item(i).geometry().center()));
    }
  }
}

TEST_F(StartUp, UsesTheLayoutsFontsAtFixedPixelHeights) {
  const QString pGothic = QStringLiteral("IPAPGothic");
  const QString gothic = QStringLiteral("IPAGothic");
  const QString heavy = QStringLiteral("Lato Black");
  constexpr int regular = QFont::Normal;
  constexpr int bold = QFont::Bold;
  constexpr int black = QFont::Black;  // the heavy face's only weight
  const struct {
    QWidget* control;
    QString family;
    int pixels;
    int weight;
  } cases[] = {
      {form->Label3, pGothic, 16, bold},        {form->Label2, pGothic, 16, bold},
      {form->RadioGroup2, gothic, 13, bold},    {form->BitBtn1, gothic, 13, bold},
      {form->BitBtn2, gothic, 13, bold},        {form->Edit1, pGothic, 13, regular},
      {form->Edit2, pGothic, 13, regular},      {form->Memo1, pGothic, 12, regular},
      {form->RadioGroup1, gothic, 13, bold},    {form->StaticText1, heavy, 19, black},
      {form->StaticText2, heavy, 13, black},    {form->RadioGroup3, pGothic, 13, bold},
      {form->RadioGroup4, pGothic, 13, bold},   {form->RadioGroup5, pGothic, 13, bold},
      {form->ProcessBox, pGothic, 12, regular}, {form->Panel1, pGothic, 12, regular},
  };
  for (const auto& c : cases) {
    // QFontInfo describes the font actually in use after matching, while the control's QFont holds
    // what was asked for. A missing font family therefore fails here instead of passing under its
    // requested name.
    const QFontInfo info(c.control->font());
    const std::string name = c.control->objectName().toStdString();
    EXPECT_EQ(info.family(), c.family) << name;
    EXPECT_EQ(info.pixelSize(), c.pixels) << name;
    // The weight is read from the requested font, unlike the family and pixel size above.
    EXPECT_EQ(c.control->font().weight(), c.weight) << name;
  }
  EXPECT_EQ(QFontInfo(form->MapBox->font()).family(), "Liberation Serif");
  EXPECT_EQ(form->RadioGroup5->Item(0).font().pixelSize(), 13);  // items take their group's font
}

TColor FromQColor(const QColor& c) {
  // Red goes in the lowest byte, then green, then blue. Red 255, green 128 and blue 0 give 255 +
  // 128 × 256 = 33023, or 0x0080FF.
  return static_cast<TColor>(c.red()) | static_cast<TColor>(c.green()) << 8 | static_cast<TColor>(c.blue()) << 16;
}

// How many pixels of a control, as the window shows it, have this colour.
int CountIn(const QImage& window, TForm1& form, QWidget* control, TColor color) {
  const QRect area(control->mapTo(&form, QPoint(0, 0)), control->size());
  int count = 0;
  // Both loops include their end, because bottom and right are the last row and column inside a
  // QRect: a box at 40 that is 400 high ends at 439.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += ColorAt(window, x, y) == color ? 1 : 0;
  return count;
}

TEST_F(StartUp, PaintsTheLayoutsColours) {
  const QImage window = form->grab().toImage();
  const QPalette palette = QApplication::palette();
  // Takes a point inside a control and maps it to the form, since the grabbed picture starts at
  // the form's top left corner.
  const auto at = [&](QWidget* control, QPoint inside) {
    const QPoint p = control->mapTo(form.get(), inside);
    return ColorAt(window, p.x(), p.y());
  };
  // No control covers this point: the leftmost ones, the map and the log, start at x = 24.
  EXPECT_EQ(ColorAt(window, 5, 300), FromQColor(palette.color(QPalette::Button)));  // bare window
  // Four pixels in from the panel's corner is (204, 452), just short of RadioGroup1 at (208, 456),
  // so the panel's own colour shows.
  EXPECT_EQ(at(form->Panel1, QPoint(4, 4)), FromQColor(palette.color(QPalette::Midlight)));
  EXPECT_EQ(at(form->RadioGroup1, QPoint(form->RadioGroup1->width() - 2, 2)),
            FromQColor(palette.color(QPalette::Button)));
  // Each text shows in its colour on its background.
  // Labels centre their text, static texts put it at the top left.
  const struct {
    QWidget* control;
    // A point that the text does not reach. For the static texts it is near the bottom right
    // corner, such as (239, 29) in a control of 241 by 31.
    QPoint bare;
    TColor background;
    TColor text;
  } texts[] = {
      {form->Label3, {0, 0}, clNavy, clWhite},
      {form->Label2, {0, 0}, clNavy, clWhite},
      {form->StaticText1, {239, 29}, FromQColor(palette.color(QPalette::ToolTipBase)), clNavy},
      {form->StaticText2,
       {102, 20},
       FromQColor(palette.color(QPalette::HighlightedText)),
       FromQColor(palette.color(QPalette::WindowText))},
  };
  for (const auto& t : texts) {
    const std::string name = t.control->objectName().toStdString();
    EXPECT_EQ(at(t.control, t.bare), t.background) << name;
    // Only exact matches count, and smoothed glyph edges blend into the background, so the check
    // asks for a modest number of pixels and not for a precise one.
    EXPECT_GT(CountIn(window, *form, t.control, t.text), 20) << name;
  }
  EXPECT_GT(CountIn(window, *form, form->RadioGroup4, clNavy), 50);  // caption and items
}

}  // namespace
}  // namespace quillmere::app::test
