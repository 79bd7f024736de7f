/*
 * Holds the colour scale, the axis ticks and the drawn map to known values. Colours and ticks are
 * compared directly, while the map goes the whole way from a grid and its cell statistics through
 * drawHeatMap, encodePng and decodePng. The decoded picture is then sampled at points worked out
 * from plotArea(), so a change to the layout moves the samples with it.
 */
#include "sim/lab/heat_map.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    // The weights add up to 1000 and count green most, as the eye does. The dark end gives 299*68
    // + 587*1 + 114*84 = 30495 and the yellow end 215462; integers keep the comparison exact.
    const int brightness = 299 * c[0] + 587 * c[1] + 114 * c[2];
    EXPECT_GT(brightness, lastBrightness);
    lastBrightness = brightness;
  }
}

TEST(TickValues, AreRoundValuesInTheRange) {
  struct Case {
    Range range;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {{-6, 6, 4}, {-5, -2.5, 0, 2.5, 5}},
      {{-9, 9, 100}, {-5, 0, 5}},
      {{-0.35, 0.35, 100}, {-0.2, 0, 0.2}},
      {{0.25, 0.25, 1}, {0.25}},
  };
  for (const Case& c : cases) EXPECT_EQ(tickValues(c.range), c.ticks) << c.range.first;
}

// Ranges narrower than their values' precision: the tick steps are too small to change the first
// value, and still there are a few ticks, in the range, and an end to them.
TEST(TickValues, AreAFewEvenInARangeNarrowerThanItsValuesPrecision) {
  // The first three pairs are neighbouring doubles, with no value between them, so adding a small
  // step to the first can give the first again.
  const Range ranges[] = {{20.999999999999996, 21, 2},
                          {-21, -20.999999999999996, 2},
                          {999.9999999999999, 1000, 7},
                          {1, 1.00000000000001, 2}};
  for (const Range& range : ranges) {
    const std::vector<double> ticks = tickValues(range);
    ASSERT_GE(ticks.size(), 1u) << range.first;
    EXPECT_LE(ticks.size(), 6u) << range.first;
    EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()));
    EXPECT_EQ(std::adjacent_find(ticks.begin(), ticks.end()), ticks.end());
    for (const double tick : ticks) {
      EXPECT_GE(tick, range.first - 1e-12) << range.first;
      EXPECT_LE(tick, range.last + 1e-12) << range.first;
    }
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
    // The six rates run from 0 to 1 in fifths, so no two cells share a rate and a cell painted in
    // another's place shows.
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
    // Image rows count downward, so the steer step is turned over: with two rows, step 1 has its
    // middle at 1/4 of the height and step 0 at 3/4.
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
        // Ink is a pixel dark in all three channels. The scale's lowest colour (68, 1, 84) would
        // count too, so the rectangles below stay off the plot.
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
