#include "sim/lab/heat_map.h"

#include <gtest/gtest.h>

#include "tests/lab/decoded_png.h"

namespace lanivox::lab {
namespace {

TEST(ScaleColour, RunsFromDarkBlueToYellowAndClampsOutside) {
  EXPECT_EQ(scaleColour(0, 1), (std::array<std::uint8_t, 3>{68, 1, 84}));
  EXPECT_EQ(scaleColour(10, 10), (std::array<std::uint8_t, 3>{253, 231, 37}));
  EXPECT_EQ(scaleColour(-1, 1), scaleColour(0, 1));
  EXPECT_EQ(scaleColour(2, 1), scaleColour(1, 1));
  int lastBrightness = -1;  // brighter all the way up
  for (int i = 0; i <= 20; ++i) {
    const auto c = scaleColour(i / 20.0, 1);
    const int brightness = 299 * c[0] + 587 * c[1] + 114 * c[2];
    EXPECT_GT(brightness, lastBrightness);
    lastBrightness = brightness;
  }
}

TEST(HeatMap, PaintsEachCellInItsPlaceAndDecodesAsPng) {
  Grid grid;
  grid.start = {-10, 10, 3};
  grid.steer = {-1, 1, 2};
  std::vector<CellStats> cells;
  for (int c = 0; c < 6; ++c) {
    CellStats cell;
    cell.startStep = c / 2;
    cell.steerStep = c % 2;
    cell.throws = 5;
    cell.strikes = static_cast<std::uint64_t>(c);  // cell 5 has 5 of 5, cell 0 none
    cells.push_back(cell);
  }
  std::string error;
  const auto font = FontAtlas::load(LANIVOX_FONT_JSON, error);
  ASSERT_TRUE(font) << error;
  const RgbaImage drawn = drawHeatMap(grid, cells, Metric::kStrikeRate, *font);
  const std::vector<std::uint8_t> png = encodePng(drawn);
  const Decoded picture = decodePng(png.data(), png.size());
  ASSERT_EQ(picture.width, kMapWidth);
  ASSERT_EQ(picture.height, kMapHeight);
  EXPECT_EQ(picture.rgba, drawn.pixels());
  const PlotArea area = plotArea();
  for (const CellStats& cell : cells) {
    // Start across, steering upward.
    const int x = area.left + (2 * cell.startStep + 1) * area.width / 6;
    const int y = area.top + (2 * (1 - cell.steerStep) + 1) * area.height / 4;
    EXPECT_EQ(rgbAt(picture, x, y), scaleColour(cell.strikeRate(), 1.0))
        << cell.startStep << "," << cell.steerStep;
  }
  // Text in the title's band, under the plot (the start axis) and beside the colour scale.
  const auto inkIn = [&](int x0, int y0, int x1, int y1) {
    int ink = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const auto c = rgbAt(picture, x, y);
        ink += c[0] < 128 && c[1] < 128 && c[2] < 128 ? 1 : 0;
      }
    }
    return ink;
  };
  EXPECT_GT(inkIn(0, 0, kMapWidth, area.top - 30), 200);
  EXPECT_GT(inkIn(area.left, area.top + area.height + 2, area.left + area.width, kMapHeight), 200);
  EXPECT_GT(inkIn(area.left + area.width + 70, area.top, kMapWidth, area.top + area.height), 50);
  EXPECT_EQ(inkIn(area.left + area.width + 70, area.top + area.height + 20, kMapWidth, kMapHeight),
            0);
}

}  // namespace
}  // namespace lanivox::lab
