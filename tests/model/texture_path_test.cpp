/*
 * Checks that a texture name from a model is joined to its folder only when it stays inside, and
 * that a refusal comes with an empty path and a reason.
 */
#include "sim/model/format/texture_path.h"

#include <gtest/gtest.h>

namespace lanivox {
namespace {

TEST(TexturePath, NamesStayInsideTheDataFolder) {
  struct Case {
    // Exactly one of path and refusal is set, and path decides which branch the loop checks.
    const char* name;
    const char* path;     // when allowed
    const char* refusal;  // part of the reason, when refused
  };
  // Only a whole component equal to ".." is refused; dots within a longer name pass. Even
  // "sub/..", which just returns to the folder itself, is turned down.
  const Case cases[] = {
      {"pin.bmp", "data/pin.bmp", nullptr},
      {"sub/cells.bmp", "data/sub/cells.bmp", nullptr},
      {"..bmp", "data/..bmp", nullptr},
      {"a..b/c.bmp", "data/a..b/c.bmp", nullptr},
      {"./pin.bmp", "data/./pin.bmp", nullptr},
      {"..\\..\\pin.bmp", "data/..\\..\\pin.bmp", nullptr},  // one odd name on Linux, still inside
      {"/etc/passwd", nullptr, "an absolute path"},
      {"//pin.bmp", nullptr, "an absolute path"},
      {"..", nullptr, "leads out of the data folder"},
      {"../pin.bmp", nullptr, "leads out of the data folder"},
      {"../../../../etc/shadow", nullptr, "leads out of the data folder"},
      {"sub/../../pin.bmp", nullptr, "leads out of the data folder"},
      {"sub/..", nullptr, "leads out of the data folder"},
      {"sub//../x.bmp", nullptr, "leads out of the data folder"},
      {"", nullptr, "no texture"},
  };
  for (const Case& c : cases) {
    const TexturePath got = texturePathFor("data", c.name);
    if (c.path) {
      EXPECT_TRUE(got) << c.name << ": " << got.refusal;
      EXPECT_EQ(got.path, c.path);
    } else {
      EXPECT_FALSE(got) << c.name;
      EXPECT_EQ(got.path, "") << c.name;
      EXPECT_NE(got.refusal.find(c.refusal), std::string::npos) << c.name << ": " << got.refusal;
    }
  }
  // Absoluteness is judged on the name alone, so the folder may be an absolute path.
  EXPECT_EQ(texturePathFor("/models/x", "pin.bmp").path, "/models/x/pin.bmp");
}

}  // namespace
}  // namespace lanivox
