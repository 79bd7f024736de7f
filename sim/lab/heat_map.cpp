/*
 * Draws the heat map of a sweep into an RGBA picture and encodes such a picture as PNG.
 * drawHeatMap fills one rectangle for each cell inside plotArea, then adds the frame, the title,
 * both axes and the colour bar. Cells and bar take their colours from the same scaleColour and
 * metricTop, so the bar holds for the cells. span places the cells and axisPosition the ticks;
 * both divide the same length by the same step count, so a cell's own value is marked at the
 * cell's middle.
 */
#include "sim/lab/heat_map.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lanivox::lab {
namespace {

using Colour = std::array<std::uint8_t, 3>;

constexpr Rgba kBackground{255, 255, 255, 255};
constexpr Rgba kInk{30, 30, 30, 255};
// This grey is not on the colour scale, so a cell with no throws can't be taken for one with a
// figure of 0, which is dark blue.
constexpr Rgba kNoData{200, 200, 200, 255};

constexpr float kTitleSize = 20.0f;
constexpr float kLabelSize = 15.0f;
constexpr float kTickSize = 13.0f;
constexpr int kTickLength = 6;
// More tick values than any range has (six at most), as a bound.
constexpr int kTickBound = 10;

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

Rgba opaque(Colour colour) { return {colour[0], colour[1], colour[2], 255}; }

// A one-pixel frame just outside the rectangle.
void frame(RgbaImage& picture, const PlotArea& a) {
  outlineRect(picture, a.left - 1, a.top - 1, a.width + 2, a.height + 2, 1, kInk);
}

// The pixel span [first, end) of step `i` of `steps` over `length` pixels.
std::pair<int, int> span(int i, int steps, int length) {
  // The end of one step and the start of the next come from the same rounding, so cells neither
  // overlap nor leave gaps, though their widths may differ by a pixel. 10 pixels in 4 steps give
  // edges at 0, 3, 5, 8 and 10.
  const auto edge = [&](int k) {
    return static_cast<int>(std::lround(static_cast<double>(k) * length / steps));
  };
  return {edge(i), edge(i + 1)};
}

// A value as a tick label: up to four significant digits, no trailing zeros.
std::string tickText(double value) {
  // Keeps a rounding remainder near zero, or a negative zero, from being printed as something like
  // 1e-17 or -0.
  if (std::fabs(value) < 1e-12) value = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

}  // namespace

std::vector<double> tickValues(const Range& range) {
  // The rest needs last > first: a zero width would make `rough` 0, whose logarithm gives no
  // usable power of ten.
  if (range.steps == 1) return {range.first};
  const double rough = (range.last - range.first) / 5;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  // Stands when even 5 * power is below `rough`. A range of 0 to 12 has rough 2.4 and power 1, so
  // step 2.5 and ticks 0, 2.5, 5, 7.5 and 10; a range of 0 to 35 has rough 7 and falls through to
  // step 10.
  double step = 10 * power;
  for (const double m : {1.0, 2.0, 2.5, 5.0}) {
    if (m * power >= rough) {
      step = m * power;
      break;
    }
  }
  // Whole steps from the first at or above the range's start: at most six lie in the range. A
  // range narrower than its values' precision has a first step too large for one more to
  // change it, so the steps are counted, not added.
  const double lowest = std::ceil(range.first / step - 1e-9);
  std::vector<double> values;
  for (int i = 0; i <= kTickBound; ++i) {
    const double value = (lowest + i) * step;
    // The allowance keeps a last tick that rounding puts just past the end. Written as a negated
    // <=, the test also stops on a NaN.
    if (!(value <= range.last + step * 1e-9)) break;
    // Where the step is below the precision of the values, neighbouring ticks come out equal; only
    // one of them is kept.
    if (values.empty() || value != values.back()) values.push_back(value);
  }
  return values;
}

namespace {

// Where a value lies along an axis of `length` pixels: the first step's middle to the last's.
int axisPosition(const Range& range, double value, int length) {
  if (range.steps == 1) return length / 2;
  // `along` counts steps from the first one's middle. For 0 to 10 in 5 steps over 500 pixels, 0
  // lies at 50, 5 at 250 and 10 at 450. A tick between two cell values falls between the middles
  // of their cells.
  const double along = (value - range.first) / (range.last - range.first) * (range.steps - 1);
  return static_cast<int>(std::lround((along + 0.5) * length / range.steps));
}

std::string describeRange(const Range& range) {
  return range.steps == 1 ? tickText(range.first)
                          : tickText(range.first) + " to " + tickText(range.last) + " in " +
                                std::to_string(range.steps) + " steps";
}

}  // namespace

// Leaves 690 by 570 pixels for the cells. The margins hold the steering labels on the left, the
// title above, the start axis below and the colour bar with its labels on the right.
PlotArea plotArea() { return {110, 80, kMapWidth - 110 - 200, kMapHeight - 80 - 110}; }

double metricTop(Metric metric) { return metric == Metric::kStrikeRate ? 1.0 : 10.0; }

Colour scaleColour(double value, double top) {
  // Nine anchors make eight stretches, so t runs from 0 to 8. For value 0.3 of top 1, t is 2.4:
  // 0.4 of the way from anchor 2 to anchor 3, which gives 53, 94, 140.
  const double t = std::clamp(value / top, 0.0, 1.0) * (kScale.size() - 1);
  // At the top value t is 8; capping i at 7 gives f = 1 and the last anchor, where i = 8 would
  // read past the table for i + 1.
  const std::size_t i = std::min(static_cast<std::size_t>(t), kScale.size() - 2);
  const double f = t - static_cast<double>(i);
  Colour colour;
  for (int c = 0; c < 3; ++c) {
    colour[c] = static_cast<std::uint8_t>(
        std::lround(kScale[i][c] + (kScale[i + 1][c] - kScale[i][c]) * f));
  }
  return colour;
}

RgbaImage drawHeatMap(const Grid& grid, const std::vector<CellStats>& cells, Metric metric,
                      const FontAtlas& font) {
  RgbaImage picture(kMapWidth, kMapHeight, kBackground);
  const FontFace& title = font.face(FontStyle::kBold, kTitleSize);
  const FontFace& label = font.face(FontStyle::kRegular, kLabelSize);
  const FontFace& tick = font.face(FontStyle::kRegular, kTickSize);
  const PlotArea area = plotArea();
  const double top = metricTop(metric);

  for (const CellStats& cell : cells) {
    // Each cell is placed by its own steps, so the order of `cells` doesn't matter. Picture rows
    // count downward: with 5 steering steps, step 0 goes to row 4, at the bottom.
    const auto [x0, x1] = span(cell.startStep, grid.start.steps, area.width);
    // Steering grows upward.
    const auto [y0, y1] =
        span(grid.steer.steps - 1 - cell.steerStep, grid.steer.steps, area.height);
    const Rgba colour = cell.throws == 0 ? kNoData : opaque(scaleColour(cell.value(metric), top));
    fillRect(picture, area.left + x0, area.top + y0, x1 - x0, y1 - y0, colour);
  }
  frame(picture, area);

  // Title and the grid's description.
  const char* figure = metric == Metric::kStrikeRate ? "Strike rate" : "Mean pinfall";
  drawText(picture, font, title, std::string(figure) + " by start position and steering",
           kMapWidth / 2, 14, kInk, TextAlign::kCentre);
  std::string about = grid.seeds == 1 ? "1 throw a cell, seed " + std::to_string(grid.firstSeed)
                                      : std::to_string(grid.seeds) + " throws a cell, seeds " +
                                            std::to_string(grid.firstSeed) + " to " +
                                            std::to_string(grid.firstSeed + grid.seeds - 1);
  if (grid.startSpread > 0 || grid.steerSpread > 0) {
    about += "; spread " + tickText(grid.startSpread) + " units, " + tickText(grid.steerSpread) +
             " px/tick";
  }
  drawText(picture, font, tick, about, kMapWidth / 2, 14 + title.lineHeight + 2, kInk,
           TextAlign::kCentre);

  // The start axis, across.
  const int axisY = area.top + area.height;
  for (const double value : tickValues(grid.start)) {
    const int x = area.left + axisPosition(grid.start, value, area.width);
    fillRect(picture, x, axisY + 1, 1, kTickLength, kInk);
    drawText(picture, font, tick, tickText(value), x, axisY + kTickLength + 4, kInk,
             TextAlign::kCentre);
  }
  drawText(
      picture, font, label,
      "start: the ball's x before the throw (units, + right; " + describeRange(grid.start) + ")",
      area.left + area.width / 2, axisY + kTickLength + 8 + tick.lineHeight, kInk,
      TextAlign::kCentre);

  // The steer axis, upward, its name above it.
  for (const double value : tickValues(grid.steer)) {
    // Measured up from the last pixel row of the plot, because y grows downward while steering
    // grows upward.
    const int y = area.top + area.height - 1 - axisPosition(grid.steer, value, area.height);
    fillRect(picture, area.left - 1 - kTickLength, y, kTickLength, 1, kInk);
    drawText(picture, font, tick, tickText(value), area.left - kTickLength - 5,
             y - tick.ascender / 2 - 1, kInk, TextAlign::kRight);
  }
  drawText(picture, font, label,
           "steer (cursor px per tick, + right; " + describeRange(grid.steer) + ")", 12,
           area.top - label.lineHeight - 4, kInk);

  // The colour scale with its ticks.
  const int barLeft = area.left + area.width + 40;
  const int barWidth = 28;
  for (int row = 0; row < area.height; ++row) {
    // Each row shows the value at its middle. The bar runs from 0 to the metric's top whatever the
    // data, so colours can be compared between maps of the same metric.
    const double value = top * (1.0 - (row + 0.5) / area.height);
    fillRect(picture, barLeft, area.top + row, barWidth, 1, opaque(scaleColour(value, top)));
  }
  frame(picture, {barLeft, area.top, barWidth, area.height});
  for (int i = 0; i <= 4; ++i) {
    const double value = top * i / 4;
    const int y = area.top + static_cast<int>(std::lround(area.height * (1.0 - i / 4.0)));
    fillRect(picture, barLeft + barWidth + 1, y, kTickLength, 1, kInk);
    drawText(picture, font, tick, tickText(value), barLeft + barWidth + kTickLength + 4,
             y - tick.ascender / 2 - 1, kInk);
  }
  drawText(picture, font, label, metric == Metric::kStrikeRate ? "strike rate" : "mean pinfall",
           barLeft + barWidth / 2, area.top - label.lineHeight - 4, kInk, TextAlign::kCentre);
  return picture;
}

std::vector<std::uint8_t> encodePng(const RgbaImage& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width());
  image.height = static_cast<png_uint_32>(picture.height());
  image.format = PNG_FORMAT_RGBA;
  // The first call has no buffer and only stores the size needed; the second writes into a buffer
  // of that size. The row stride of 0 tells libpng that the rows are packed without padding.
  png_alloc_size_t size = 0;
  const void* pixels = picture.pixels().data();
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) return {};
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr)) return {};
  // The second call sets `size` to the bytes really written, so anything beyond them is cut off.
  bytes.resize(size);
  return bytes;
}

}  // namespace lanivox::lab
