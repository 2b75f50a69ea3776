// The start countdown on screen follows the statistics' countdown on the injected clock: the texts
// in both modes, the pictures of the image type, and the label gone one second after the start.

#include <string>
#include <utility>
#include <vector>

#include "HudFixture.h"
#include "platform/ui/Image.h"
#include "race/hud/InitCounter.h"

namespace vorn {
namespace {

class InitCounterTest : public test_support::HudTest {
 protected:
  struct Shown {
    std::string what;
    float at = 0.0f;  ///< s after the countdown began
  };
  /// What the element showed, each change once, from StartTheRace until 7 s later (the first count
  /// comes with the start of the countdown); `before` is what it showed on the frame before.
  std::vector<Shown> Run(const std::function<std::string()>& showing, std::string* before = nullptr) {
    Frames(1);
    if (before) *before = showing();
    statistics_->StartTheRace();
    const float t0 = world_.time().time();
    std::vector<Shown> seen;
    for (int frame = 0; frame < 350; ++frame) {
      const std::string now = showing();
      if (seen.empty() || seen.back().what != now) seen.push_back({now, world_.time().time() - t0});
      Frames(1);
    }
    return seen;
  }
};

TEST_F(InitCounterTest, TextCountdownInBothModes) {
  struct Case {
    InitialCounterMode mode;
    int seconds;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {InitialCounterMode::Reverse, 3, {"3", "2", "1", "Race!", "(hidden)"}},
      {InitialCounterMode::Normal, 5, {"1", "2", "3", "4", "5", "Race!", "(hidden)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    engine::Text& label = Label("Countdown");
    label.gameObject().SetActive(false);
    auto* counter = label.gameObject().AddComponent<InitCounter>();
    counter->initialCounterMode = c.mode;
    counter->counterTime = c.seconds;
    label.gameObject().SetActive(true);
    EXPECT_EQ(statistics_->startCounterTime, c.seconds);
    std::string before;
    const auto seen = Run([&label] { return label.enabled() ? label.text : std::string("(hidden)"); }, &before);
    // Before the countdown the label is hidden; then its texts follow each other a second apart.
    EXPECT_EQ(before, "(hidden)");
    ASSERT_EQ(seen.size(), c.texts.size());
    for (size_t i = 0; i < c.texts.size(); ++i) {
      EXPECT_EQ(seen[i].what, c.texts[i]) << i;
      EXPECT_NEAR(seen[i].at, static_cast<float>(i), 0.03f) << i;  // the start word, then gone one second later
    }
    world_.Destroy(label.gameObject());
    statistics_->Initialize();
    Frames(1);
  }
}

TEST_F(InitCounterTest, PicturesFollowTheCountAndAnEmptyListShowsNothing) {
  engine::GameObject& object = test::UiElement(world_, "Countdown", *canvas_, {0, 0}, {200, 200});
  auto* image = object.AddComponent<engine::Image>();
  object.SetActive(false);
  auto* counter = object.AddComponent<InitCounter>();
  counter->initialCounterType = InitialCounterType::Sprite_Array;
  counter->initialCounterImage = engine::Handle<engine::Image>(image);
  for (int i = 0; i < 5; ++i) counter->initialCounterSprites.push_back(engine::TextureRef{"Count/" + std::to_string(i)});
  object.SetActive(true);
  std::string before;
  const auto seen = Run([image] { return image->enabled() ? image->sprite.path : std::string("(hidden)"); }, &before);
  EXPECT_EQ(before, "(hidden)");
  const std::vector<std::string> expected{"Count/1", "Count/2", "Count/3", "Count/4", "(hidden)"};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(seen[i].what, expected[i]);

  // The countdown begins on picture 0; a count beyond the last picture keeps the picture shown; an
  // empty list shows nothing, quietly.
  counter->OnStartingInitialCount();
  EXPECT_EQ(image->sprite.path, "Count/0");
  EXPECT_TRUE(image->enabled());
  counter->OnInitialCounting(2);
  counter->OnInitialCounting(9);
  EXPECT_EQ(image->sprite.path, "Count/2");
  counter->initialCounterSprites.clear();
  image->sprite = {};
  counter->OnStartingInitialCount();
  counter->OnInitialCounting(1);
  counter->OnRaceStart();
  EXPECT_TRUE(image->sprite.empty());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace vorn
