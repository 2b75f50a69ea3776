#pragma once
// The device-settings selector (control type, graphics quality, anti-aliasing, decal). It starts
// on the last index any selector stored ("Index"), bounded to its list.

#include "menu/OptionSelector.h"

namespace vorn {

class HorizontalSelector final : public OptionSelector {
 public:
  static void Register(engine::ComponentRegistry& registry);

  int controllerIndex = 0;

  void SetMobileController();
  void ApplyMobileControllerSetting();
  void SetQuality();
  void SetAA();
  void SetDecalColor();

  void OnCreate() override;

 protected:
  bool RunValueOperation(std::string_view operation) override;
  int ForwardWrapIndex() const override { return 0; }
  void StoreIndex() override;
};

}  // namespace vorn
