#pragma once
// How the retained UI takes its input. With no module enabled in the world the event system does
// the standard thing: the pointer presses the widget under it and the keys navigate and submit
// (EventSystem). An enabled module takes over for as long as it stays enabled: each frame the
// event system hands it the processing step, and the UI service hands the pointer to the widgets
// only when the module says it processes the pointer.
//
//   class KeyboardOnly : public engine::BaseInputModule {
//     bool processesPointer() const override { return false; }
//     void Process(engine::EventSystem& events) override { ... events.SendSubmitEventToSelectedObject() ... }
//   };

#include "platform/scene/Component.h"

namespace engine {

class EventSystem;

class BaseInputModule : public Component {
 public:
  /// The module of this world, when one is enabled (the last one enabled).
  static BaseInputModule* Active(const World& world);

  /// One processing step of the frame for this event system.
  virtual void Process(EventSystem& events) = 0;
  /// Pointer and touch presses reach the retained widgets.
  virtual bool processesPointer() const { return true; }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
