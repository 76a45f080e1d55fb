// SPDX-License-Identifier: MIT
// The drawing rules of the raster canvas, pixel by pixel.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QString>

#include "pixels.h"
#include "view/raster_canvas.h"

namespace quillmere {
namespace {

using test::CountColor;
using test::PixelAt;

// Pins down which pixels each drawing call of RasterCanvas covers, since the chart and map depend
// on exact edges. Rectangles leave out their right and bottom coordinates and lines leave out
// their end point, while polygons include their vertices. Each drawing test sets pen, brush or
// font on a small canvas, draws, and reads the image or the dirty rectangle back. The last test
// checks font substitution and needs the substitutions installed before it runs.
TEST(RasterCanvas, RectangleExcludesRightAndBottomEdges) {
  RasterCanvas canvas(12, 12, clWhite);
  canvas.SetPenColor(clBlack);
  canvas.SetBrushColor(clRed);
  canvas.Rectangle(2, 3, 7, 9);  // pixels 2..6 across, 3..8 down
  const QImage& image = canvas.Image();
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 2 && x <= 6 && y >= 3 && y <= 8;
      const bool edge = x == 2 || x == 6 || y == 3 || y == 8;
      const TColor expected = !inside ? clWhite : edge ? clBlack : clRed;
      // ASSERT stops at the first wrong pixel instead of reporting up to 144 of them.
      ASSERT_EQ(PixelAt(image, x, y), expected) << x << "," << y;
    }
  }
}

TEST(RasterCanvas, RectangleLargerThanTheImageIsClippedAndShowsOnlyItsTopLeftOutline) {
  RasterCanvas canvas(20, 10, clRed);
  canvas.SetPenColor(clBlack);
  canvas.SetBrushColor(clWhite);
  // The right edge would fall on x = 699 and the bottom edge on y = 619, both outside the image,
  // so white must reach the last column and row.
  canvas.Rectangle(0, 0, 700, 620);
  const QImage& image = canvas.Image();
  EXPECT_EQ(CountColor(image, QRect(0, 0, 20, 1), clBlack), 20);
  EXPECT_EQ(CountColor(image, QRect(0, 0, 1, 10), clBlack), 10);
  EXPECT_EQ(CountColor(image, QRect(1, 1, 19, 9), clWhite), 19 * 9);
}

// Rectangles are written into the image directly while lines, polygons and
// text go through a painter: each must still cover what was drawn before it,
// and a picture handed out earlier must keep its pixels.
TEST(RasterCanvas, RectanglesAndPaintedShapesKeepTheirDrawingOrder) {
  RasterCanvas canvas(12, 12, clWhite);
  canvas.SetPenColor(clBlue);
  canvas.SetBrushColor(clBlue);
  const TPoint square[] = {{0, 0}, {11, 0}, {11, 11}, {0, 11}};
  canvas.Polygon(square);
  canvas.SetPenColor(clBlack);
  canvas.SetBrushColor(clRed);
  canvas.Rectangle(2, 2, 10, 10);
  canvas.SetPenColor(clLime);
  canvas.MoveTo(0, 5);
  canvas.LineTo(12, 5);
  // This must be a copy, not a reference: QImage shares its pixels until one side is written to,
  // and the next drawing has to detach from this copy rather than change it.
  const QImage before = canvas.Image();  // shares the pixels until the next drawing
  canvas.SetPenColor(clBlack);
  canvas.SetBrushColor(clYellow);
  // Covers x 4 to 6 and y 6 to 8, just below the lime line on row 5, so the line must survive. Of
  // the nine pixels, eight are outline and only (5, 7) is fill.
  canvas.Rectangle(4, 6, 7, 9);
  const QImage& after = canvas.Image();
  EXPECT_EQ(PixelAt(before, 1, 1), clBlue);
  EXPECT_EQ(PixelAt(before, 2, 3), clBlack);
  EXPECT_EQ(PixelAt(before, 3, 3), clRed);
  EXPECT_EQ(CountColor(before, QRect(0, 5, 12, 1), clLime), 12);
  EXPECT_EQ(CountColor(before, QRect(4, 6, 3, 3), clRed), 9);
  EXPECT_EQ(CountColor(after, QRect(4, 6, 3, 3), clBlack), 8);
  EXPECT_EQ(PixelAt(after, 5, 7), clYellow);
  EXPECT_EQ(CountColor(after, QRect(0, 5, 12, 1), clLime), 12);
}

struct LineCase {
  int x1, y1, x2, y2;
  std::vector<QPoint> pixels;  // exactly these, in the pen colour
};

TEST(RasterCanvas, LinesLeaveOutTheirEndPoint) {
  // Covers lines to the right, down, to the left and diagonal. A line from a point to itself draws
  // nothing, because its only pixel is the end point.
  const std::vector<LineCase> cases{
      {1, 2, 6, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
      {3, 1, 3, 4, {{3, 1}, {3, 2}, {3, 3}}},
      {6, 5, 3, 5, {{6, 5}, {5, 5}, {4, 5}}},
      {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
      {2, 2, 2, 2, {}},
  };
  for (const LineCase& c : cases) {
    RasterCanvas canvas(8, 8, clWhite);
    canvas.SetPenColor(clBlack);
    canvas.MoveTo(c.x1, c.y1);
    canvas.LineTo(c.x2, c.y2);
    const QImage& image = canvas.Image();
    int black = 0;
    for (const QPoint& p : c.pixels) EXPECT_EQ(PixelAt(image, p.x(), p.y()), clBlack) << p.x() << "," << p.y();
    black = CountColor(image, image.rect(), clBlack);
    // With every listed pixel found black, an equal total proves that no other pixel was drawn.
    EXPECT_EQ(black, static_cast<int>(c.pixels.size()))
        << "line " << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST(RasterCanvas, LineToMovesTheCurrentPosition) {
  RasterCanvas canvas(8, 8, clWhite);
  canvas.SetPenColor(clBlack);
  canvas.MoveTo(1, 1);
  canvas.LineTo(4, 1);
  canvas.LineTo(4, 4);  // starts at (4, 1): the corner is drawn by the second line
  const QImage& image = canvas.Image();
  EXPECT_EQ(PixelAt(image, 4, 1), clBlack);
  EXPECT_EQ(PixelAt(image, 4, 3), clBlack);
  EXPECT_EQ(PixelAt(image, 4, 4), clWhite);
  // Three pixels from each line: (1, 1) to (3, 1), then (4, 1) to (4, 3). The corner is drawn
  // once, by the second line.
  EXPECT_EQ(CountColor(image, image.rect(), clBlack), 6);
}

TEST(RasterCanvas, PolygonIsFilledAndOutlinedOnItsVertices) {
  RasterCanvas canvas(12, 12, clWhite);
  canvas.SetPenColor(clBlue);
  canvas.SetBrushColor(clYellow);
  const TPoint square[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
  canvas.Polygon(square);
  const QImage& image = canvas.Image();
  for (const TPoint& corner : square) EXPECT_EQ(PixelAt(image, corner.x, corner.y), clBlue);
  EXPECT_EQ(CountColor(image, QRect(2, 2, 7, 1), clBlue), 7) << "top edge, both ends";
  EXPECT_EQ(CountColor(image, QRect(8, 2, 1, 7), clBlue), 7) << "right edge, both ends";
  EXPECT_EQ(CountColor(image, QRect(3, 3, 5, 5), clYellow), 25) << "interior";
  // Unlike Rectangle, the polygon includes x = 8 and y = 8, so it covers 7 by 7 = 49 pixels.
  EXPECT_EQ(CountColor(image, image.rect(), clWhite), 144 - 49);
}

TEST(RasterCanvas, DegeneratePolygonStillShowsItsOutline) {
  RasterCanvas canvas(12, 12, clWhite);
  canvas.SetPenColor(clLime);
  canvas.SetBrushColor(clLime);
  const TPoint flat[] = {{2, 5}, {6, 5}, {6, 5}, {2, 5}};  // a band of zero height
  canvas.Polygon(flat);
  const QImage& image = canvas.Image();
  // A chart band can be this flat when its few agents do not move the running total to the next
  // pixel. It still shows as a line, with both ends included.
  EXPECT_EQ(CountColor(image, QRect(2, 5, 5, 1), clLime), 5);
  EXPECT_EQ(CountColor(image, image.rect(), clLime), 5);
}

TEST(RasterCanvas, TextIsDrawnInTheFontColourOnTheBrushColour) {
  RasterCanvas canvas(120, 40, clBlack);
  // White on a black canvas makes the extent of the text's background cell visible.
  canvas.SetBrushColor(clWhite);
  canvas.SetFontName("Times New Roman");
  canvas.SetFontBold(true);
  canvas.SetFontColor(clNavy);
  canvas.SetFontSize(11);
  canvas.TextOut(5, 4, "Evolution");
  const QImage& image = canvas.Image();
  // The text's cell starts exactly at its point and is filled with the brush.
  EXPECT_EQ(PixelAt(image, 5, 4), clWhite);
  EXPECT_EQ(PixelAt(image, 4, 4), clBlack);
  EXPECT_EQ(PixelAt(image, 5, 3), clBlack);
  const QRect cell(5, 4, 60, 15);  // within the text's advance and line height
  EXPECT_GT(CountColor(image, cell, clNavy), 40);
  // Smoothed glyph edges blend the font colour into the brush colour and
  // nothing else: navy is (0, 0, 128), white (255, 255, 255).
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    for (int x = cell.left(); x <= cell.right(); ++x) {
      const QRgb rgb = image.pixel(x, y);
      // Blending navy into white raises red and green by the same amount and keeps blue between
      // 128 and 255. Subpixel smoothing would tint the edges and make red and green differ.
      ASSERT_EQ(qRed(rgb), qGreen(rgb)) << x << "," << y;
      ASSERT_GE(qBlue(rgb), 128) << x << "," << y;
    }
  }
}

TEST(RasterCanvas, FontSizeIsPointsAt96DotsPerInch) {
  // The opaque cell is the font's line height: about 1.15 x the pixel size
  // for this face, 15 px for 11 points and 13 px for 10 points.
  for (const auto& [points, minHeight, maxHeight] : {std::tuple{11, 15, 19}, std::tuple{10, 13, 17}}) {
    RasterCanvas canvas(100, 40, clBlack);
    canvas.SetBrushColor(clWhite);
    canvas.SetFontName("Times New Roman");
    canvas.SetFontSize(points);
    canvas.SetFontColor(clRed);
    canvas.TextOut(0, 0, "Round");
    const QImage& image = canvas.Image();
    // Counts rows from the top until one is black across all 100 pixels, which is the first row
    // below the text's cell. The bound of 40 keeps the scan inside the image.
    int height = 0;
    while (height < 40 && CountColor(image, QRect(0, height, 100, 1), clBlack) < 100) ++height;
    EXPECT_GE(height, minHeight) << points << " pt";
    EXPECT_LE(height, maxHeight) << points << " pt";
  }
}

TEST(RasterCanvas, RemembersTheAreaItTouchedUntilAsked) {
  RasterCanvas canvas(400, 400, clBlack);
  EXPECT_TRUE(canvas.TakeDirtyRect().isEmpty());
  canvas.Rectangle(8, 16, 16, 24);
  canvas.Rectangle(392, 392, 400, 400);
  // The record is one bounding box, not a list of areas, so two small distant rectangles give a
  // box that spans the gap between them. The far corner is 399 because Rectangle leaves out 400.
  EXPECT_EQ(canvas.TakeDirtyRect(), QRect(QPoint(8, 16), QPoint(399, 399)));
  EXPECT_TRUE(canvas.TakeDirtyRect().isEmpty()) << "asking resets the record";
  canvas.Rectangle(-5, -5, 700, 620);
  EXPECT_EQ(canvas.TakeDirtyRect(), QRect(0, 0, 400, 400)) << "clipped to the image";
  canvas.MoveTo(10, 30);
  canvas.LineTo(10, 330);
  // The end point (10, 330) is not drawn, so the height is 330 - 30 = 300.
  EXPECT_EQ(canvas.TakeDirtyRect(), QRect(10, 30, 1, 300));
  const TPoint band[] = {{14, 80}, {16, 80}, {16, 190}, {14, 180}};
  canvas.Polygon(band);
  // Polygon vertices are drawn, so both corners belong to the area; a QRect built from two points
  // includes them as well.
  EXPECT_EQ(canvas.TakeDirtyRect(), QRect(QPoint(14, 80), QPoint(16, 190)));
}

struct Substitution {
  const char* requested;
  const char* installed;
};

// Passes only where the substitutes are installed on the machine.
TEST(FontSubstitutions, ClassicFacesResolveToInstalledOnes) {
  const Substitution table[] = {
      {"MS PGothic", "IPAPGothic"},
      {"MS Gothic", "IPAGothic"},
      {"Times New Roman", "Liberation Serif"},
      {"Arial Black", "Lato Black"},
  };
  for (const Substitution& s : table) {
    // QFontInfo gives the face that was really chosen, while QFont itself would just repeat the
    // requested name.
    const QFontInfo info(QFont(QString::fromLatin1(s.requested)));
    // Compares only the start of the name, so a family name with a suffix is accepted.
    EXPECT_TRUE(info.family().startsWith(QString::fromLatin1(s.installed)))
        << s.requested << " -> " << info.family().toStdString();
  }
}

}  // namespace
}  // namespace quillmere
