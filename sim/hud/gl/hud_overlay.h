// The overlay drawn over the scene with OpenGL 1.1, in the current viewport's pixels.
#pragma once

#include <memory>
#include <string>

#include "sim/hud/hud_draw_list.h"
#include "sim/hud/hud_frame.h"
#include "sim/text/font_atlas.h"

namespace lanivox {

class HudOverlay {
 public:
  HudOverlay() = default;
  ~HudOverlay();
  HudOverlay(const HudOverlay&) = delete;
  HudOverlay& operator=(const HudOverlay&) = delete;

  // Loads the font atlas (data/font.json, as the build writes it) and uploads it as a texture;
  // needs the GL context current. On failure returns false with the reason in `error`, and the
  // overlay draws nothing.
  bool open(const std::string& fontJson, std::string& error);
  bool isOpen() const { return texture_ != 0; }
  const FontAtlas* atlas() const { return atlas_.get(); }

  // Lays the frame out for the current viewport and draws it over what is there. An empty frame
  // (or an overlay that is not open) makes no GL call at all.
  void draw(const HudFrame& frame);
  // Draws a laid-out list in a viewport of that size; every GL state it changes is restored.
  void draw(const HudDrawList& list, int width, int height);

 private:
  std::unique_ptr<FontAtlas> atlas_;
  unsigned texture_ = 0;
};

}  // namespace lanivox
