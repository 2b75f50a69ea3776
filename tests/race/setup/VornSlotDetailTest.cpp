// A menu slot's named parts: labels and pictures below the slot found by their object names,
// filled by name, and a missing part reported as none.

#include <gtest/gtest.h>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/setup/VornSlotDetail.h"
#include "support/RaceTypes.h"
#include "support/UiElements.h"

namespace vorn {
namespace {

TEST(VornSlotDetailTest, PartsAreFoundByNameAndShowTextOrPicture) {
  test::RegisterRaceTypes();
  engine::World world;
  engine::GameObject& slotObject = world.CreateGameObject("Slot");
  slotObject.SetActive(false);
  auto* label = test::UiElement(world, "Name", slotObject, {0, 0}, {200, 40}).AddComponent<engine::Text>();
  engine::GameObject& logo = test::UiElement(world, "Logo", slotObject, {0, 50}, {64, 64});
  auto* picture = logo.AddComponent<engine::Image>();
  logo.SetActive(false);  // hidden parts are parts too
  auto* slot = slotObject.AddComponent<VornSlotDetail>();
  slotObject.SetActive(true);

  ASSERT_EQ(slot->components.size(), 2u);
  VornSlotComponent* name = slot->GetSlotComponent("Name");
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->SetText("Scuderia Rosso"));
  EXPECT_EQ(label->text, "Scuderia Rosso");
  EXPECT_FALSE(name->SetImage(engine::TextureRef{"Textures/Team"}));  // a label has no picture

  VornSlotComponent* logoPart = slot->GetSlotComponent("Logo");
  ASSERT_NE(logoPart, nullptr);
  EXPECT_TRUE(logoPart->SetImage(engine::TextureRef{"Textures/Team"}));
  EXPECT_EQ(picture->sprite.path, "Textures/Team");
  EXPECT_EQ(slot->GetSlotComponent("Price"), nullptr);

  slot->InitComponents();  // preparing again repeats no part
  EXPECT_EQ(slot->components.size(), 2u);
  world.Shutdown();
}

}  // namespace
}  // namespace vorn
