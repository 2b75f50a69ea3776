#pragma once
// The program's sound output (SDL2_mixer). It opens on first use: with the driver SDL picks, and
// when that fails with the dummy driver (the log says so), so sounds always keep their state and
// time even on machines without a sound card. Only when even the dummy driver fails are sounds
// silent bookkeeping (logged as an error).

#include <string>

namespace engine {

class AudioDevice {
 public:
  /// Opens the device if needed; true when a device (real or dummy) is open.
  static bool Open();
  /// Closes the device (engine shutdown and tests); the next Open starts afresh.
  static void Close();
  static bool isOpen();
  /// Off: no device is opened (an open one closes) and sounds are bookkeeping only, keeping their
  /// state and time. For runs nobody listens to (the headless race runner, benchmarks): mixing
  /// dozens of cars costs a core and the audio lock.
  static void SetOutputEnabled(bool enabled);
  static bool outputEnabledFlag();
  /// Name of the SDL audio driver in use ("pulseaudio", "alsa", "dummy"), "" when closed.
  static std::string driverName();
  /// Output rate in samples per second and channel count of the open device.
  static int frequency();
  static int channels();
};

}  // namespace engine
