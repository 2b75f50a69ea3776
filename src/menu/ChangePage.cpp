/*
 * Steps through up to three menu pages on a key release and makes one page's block the active one,
 * optionally moving the UI selection and hiding the other pages' content.
 */
#include "menu/ChangePage.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/EventSystem.h"

namespace vorn {

void ChangePage::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<ChangePage>("ChangePage")
      .Field("block1", &ChangePage::block1)
      .Field("block1TopButton", &ChangePage::block1TopButton)
      .Field("page1Content", &ChangePage::page1Content)
      .Field("block2", &ChangePage::block2)
      .Field("block2TopButton", &ChangePage::block2TopButton)
      .Field("page2Content", &ChangePage::page2Content)
      .Field("block3", &ChangePage::block3)
      .Field("block3TopButton", &ChangePage::block3TopButton)
      .Field("page3Content", &ChangePage::page3Content)
      .Field("keycode", &ChangePage::keycode)
      .Field("enableSelection", &ChangePage::enableSelection)
      .Field("switchPage", &ChangePage::switchPage)
      .Field("currentActive", &ChangePage::currentActive);
}

void ChangePage::OnFrame() {
  // A keycode of 0 turns the switch off, before the input is even asked.
  if (keycode == 0 || !engine::Input::Of(world()).GetKeyUp(static_cast<engine::KeyCode>(keycode))) {
    return;
  }
  currentActive += 1;
  // Wraps past the last page: with switchPage set, 1 goes to 2 and 2 back to 1, so the key never
  // reaches page 3.
  if (currentActive > (switchPage ? 2 : 3)) currentActive = 1;
  ShowPage(currentActive);
}

void ChangePage::ShowPage(int p) {
  const engine::Handle<engine::GameObject>* blocks[] = {&block1, &block2, &block3};
  const engine::Handle<engine::GameObject>* tops[] = {&block1TopButton, &block2TopButton, &block3TopButton};
  const std::vector<engine::Handle<engine::GameObject>>* contents[] = {&page1Content, &page2Content, &page3Content};
  // p - 1 indexes the arrays, so a page outside 1..3 leaves the blocks as they are.
  if (p < 1 || p > 3) return;
  for (int i = 0; i < 3; ++i) {
    if (engine::GameObject* block = blocks[i]->Get()) block->SetActive(i == p - 1);
  }
  // Without selection the content lists stay untouched; only the blocks have changed.
  if (!enableSelection) return;
  if (engine::EventSystem* events = engine::EventSystem::current(world())) events->SetSelectedGameObject(tops[p - 1]->Get());
  // This loop only hides: the shown page's own content is not switched on here.
  for (int i = 0; i < 3; ++i) {
    if (i == p - 1) continue;
    for (const auto& content : *contents[i]) {
      if (engine::GameObject* object = content.Get()) object->SetActive(false);
    }
  }
}

}  // namespace vorn
