// How far an atlas may be halved and stay exact: every rectangle and nine-slice border on whole stored
// pixels, and a stored pixel of padding between each sprite and the next.
#include <gtest/gtest.h>

#include <vector>

#include "game/ui/CUIAtlasCache.h"

using namespace mossgrove;

namespace {

TEST(AtlasReduction, AnAtlasHalvesOnlyWhileEveryEdgeStaysOnAWholeStoredPixel) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<eng::Rect> rects;
    std::vector<eng::Vec4> borders;
    int exact;
  };
  // Two 160-pixel sprites 4 pixels apart (2 of padding each), as the content builder packs them.
  const eng::Rect a{2, 2, 160, 160}, b{166, 2, 160, 160};
  const Case cases[] = {
      {"even rectangles and borders, 2 pixels of padding each", 512, 256, {a, b}, {{40, 46, 40, 40}, {}}, 1},
      {"a quarter would put both paddings in one stored pixel",
       512,
       256,
       {{4, 4, 160, 160}, {168, 4, 160, 160}},
       {},
       1},
      {"8 pixels apart and on a 4-pixel grid: a quarter stays exact",
       512,
       256,
       {{4, 4, 160, 160}, {172, 4, 160, 160}},
       {},
       2},
      {"an odd rectangle", 512, 256, {a, {166, 2, 161, 160}}, {}, 0},
      {"an odd border", 512, 256, {a, b}, {{41, 46, 40, 40}, {}}, 0},
      {"sprites 2 pixels apart leave no padding of their own", 512, 256, {a, {164, 2, 160, 160}}, {}, 0},
      {"sprites apart only vertically", 512, 512, {a, {2, 166, 160, 160}}, {}, 1},
      {"an odd atlas side", 511, 256, {a}, {}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CUIAtlasCache::ExactReduction(c.width, c.height, c.rects, c.borders, 2), c.exact) << c.what;
}

}  // namespace
