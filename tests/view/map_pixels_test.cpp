// SPDX-License-Identifier: MIT
// The strategy map on a raster canvas: cell geometry and palette colours.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pixels.h"
#include "view/map_view.h"
#include "view/raster_canvas.h"

namespace quillmere {
namespace {

using test::CountColor;
using test::PixelAt;

// Paints the map into an in-memory image and counts pixels by colour to check where each agent's
// cell lies and which colour it gets. Tests write traits into the model's world, let a MapView
// draw one agent or the whole map, and read the canvas image back. Cells are 8 by 8 pixels with a
// black outline, and agent coordinates start at 1, so cell (50, 50) ends at pixel (399, 399).
TSize WindowSize() { return {700, 620}; }

// Trait positions start at 1. Only as many traits as are given get written; the rest keep the
// value the new world gave them.
void SetTraits(Model& model, int X, int Y, std::vector<std::uint8_t> traits) {
  for (std::size_t i = 0; i < traits.size(); ++i) model.World(X, Y).Strategy[static_cast<int>(i) + 1] = traits[i];
}

// The cell's outline is black on its outer pixels; its 6 x 6 inside is one colour.
void ExpectCell(const QImage& image, int X, int Y, TColor fill) {
  const int left = 8 * (X - 1);
  const int top = 8 * (Y - 1);
  EXPECT_EQ(CountColor(image, QRect(left + 1, top + 1, 6, 6), fill), 36) << "cell " << X << "," << Y;
  // The full rows take the corners and the columns skip them, so no pixel counts twice: 8 + 8 + 6
  // + 6 = 28. Inside and outline are counted apart, which lets the check work for a black fill
  // too.
  const int outline = CountColor(image, QRect(left, top, 8, 1), clBlack) +
                      CountColor(image, QRect(left, top + 7, 8, 1), clBlack) +
                      CountColor(image, QRect(left, top + 1, 1, 6), clBlack) +
                      CountColor(image, QRect(left + 7, top + 1, 1, 6), clBlack);
  EXPECT_EQ(outline, 28) << "cell " << X << "," << Y;
}

struct ColorCase {
  std::uint8_t dimSize;
  std::vector<std::uint8_t> traits;
  TColor color;
};

TEST(MapPixels, CellColourFollowsTraitsAndDimSize) {
  // The traits read as binary digits, first trait highest, and the strategy number is that value
  // plus 1: {1, 0} is 2 + 1 = strategy 3, yellow. A colour belongs to a strategy only together
  // with DimSize: blue is strategy 1 for sizes 1 and 2 but strategy 8 for size 4.
  const std::vector<ColorCase> cases{
      {1, {0}, clBlue},
      {1, {1}, clLime},
      {2, {0, 0}, clBlue},
      {2, {0, 1}, clLime},
      {2, {1, 0}, clYellow},
      {2, {1, 1}, clFuchsia},
      {4, {0, 0, 0, 0}, clRed},
      {4, {0, 0, 0, 1}, clFuchsia},
      {4, {0, 0, 1, 0}, clYellow},
      {4, {0, 0, 1, 1}, clWhite},
      {4, {0, 1, 0, 0}, clSilver},
      {4, {0, 1, 0, 1}, clLime},
      {4, {0, 1, 1, 0}, clAqua},
      {4, {0, 1, 1, 1}, clBlue},
      {4, {1, 0, 0, 0}, clTeal},
      {4, {1, 0, 0, 1}, clOlive},
      {4, {1, 0, 1, 0}, clPurple},
      {4, {1, 0, 1, 1}, clMaroon},
      {4, {1, 1, 0, 0}, clGreen},
      {4, {1, 1, 0, 1}, clNavy},
      {4, {1, 1, 1, 0}, clGray},
      {4, {1, 1, 1, 1}, clBlack},
      // Traits beyond DimSize play no part.
      {1, {1, 1, 1, 1}, clLime},
      {2, {0, 1, 1, 1}, clLime},
  };
  for (const ColorCase& c : cases) {
    auto model = std::make_unique<Model>();
    model->World = TWorld(kGridSize);
    model->DimSize = c.dimSize;
    SetTraits(*model, 3, 4, c.traits);
    RasterCanvas canvas(MapWidth, MapHeight, clGray);
    MapView view(canvas, *model, WindowSize);
    // Unequal coordinates show up a swap of X and Y: the cell must start at (16, 24), not (24,
    // 16).
    view.DrawAgent(3, 4);
    // The cast is needed because a std::uint8_t would be streamed as a character.
    SCOPED_TRACE(testing::Message() << "DimSize " << int(c.dimSize) << ", case colour " << std::hex << c.color);
    ExpectCell(canvas.Image(), 3, 4, c.color);
  }
}

TEST(MapPixels, CornerCellsAndNeighbours) {
  auto model = std::make_unique<Model>();
  model->World = TWorld(kGridSize);
  model->DimSize = 2;
  SetTraits(*model, 1, 1, {1, 0});    // yellow
  SetTraits(*model, 2, 1, {0, 1});    // lime, to the right
  SetTraits(*model, 1, 2, {1, 1});    // fuchsia, below
  SetTraits(*model, 50, 50, {1, 1});  // fuchsia, bottom right
  RasterCanvas canvas(MapWidth, MapHeight, clGray);
  MapView view(canvas, *model, WindowSize);
  view.DrawMap();
  const QImage& image = canvas.Image();

  // Cell (1, 1): outline on pixels 0 and 7, colour on 1 to 6, both ways.
  for (int i = 0; i < 8; ++i) {
    const bool edge = i == 0 || i == 7;
    EXPECT_EQ(PixelAt(image, i, 3), edge ? clBlack : clYellow) << "x " << i;
    EXPECT_EQ(PixelAt(image, 3, i), edge ? clBlack : clYellow) << "y " << i;
  }
  ExpectCell(image, 2, 1, clLime);
  ExpectCell(image, 1, 2, clFuchsia);
  ExpectCell(image, 50, 50, clFuchsia);
  EXPECT_EQ(PixelAt(image, 392, 392), clBlack);
  EXPECT_EQ(PixelAt(image, 399, 399), clBlack);
  EXPECT_EQ(PixelAt(image, 393, 398), clFuchsia);
  EXPECT_EQ(CountColor(image, image.rect(), clGray), 0) << "the cells tile the whole view";
  // Agents without traits set here have all traits 0, which makes them strategy 1. Each cell shows
  // 36 pixels of its colour inside the outline.
  EXPECT_EQ(CountColor(image, image.rect(), clBlue), (2500 - 4) * 36) << "every other cell is strategy 1";
}

TEST(MapPixels, StrategyMapBlacksTheWholeView) {
  auto model = std::make_unique<Model>();
  model->World = TWorld(kGridSize);
  RasterCanvas canvas(MapWidth, MapHeight, clGray);
  MapView(canvas, *model, WindowSize).StrategyMap();
  EXPECT_EQ(CountColor(canvas.Image(), QRect(0, 0, MapWidth, MapHeight), clBlack), MapWidth * MapHeight);
}

TEST(MapPixels, DrawAgentTouchesOnlyItsCell) {
  auto model = std::make_unique<Model>();
  model->World = TWorld(kGridSize);
  model->DimSize = 1;
  RasterCanvas canvas(MapWidth, MapHeight, clBlack);
  MapView view(canvas, *model, WindowSize);
  view.DrawAgent(1, 2);  // agent number 51
  // Row 2 starts at y = 8 * (2 - 1) = 8. The dirty rectangle also reveals black drawn on the black
  // canvas, which a colour count could not.
  EXPECT_EQ(canvas.TakeDirtyRect(), QRect(0, 8, 8, 8));
  EXPECT_EQ(CountColor(canvas.Image(), canvas.Image().rect(), clBlue), 36);
}

}  // namespace
}  // namespace quillmere
