// Pictures of the scene for lanesim-replay's --png: the program's own drawing, on a hidden
// window's GL context, one PNG for each dump.
#pragma once

#include <memory>
#include <string>

#include "sim/app/control_state.h"
#include "sim/game/game_view.h"
#include "sim/hud/describe_hud.h"
#include "sim/physics/world.h"

namespace lanivox::replay {

class ScenePictures {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  // Loads the models from the data folder beside the program (or installed), makes the GL
  // context of width x height pixels and loads the font, then makes `folder` if it is missing
  // and checks that files can be made in it; on failure returns null and says why in `error`,
  // leaving no folder of its own (nor a parent it made) behind.
  static std::unique_ptr<ScenePictures> open(const std::string& folder, std::string& error, int width = kWidth,
                                             int height = kHeight);
  ~ScenePictures();

  // Draws the world (and the game's sheet while one is on, "REPLAY" while `replay` is shown
  // with its divisor) as lanesim would and writes folder/`fileName`.
  bool write(const std::string& fileName, const ControlState& state, const World& world, const game::GameView& game,
             const ReplayCaption& replay, std::string& error);

 private:
  struct Parts;
  explicit ScenePictures(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace lanivox::replay
