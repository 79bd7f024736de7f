// The atlas the build bakes into data/, loaded once for all the tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sim/text/font_atlas.h"

namespace lanivox {

inline const FontAtlas& bakedAtlas() {
  static const std::unique_ptr<FontAtlas> atlas = [] {
    std::string error;
    auto loaded = FontAtlas::load(LANIVOX_FONT_JSON, error);
    if (!loaded) ADD_FAILURE() << error;
    return loaded;
  }();
  if (!atlas) std::abort();
  return *atlas;
}

}  // namespace lanivox
