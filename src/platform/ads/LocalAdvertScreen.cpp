/*
 * Draws the advert panel in immediate mode, reading the provider's current advert afresh on each
 * GUI pass. Text sizes and rows are fractions of the window height, so the layout scales with it.
 * The panel keeps no state: the advert holds the watched time and decides when closing is allowed,
 * and a click is passed back to it.
 */
#include "platform/ads/LocalAdvertScreen.h"

#include <cmath>
#include <string>

#include "platform/ads/LocalAdsProvider.h"
#include "platform/ui/Gui.h"
#include "platform/window/Screen.h"

namespace engine {

void LocalAdvertScreen::OnGui() {
  LocalAdvert* advert = provider ? provider->showing() : nullptr;
  if (!advert) {
    return;
  }
  const float w = static_cast<float>(Screen::Of(world()).width());
  const float h = static_cast<float>(Screen::Of(world()).height());
  const int big = static_cast<int>(std::lround(h * 0.09f));
  const int label = static_cast<int>(std::lround(h * 0.032f));

  GuiStyle panel;
  panel.background = Color(0.063f, 0.075f, 0.094f, 0.96f);
  Gui::Box({0, 0, w, h}, "", &panel);

  GuiStyle title;
  title.fontSize = big;
  title.fontStyle = FontStyle::Bold;
  title.alignment = TextAnchor::MiddleCenter;
  title.textColor = Color(1.0f, 0.69f, 0.0f);
  Gui::Label({0, h * 0.28f, w, h * 0.14f}, "ADVERT", &title);

  GuiStyle text;
  text.fontSize = label;
  text.alignment = TextAnchor::MiddleCenter;
  Gui::Label({0, h * 0.44f, w, h * 0.06f}, "Watch to the end to unlock the car.", &text);

  const LocalAdsOptions& options = provider->options();
  const float left = std::max(0.0f, options.advertSeconds - advert->watchedSeconds());
  text.textColor = Color(0.54f, 0.58f, 0.63f);
  // Rounded up, so the count reaches the reward text only when no time is left: with 6 s to watch,
  // 0.5 s watched shows "6 s" and 5.9 s shows "1 s".
  const std::string remaining =
      left > 0.0f ? std::to_string(static_cast<int>(std::ceil(left))) + " s" : std::string("Reward earned");
  Gui::Label({0, h * 0.51f, w, h * 0.06f}, remaining, &text);

  if (advert->closeAvailable()) {
    GuiStyle button;
    button.fontSize = label;
    button.fontStyle = FontStyle::Bold;
    button.alignment = TextAnchor::MiddleCenter;
    button.background = Color(1.0f, 0.69f, 0.0f);
    button.textColor = Color(0.063f, 0.075f, 0.094f);
    // Width follows the height too, keeping the button's shape on wide windows: at 1920x1080 it is
    // 453.6 wide and starts at x = 733.2.
    const float bw = h * 0.42f;
    const float bh = h * 0.1f;
    if (Gui::Button({(w - bw) * 0.5f, h * 0.66f, bw, bh}, kCloseLabel, &button)) {
      advert->Close();
    }
  }
}

}  // namespace engine
