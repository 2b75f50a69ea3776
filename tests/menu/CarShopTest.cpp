// The car shop: ownership, buying, selecting, the advert unlock, and the rewarded advert itself
// (the local ads provider's timings and the advert component's showing pattern).

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "ads/AdMobScript.h"
#include "menu/CarProperty.h"
#include "profile/ProfileKeys.h"
#include "menu/RGCarSelector.h"
#include "platform/ads/LocalAdsProvider.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "support/MenuTestProfile.h"

namespace vorn {
namespace {

using test::MenuProfileTest;

// Builds a shop in a world the test can replace. The raw pointers refer to objects of the current
// world, so after Reset they are stale until BuildShop has run again.
class CarShopTest : public MenuProfileTest {
 protected:
  // The showroom's ten cars with their prices; the buttons are plain objects.
  void BuildShop(const std::vector<float>& prices) {
    engine::GameObject& shopObject = world().CreateGameObject("Shop");
    for (size_t i = 0; i < prices.size(); ++i) {
      const char* name = i < RGCarSelector::Showroom().size() ? RGCarSelector::Showroom()[i].carName : "Extra";
      engine::GameObject& car = world().CreateGameObject(name);
      car.transform().SetParent(&shopObject.transform());
      car.AddComponent<CarProperty>()->price = prices[i];
      cars.push_back(&car);
    }
    shop = shopObject.AddComponent<RGCarSelector>();
    // Links positions in the price list to the selector's fields, whose numbers skip 2 and 8:
    // position 1 goes to car3 and position 6 to car9. The order must match the showroom's, since
    // names and prices use the same position.
    engine::Handle<engine::GameObject>* showroom[] = {&shop->car1, &shop->car3, &shop->car4,  &shop->car5,
                                                      &shop->car6, &shop->car7, &shop->car9,  &shop->car10,
                                                      &shop->car11, &shop->car12};
    // A shorter price list leaves the remaining handles unset, as in the two-car shop of the
    // buying test.
    for (size_t i = 0; i < 10 && i < cars.size(); ++i) *showroom[i] = engine::Handle<engine::GameObject>(cars[i]);
    shop->selectButton = Button("Select");
    shop->buyButton = Button("Buy");
    shop->paintButton = Button("Paint");
    shop->BuyCarAd = Button("WatchAdvert");
    shop->CarPrice = Button("Price");
    priceLabel = world().CreateGameObject("PriceLabel").AddComponent<engine::Text>();
    shop->carPriceText = engine::Handle<engine::Text>(priceLabel);
  }
  engine::Handle<engine::GameObject> Button(const std::string& name) {
    engine::GameObject& button = world().CreateGameObject(name);
    buttons[name] = &button;
    return engine::Handle<engine::GameObject>(&button);
  }
  // Reads the object's own active flag. A name that was never passed to Button makes at() throw,
  // so a misspelt name fails loudly.
  bool Shown(const std::string& name) { return buttons.at(name)->activeSelf(); }
  std::map<std::string, engine::GameObject*> buttons;
  void Frame(int n = 1) { world().RunFrames(n, 0.02f); }

  engine::World& world() { return *world_; }
  // The new world is built before the old one is destroyed. Clear cars as well, because BuildShop
  // appends to it and would otherwise link cars of the old world.
  void Reset() { world_ = std::make_unique<engine::World>(); }
  std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
  std::vector<engine::GameObject*> cars;
  RGCarSelector* shop = nullptr;
  engine::Text* priceLabel = nullptr;
};

// Positions here count from 0 while LoadCar counts from 1: LoadCar(3) shows the car priced 15000.
// The first car is free and so is owned from the start.
const std::vector<float> kPrices = {0, 25000, 15000, 40000, 45000, 60000, 70000, 85000, 75000, 95000};

TEST_F(CarShopTest, BuyingChargesTheTruncatedPriceOnlyWhenThereIsEnoughMoney) {
  struct Case {
    float price;
    int money;
    bool bought;
    int moneyAfter;
    const char* priceText;
  };
  const Case cases[] = {
      {15000, 50000, true, 35000, "15000$"},
      {15000, 15000, true, 0, "15000$"},      // exactly the price
      {15000, 14999, false, 14999, "15000$"},  // one short
      {1500.75f, 2000, true, 500, "1500$"},    // the fraction is neither shown nor charged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    // Ownership lives in the profile, not in the world, so it is wiped for each case or an earlier
    // purchase would carry over.
    engine::ProfileStore::Default().DeleteAll();
    Profile().SetInt(ProfileKeys::kMoney, c.money);
    // The stored index counts from 0, so 1 opens the shop on the second car, the one with the
    // price under test.
    Profile().SetInt(ProfileKeys::kCarSelected, 1);
    cars.clear();
    Reset();
    BuildShop({0, c.price});
    Frame();
    EXPECT_EQ(priceLabel->text, c.priceText);
    EXPECT_TRUE(Shown("Buy"));
    EXPECT_FALSE(Shown("Select"));
    // The capture starts just before the click, so the refusal line can only come from this
    // purchase.
    engine::LogCapture log(true);
    shop->buyCar();
    EXPECT_EQ(Profile().GetInt(ProfileKeys::kMoney), c.moneyAfter);
    // A purchase is stored under the car's own name with the value 7. The default of -1 tells a
    // missing entry from any stored one.
    EXPECT_EQ(Profile().GetInt("Tesla", -1) == 7, c.bought);
    EXPECT_EQ(log.Contains(engine::LogLevel::Message, "nu ai bani ba saracule"), !c.bought);
    EXPECT_EQ(Shown("Select"), c.bought);
    EXPECT_EQ(Shown("Buy"), !c.bought);
  }
}

TEST_F(CarShopTest, ABoughtCarStaysOwnedWhenTheShopComesBackToIt) {
  Profile().SetInt(ProfileKeys::kMoney, 50000);
  BuildShop(kPrices);
  Frame();
  EXPECT_TRUE(Shown("Select"));  // the free first car
  shop->LoadCar(3);              // Toyota
  Frame();
  shop->buyCar();
  // Moving to an unowned car and back makes the shop work out its buttons again from what was
  // stored, not from what they showed right after the purchase.
  shop->LoadCar(2);
  Frame();
  EXPECT_TRUE(Shown("Buy"));
  shop->LoadCar(3);
  Frame();
  EXPECT_TRUE(Shown("Select"));
  EXPECT_TRUE(Shown("Paint"));
  EXPECT_FALSE(Shown("Price"));
  shop->buyCar();  // a second click never charges again
  // 50000 less a single charge of 15000 leaves 35000; a second charge would leave 20000.
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kMoney), 35000);
}

TEST_F(CarShopTest, SelectingStoresTheIndexAndTheTemplateName) {
  Profile().SetInt(ProfileKeys::kMoney, 50000);
  BuildShop(kPrices);
  Frame();
  shop->LoadCar(4);
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kColorSelected), 4);  // showing a car picks its paint slot at once
  shop->UnlockCar();
  shop->SelectCar();
  // The car was shown as number 4 but is stored as index 3, while the paint slot above keeps the
  // number 4.
  EXPECT_EQ(Profile().GetInt(ProfileKeys::kCarSelected), 3);
  EXPECT_EQ(Profile().GetString(ProfileKeys::kSelectedCars), "Porsche 911");
  // A locked car is never handed to the race.
  shop->LoadCar(10);
  // The car is still locked, so the call must leave the earlier choice in the profile.
  shop->SelectCar();
  EXPECT_EQ(Profile().GetString(ProfileKeys::kSelectedCars), "Porsche 911");
}

TEST_F(CarShopTest, AStoredIndexOutsideTheShopShowsTheFirstCar) {
  // Valid indices are 0 to 9 for ten cars, so -1 and 10 are the nearest wrong values on either
  // side.
  for (int stored : {-1, 10, 1000}) {
    SCOPED_TRACE(stored);
    engine::ProfileStore::Default().DeleteAll();
    Profile().SetInt(ProfileKeys::kCarSelected, stored);
    cars.clear();
    Reset();
    BuildShop(kPrices);
    Frame();
    EXPECT_EQ(shop->index, 0);
    EXPECT_TRUE(cars[0]->activeSelf());
    EXPECT_TRUE(Shown("Select"));
  }
}

// Adds a local ads provider with short, fixed timings, so each stage of an advert can be reached
// by running a known number of frames.
class AdvertTest : public CarShopTest {
 protected:
  void SetUp() override {
    CarShopTest::SetUp();
    // Initialising and loading take 0.2 + 1.0 = 1.2 s, so the tests' wait of 1.5 s ends with an
    // advert ready. The close button works from 3 s, and the reward is due at 6 s.
    options.initializeSeconds = 0.2f;
    options.loadSeconds = 1.0f;
    options.minimumWatchSeconds = 3.0f;
    options.advertSeconds = 6.0f;
    provider = &engine::LocalAdsProvider::Install(world(), options);
  }
  AdMobScript* AddAdverts(const std::string& appId = "test-app", const std::string& unit = "test-unit") {
    auto* ads = world().CreateGameObject("Adverts").AddComponent<AdMobScript>();
    // The ids are set before the next frame runs. An empty app id stands for a scene in which
    // adverts were never configured.
    ads->appId = appId;
    ads->rewardedId = unit;
    return ads;
  }
  void Seconds(float s) { Frame(static_cast<int>(s / 0.02f + 0.5f)); }
  engine::LocalAdsOptions options;
  engine::LocalAdsProvider* provider = nullptr;
};

TEST_F(AdvertTest, TheRewardComesOnlyAfterAFullWatch) {
  struct Case {
    float closeAfter;  // seconds on screen before the close button is pressed
    bool rewarded;
  };
  // The three times fall in different stages: 2 s is before closing is allowed, 4 s allows closing
  // without a reward, and 6.5 s is past the end.
  for (const Case c : {Case{2.0f, false}, Case{4.0f, false}, Case{6.5f, true}}) {
    SCOPED_TRACE(c.closeAfter);
    engine::ProfileStore::Default().DeleteAll();
    cars.clear();
    Reset();
    // SetUp installed its provider in the world that Reset has just destroyed, so a new one is
    // needed and the old pointer must be replaced.
    provider = &engine::LocalAdsProvider::Install(world(), options);
    AdMobScript* ads = AddAdverts();
    BuildShop(kPrices);
    shop->adMobScript = engine::Handle<engine::GameObject>(&ads->gameObject());
    Seconds(1.5f);  // initialised and loaded
    ASSERT_TRUE(ads->rewardedAd && ads->rewardedAd->CanShowAd());
    shop->LoadCar(2);  // Tesla, locked
    Frame();
    engine::LogCapture log(true);
    shop->UnlockCarWithAd();
    Seconds(c.closeAfter);
    ASSERT_NE(provider->showing(), nullptr);
    EXPECT_EQ(provider->showing()->closeAvailable(), c.closeAfter >= 3.0f);
    provider->showing()->Close();
    Frame(2);
    EXPECT_EQ(Profile().GetInt("Tesla", -1) == 7, c.rewarded);
    EXPECT_EQ(log.Contains(engine::LogLevel::Message, "Car unlocked successfully!"), c.rewarded);
    // At 2 s closing is not yet available, so what the close leaves behind is checked only for the
    // later times.
    if (c.closeAfter >= 3.0f) {
      EXPECT_EQ(provider->showing(), nullptr);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "Rewarded ad full screen content closed."));
      EXPECT_EQ(log.Contains(engine::LogLevel::Message, "The advert was closed before its end: no reward."),
                !c.rewarded);
    }
    EXPECT_EQ(Profile().GetInt(ProfileKeys::kMoney), 0);  // the advert neither charges nor pays
  }
}

TEST_F(AdvertTest, TheCarOnShowWhenTheRewardArrivesIsUnlocked) {
  AdMobScript* ads = AddAdverts();
  BuildShop(kPrices);
  shop->adMobScript = engine::Handle<engine::GameObject>(&ads->gameObject());
  Seconds(1.5f);
  shop->LoadCar(2);
  shop->UnlockCarWithAd();
  shop->LoadCar(5);  // the player moves on while the advert plays
  // This runs past the 6 s end without pressing close, so the reward is paid when the advert has
  // played out, not when it is closed.
  Seconds(6.5f);
  // The reward goes to the car shown at that moment, number 5, and not to number 2, which was
  // shown when the advert was started.
  EXPECT_EQ(Profile().GetInt("LamboOld", -1), 7);
  EXPECT_EQ(Profile().GetInt("Tesla", -1), -1);
}

TEST_F(AdvertTest, NoAdvertMeansNoUnlockAndALogLine) {
  struct Case {
    const char* what;
    std::string appId;
    bool failLoads;
    float wait;
    const char* loadLine;
  };
  // Each case fails at a different stage: the request comes before initialisation is over, the
  // load finds no advert, or there is no app id. A null loadLine means that no load message is
  // checked.
  const Case cases[] = {
      {"before initialisation", "test-app", false, 0.0f, nullptr},
      {"failed load", "test-app", true, 1.5f, "Rewarded ad failed to load: no advert to show (no fill)"},
      {"no app id", "", false, 1.5f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::ProfileStore::Default().DeleteAll();
    cars.clear();
    Reset();
    engine::LocalAdsOptions caseOptions = options;
    caseOptions.failLoads = c.failLoads;
    provider = &engine::LocalAdsProvider::Install(world(), caseOptions);
    // The capture starts before the advert component exists, so the lines from its start-up are
    // included.
    engine::LogCapture log(true);
    AdMobScript* ads = AddAdverts(c.appId);
    BuildShop(kPrices);
    shop->adMobScript = engine::Handle<engine::GameObject>(&ads->gameObject());
    Frame();
    Seconds(c.wait);
    if (c.loadLine) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Message, c.loadLine));
    }
    // A failed load still counts as initialised. The line is missing only without an app id, or
    // when just one frame has run, far short of the 0.2 s needed.
    EXPECT_EQ(log.Contains(engine::LogLevel::Message, "Ads Initialised!!"), !c.appId.empty() && c.wait > 0.0f);
    shop->LoadCar(2);
    shop->UnlockCarWithAd();
    // In the first case an advert is loaded during these 7 s. The earlier request must not have
    // been kept waiting for it, so nothing may be on screen at the end.
    Seconds(7.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "Rewarded ad is not ready."));
    EXPECT_EQ(provider->showing(), nullptr);
    EXPECT_EQ(Profile().GetInt("Tesla", -1), -1);
  }
}

TEST_F(AdvertTest, ASecondAdvertComponentRemovesItselfAndTheAdvertIsShownOnce) {
  AdMobScript* first = AddAdverts();
  world().CreateGameObject("More Adverts").AddComponent<AdMobScript>();
  // The frame gives the second component its chance to find the first and remove its own object.
  Frame();
  EXPECT_EQ(AdMobScript::Instance(world()), first);
  EXPECT_EQ(world().Find("More Adverts"), nullptr);  // destroyed, not merely hidden
  Seconds(1.5f);
  int rewards = 0;
  EXPECT_TRUE(AdMobScript::ShowRewardedAd(first, [&] { ++rewards; }));
  // The advert has run to its end here, so the reward is already paid; closing it afterwards must
  // not pay a second time.
  Seconds(6.5f);
  provider->showing()->Close();
  Frame();
  EXPECT_EQ(rewards, 1);
  engine::LogCapture log(true);
  // One frame after closing no advert is ready, so the call returns false instead of showing one.
  EXPECT_FALSE(AdMobScript::ShowRewardedAd(first, [&] { ++rewards; }));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "Rewarded ad is not ready."));
}

}  // namespace
}  // namespace vorn
