#pragma once
// The full-screen panel of the local ads provider's advert on show: a dark panel, the advert's
// text, a countdown, and the close button once the minimum watch time has passed. It lives on an
// object that survives scene loads and draws nothing while no advert shows.

#include "platform/scene/Component.h"

namespace engine {

class LocalAdsProvider;

class LocalAdvertScreen final : public Component {
 public:
  /// Label of the close button (scripts click it by this text).
  static constexpr const char* kCloseLabel = "Close advert";

  LocalAdsProvider* provider = nullptr;
  void OnGui() override;
};

}  // namespace engine
