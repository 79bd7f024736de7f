// The picture of a sweep: a heat map of one figure of every cell over the grid's two axes
// (start position across, steering up), with labelled axes, a colour scale and a title.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/lab/cell_stats.h"
#include "sim/text/font_atlas.h"
#include "sim/text/rgba_image.h"

namespace lanivox::lab {

inline constexpr int kMapWidth = 1000;
inline constexpr int kMapHeight = 760;

// Where the cells are drawn in the picture.
struct PlotArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
PlotArea plotArea();

// The colour of a figure `value` on a scale from 0 to `top` (dark blue through green to yellow).
std::array<std::uint8_t, 3> scaleColour(double value, double top);

// The figure's scale: 0 to 1 for the strike rate, 0 to 10 for the mean pinfall.
double metricTop(Metric metric);

// The values an axis over `range` is labelled at, about five, ascending: round multiples of 1,
// 2, 2.5 or 5 times a power of ten; the one value of a range of one step.
std::vector<double> tickValues(const Range& range);

// The map; its text drawn in the atlas's faces.
RgbaImage drawHeatMap(const Grid& grid, const std::vector<CellStats>& cells, Metric metric,
                      const FontAtlas& font);

// The picture as PNG bytes (libpng), or empty on failure.
std::vector<std::uint8_t> encodePng(const RgbaImage& picture);

}  // namespace lanivox::lab
