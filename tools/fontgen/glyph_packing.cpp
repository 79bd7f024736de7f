/*
 * Packs rectangles row by row from the tallest down, sorting indices instead of the rectangles, so
 * the caller's list keeps its order.
 */
#include "tools/fontgen/glyph_packing.h"

#include <algorithm>
#include <numeric>

namespace lanivox::fontgen {

int packShelves(std::vector<PackedRect>& rects, int atlasWidth, int gap) {
  // Tallest first: each shelf is as high as its first rectangle.
  std::vector<std::size_t> order(rects.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rects[a].height > rects[b].height; });
  int x = gap, y = gap, shelfHeight = 0;
  for (std::size_t i : order) {
    PackedRect& r = rects[i];
    if (x + r.width + gap > atlasWidth) {
      x = gap;
      y += shelfHeight + gap;
      shelfHeight = 0;
    }
    r.x = x;
    r.y = y;
    x += r.width + gap;
    shelfHeight = std::max(shelfHeight, r.height);
  }
  const int used = y + shelfHeight + gap;
  // Doubling from 1 stops at the first power of two that holds everything: 600 used rows give
  // 1024, 512 stay 512.
  int height = 1;
  while (height < used) height *= 2;
  return height;
}

}  // namespace lanivox::fontgen
