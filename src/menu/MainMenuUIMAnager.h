#pragma once
// The menu's UI front: its buttons call these operations, which forward to MenuManager::Instance.
// When created it hands its two volume sliders to the manager and makes them show the volumes;
// the sliders' value-changed handlers are the volume setters.

#include <string>

#include "platform/ui/UiActionTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class Slider;
}  // namespace engine

namespace vorn {

class MenuManager;

class MainMenuUIMAnager final : public engine::Component, public engine::UiActionTarget {
 public:
  static void Register(engine::ComponentRegistry& registry);

  engine::Handle<engine::Slider> FXVolSlider;
  engine::Handle<engine::Slider> MusicVolSlider;

  void FXVolume(float volume);
  void MusicVolume(float volume);
  void SetLaps(int /*laps*/) {}
  void Quit();

  bool RunUiAction(std::string_view action, std::string_view argument) override;

  void OnCreate() override;
  void OnStart() override;

 private:
  MenuManager* Manager() const;
  void ConnectSliders();
  bool connected_ = false;
};

}  // namespace vorn
