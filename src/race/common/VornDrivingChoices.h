#pragma once
// How one human player's car is driven: the gearbox and start flags, the autopilots, and the
// driving aids (traction control, anti-lock brakes, stability control, steering help). A player's
// race record and the level-load settings' first-player copies both carry them, with one set of
// defaults; each registers them under the same field names.

#include "platform/data/ComponentRegistry.h"

namespace vorn {

struct VornDrivingChoices {
  bool controlDigital = false;
  bool automaticGearShifting = true;
  bool automaticClutch = true;
  bool startEngineOnStart = true;
  bool pitsAutoPilot = false;
  bool autoSteering = false;
  bool autoBrake = false;
  bool autoThrottle = false;
  // Driving aids: traction control, anti-lock brakes, stability control, steering help.
  bool enableTCL = true;
  float tcl = 0.45f;
  float tclMinSpd = 1.0f;
  bool enableABS = true;
  float abs = 0.4f;
  bool enableESC = true;
  float esc = 1.0f;
  bool enableSteerHelp = true;
  float steerHelp = 0.01f;

  /// Adds the gearbox, start and autopilot flags to the registration of a record that carries them.
  template <typename Record>
  static engine::TypeBuilder<Record>& AddControlFields(engine::TypeBuilder<Record>& type) {
    return type.Field("controlDigital", Member<Record>(&VornDrivingChoices::controlDigital))
        .Field("automaticGearShifting", Member<Record>(&VornDrivingChoices::automaticGearShifting))
        .Field("automaticClutch", Member<Record>(&VornDrivingChoices::automaticClutch))
        .Field("startEngineOnStart", Member<Record>(&VornDrivingChoices::startEngineOnStart))
        .Field("pitsAutoPilot", Member<Record>(&VornDrivingChoices::pitsAutoPilot))
        .Field("autoSteering", Member<Record>(&VornDrivingChoices::autoSteering))
        .Field("autoBrake", Member<Record>(&VornDrivingChoices::autoBrake))
        .Field("autoThrottle", Member<Record>(&VornDrivingChoices::autoThrottle));
  }

  /// Adds the driving aids to the registration of a record that carries them.
  template <typename Record>
  static engine::TypeBuilder<Record>& AddAidFields(engine::TypeBuilder<Record>& type) {
    return type.Field("enableTCL", Member<Record>(&VornDrivingChoices::enableTCL))
        .Field("tcl", Member<Record>(&VornDrivingChoices::tcl))
        .Field("tclMinSpd", Member<Record>(&VornDrivingChoices::tclMinSpd))
        .Field("enableABS", Member<Record>(&VornDrivingChoices::enableABS))
        .Field("abs", Member<Record>(&VornDrivingChoices::abs))
        .Field("enableESC", Member<Record>(&VornDrivingChoices::enableESC))
        .Field("esc", Member<Record>(&VornDrivingChoices::esc))
        .Field("enableSteerHelp", Member<Record>(&VornDrivingChoices::enableSteerHelp))
        .Field("steerHelp", Member<Record>(&VornDrivingChoices::steerHelp));
  }

 private:
  /// The same field seen as a member of the record that carries these choices.
  template <typename Record, typename Value>
  static constexpr Value Record::*Member(Value VornDrivingChoices::*field) {
    return field;
  }
};

}  // namespace vorn
