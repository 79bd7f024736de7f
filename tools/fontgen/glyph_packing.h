// Places rectangles on shelves in an atlas of a fixed width; the height grows to the next power
// of two, as textures of the oldest GL want.
#pragma once

#include <vector>

namespace lanivox::fontgen {

struct PackedRect {
  int width = 0;   // asked for
  int height = 0;
  int x = 0;       // given
  int y = 0;
};

// Places every rectangle (each at most `atlasWidth` wide) with `gap` pixels of empty space
// around it; returns the atlas height, a power of two.
int packShelves(std::vector<PackedRect>& rects, int atlasWidth, int gap);

}  // namespace lanivox::fontgen
