// The rule that keeps the name tags of a race readable: fade with distance, the few nearest, the
// nearer of two overlapping tags, none under a HUD panel. Every case is laid out in shares of the
// screen and decided at a desktop and a phone resolution: the outcome must not depend on the pixels.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "race/setup/NameTagDeclutter.h"

namespace vorn {
namespace {

struct Tag {
  float x, y, width, height;  // shares of the screen, top left origin
  float distance;             // m
  bool eligible = true;
};

struct Case {
  const char* what;
  std::vector<Tag> tags;
  std::vector<engine::Rect> panels;  // shares of the screen
  std::vector<float> alphas;         // per tag, in the order given
};

TEST(NameTagDeclutterTest, DecidesTheSameAtDesktopAndPhoneSizes) {
  // A name tag at 20-40 m is about 0.1 of the screen wide and 0.03 high.
  const std::vector<Case> cases = {
      {"two overlapping tags: the nearer is kept, whatever the order given",
       {{0.42f, 0.40f, 0.10f, 0.03f, 30.0f}, {0.40f, 0.41f, 0.10f, 0.03f, 20.0f}},
       {},
       {0.0f, 1.0f}},
      {"tags side by side with room between them both show",
       {{0.30f, 0.40f, 0.10f, 0.03f, 30.0f}, {0.45f, 0.40f, 0.10f, 0.03f, 20.0f}},
       {},
       {1.0f, 1.0f}},
      {"a hair apart counts as overlapping: text must not touch",
       {{0.30f, 0.40f, 0.10f, 0.03f, 20.0f}, {0.4015f, 0.40f, 0.10f, 0.03f, 25.0f}},
       {},
       {1.0f, 0.0f}},
      {"a hidden tag does not push away the one behind it",
       {{0.40f, 0.40f, 0.10f, 0.03f, 20.0f, false}, {0.41f, 0.40f, 0.10f, 0.03f, 30.0f}},
       {},
       {0.0f, 1.0f}},
      {"distance fades a tag from 40 m and removes it from 60 m",
       {{0.10f, 0.40f, 0.05f, 0.02f, 40.0f},
        {0.30f, 0.40f, 0.05f, 0.02f, 50.0f},
        {0.50f, 0.40f, 0.05f, 0.02f, 60.0f},
        {0.70f, 0.40f, 0.05f, 0.02f, 150.0f}},
       {},
       {1.0f, 0.5f, 0.0f, 0.0f}},
      {"a faded tag still wins over a farther one across it",
       {{0.40f, 0.40f, 0.05f, 0.02f, 52.0f}, {0.41f, 0.40f, 0.05f, 0.02f, 55.0f}},
       {},
       {0.4f, 0.0f}},
      {"a tag across a panel's edge or under it is hidden, one beside it is not",
       {{0.20f, 0.10f, 0.10f, 0.03f, 20.0f}, {0.10f, 0.30f, 0.10f, 0.03f, 20.0f}, {0.50f, 0.10f, 0.10f, 0.03f, 20.0f}},
       {{0.0f, 0.0f, 0.25f, 0.32f}},
       {0.0f, 0.0f, 1.0f}},
      {"a tag hidden by a panel leaves the place to the next one",
       {{0.20f, 0.20f, 0.10f, 0.03f, 20.0f}, {0.26f, 0.35f, 0.10f, 0.03f, 25.0f}},
       {{0.0f, 0.0f, 0.25f, 0.32f}},
       {0.0f, 1.0f}},
      {"only the four nearest show",
       {{0.05f, 0.5f, 0.08f, 0.03f, 50.0f},
        {0.20f, 0.5f, 0.08f, 0.03f, 15.0f},
        {0.35f, 0.5f, 0.08f, 0.03f, 40.0f},
        {0.50f, 0.5f, 0.08f, 0.03f, 25.0f},
        {0.65f, 0.5f, 0.08f, 0.03f, 35.0f},
        {0.80f, 0.5f, 0.08f, 0.03f, 30.0f}},
       {},
       {0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f}},
      {"a tag off the screen takes none of the four places",
       {{1.20f, 0.5f, 0.08f, 0.03f, 12.0f},
        {0.20f, 0.5f, 0.08f, 0.03f, 15.0f},
        {0.35f, 0.5f, 0.08f, 0.03f, 40.0f},
        {0.50f, 0.5f, 0.08f, 0.03f, 25.0f},
        {0.65f, 0.5f, 0.08f, 0.03f, 35.0f}},
       {},
       {0.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
      {"no tags", {}, {{0.0f, 0.0f, 0.25f, 0.32f}}, {}},
  };
  struct Size {
    float width, height;
  };
  for (const Size size : {Size{1280.0f, 720.0f}, Size{2400.0f, 1080.0f}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(static_cast<int>(size.width)) + "x" +
                   std::to_string(static_cast<int>(size.height)));
      std::vector<NameTagCandidate> candidates;
      for (size_t i = 0; i < c.tags.size(); ++i) {
        const Tag& tag = c.tags[i];
        NameTagCandidate candidate;
        candidate.screenRect = {tag.x * size.width, tag.y * size.height, tag.width * size.width,
                                tag.height * size.height};
        candidate.distance = tag.distance;
        candidate.eligible = tag.eligible;
        candidate.owner = static_cast<int>(i);
        candidate.alpha = 0.7f;  // whatever a frame before left
        candidates.push_back(candidate);
      }
      std::vector<engine::Rect> panels;
      for (const engine::Rect& share : c.panels) {
        panels.push_back({share.x * size.width, share.y * size.height, share.width * size.width,
                          share.height * size.height});
      }
      NameTagDeclutter::Resolve(candidates, panels, size.width, size.height);
      std::vector<float> alphas(c.tags.size(), -1.0f);
      for (const NameTagCandidate& candidate : candidates) {
        alphas[static_cast<size_t>(candidate.owner)] = candidate.alpha;
      }
      ASSERT_EQ(alphas.size(), c.alphas.size());
      for (size_t i = 0; i < alphas.size(); ++i) {
        EXPECT_NEAR(alphas[i], c.alphas[i], 1e-4f) << "tag " << i;
      }
    }
  }
}

}  // namespace
}  // namespace vorn
