#include "sim/lab/heat_map.h"

#include <png.h>

#include <algorithm>
#include <cmath>

namespace lanivox::lab {
namespace {

using Colour = std::array<std::uint8_t, 3>;

constexpr Colour kBackground{255, 255, 255};
constexpr Colour kInk{30, 30, 30};
constexpr Colour kNoData{200, 200, 200};

// A perceptually even scale from dark blue to yellow (the matplotlib "viridis" anchors).
constexpr std::array<Colour, 9> kScale{{{68, 1, 84},
                                        {71, 44, 122},
                                        {59, 81, 139},
                                        {44, 113, 142},
                                        {33, 144, 141},
                                        {39, 173, 129},
                                        {92, 200, 99},
                                        {170, 220, 50},
                                        {253, 231, 37}}};

void fill(Picture& picture, int x, int y, int width, int height, Colour colour) {
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  const int x1 = std::min(x + width, picture.width);
  const int y1 = std::min(y + height, picture.height);
  for (int row = y0; row < y1; ++row) {
    for (int column = x0; column < x1; ++column) {
      std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(row) * picture.width + column) * 4];
      p[0] = colour[0];
      p[1] = colour[1];
      p[2] = colour[2];
      p[3] = 255;
    }
  }
}

void frame(Picture& picture, int x, int y, int width, int height, Colour colour) {
  fill(picture, x - 1, y - 1, width + 2, 1, colour);
  fill(picture, x - 1, y + height, width + 2, 1, colour);
  fill(picture, x - 1, y, 1, height, colour);
  fill(picture, x + width, y, 1, height, colour);
}

// The pixel span [first, end) of step `i` of `steps` over `length` pixels.
std::pair<int, int> span(int i, int steps, int length) {
  const auto edge = [&](int k) {
    return static_cast<int>(std::lround(static_cast<double>(k) * length / steps));
  };
  return {edge(i), edge(i + 1)};
}

}  // namespace

PlotArea plotArea() { return {110, 70, kMapWidth - 110 - 190, kMapHeight - 70 - 100}; }

double metricTop(Metric metric) { return metric == Metric::kStrikeRate ? 1.0 : 10.0; }

Colour scaleColour(double value, double top) {
  const double t = std::clamp(value / top, 0.0, 1.0) * (kScale.size() - 1);
  const std::size_t i = std::min(static_cast<std::size_t>(t), kScale.size() - 2);
  const double f = t - static_cast<double>(i);
  Colour colour;
  for (int c = 0; c < 3; ++c) {
    colour[c] = static_cast<std::uint8_t>(
        std::lround(kScale[i][c] + (kScale[i + 1][c] - kScale[i][c]) * f));
  }
  return colour;
}

Picture drawHeatMap(const Grid& grid, const std::vector<CellStats>& cells, Metric metric) {
  Picture picture{kMapWidth, kMapHeight,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(kMapWidth) * kMapHeight * 4)};
  fill(picture, 0, 0, kMapWidth, kMapHeight, kBackground);
  const PlotArea area = plotArea();
  const double top = metricTop(metric);
  for (const CellStats& cell : cells) {
    const auto [x0, x1] = span(cell.startStep, grid.start.steps, area.width);
    // Steering grows upward.
    const auto [y0, y1] = span(grid.steer.steps - 1 - cell.steerStep, grid.steer.steps, area.height);
    const Colour colour = cell.throws == 0 ? kNoData : scaleColour(cell.value(metric), top);
    fill(picture, area.left + x0, area.top + y0, x1 - x0, y1 - y0, colour);
  }
  frame(picture, area.left, area.top, area.width, area.height, kInk);

  // The colour scale, its top at the top of the plot.
  const int barLeft = area.left + area.width + 40;
  const int barWidth = 28;
  for (int row = 0; row < area.height; ++row) {
    const double value = top * (1.0 - (row + 0.5) / area.height);
    fill(picture, barLeft, area.top + row, barWidth, 1, scaleColour(value, top));
  }
  frame(picture, barLeft, area.top, barWidth, area.height, kInk);
  return picture;
}

std::vector<std::uint8_t> encodePng(const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr)) {
    return {};
  }
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.rgba.data(), 0,
                                 nullptr)) {
    return {};
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace lanivox::lab
