/*
 * Supplies the built-in widget looks, finds a style by name, and describes the style records to
 * the component registry so that scene files can fill them. A skin holds its styles by value, and
 * lookup goes by each style's own name field, not by the member it is stored in.
 */
#include "platform/ui/GuiStyle.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

namespace engine {

GuiSkin GuiSkin::Default() {
  GuiSkin skin;
  const Color panel{0.12f, 0.12f, 0.14f, 0.85f};
  skin.box.name = "box";
  skin.box.background = panel;
  skin.box.alignment = TextAnchor::UpperCenter;
  skin.box.padding = {4, 4, 4, 4};
  skin.button.name = "button";
  skin.button.background = {0.30f, 0.30f, 0.34f, 0.95f};
  skin.button.alignment = TextAnchor::MiddleCenter;
  skin.button.padding = {6, 6, 3, 3};
  skin.label.name = "label";
  // Labels, unlike boxes and buttons, set no background, so they keep the default alpha of 0 and
  // draw no fill.
  skin.label.wordWrap = false;
  skin.label.padding = {2, 2, 2, 2};
  skin.toggle.name = "toggle";
  skin.toggle.alignment = TextAnchor::MiddleLeft;
  skin.textField.name = "textfield";
  skin.textField.background = {0.05f, 0.05f, 0.06f, 0.95f};
  skin.textField.alignment = TextAnchor::MiddleLeft;
  skin.textField.padding = {4, 4, 2, 2};
  skin.window.name = "window";
  skin.window.background = panel;
  // The order is left, right, top, bottom, so the 20 is extra room at the top.
  skin.window.padding = {8, 8, 20, 8};
  return skin;
}

// Widget styles are searched before custom ones, so a custom style named "button" is hidden while
// the built-in one keeps that name. Matching is exact: "textfield" is found, "textField" is not.
// The result points into this skin, so it must not outlive the skin or a change to customStyles
// that moves its elements.
const GuiStyle* GuiSkin::FindStyle(std::string_view name) const {
  for (const GuiStyle* style : {&box, &button, &label, &toggle, &textField, &window}) {
    if (style->name == name) {
      return style;
    }
  }
  for (const GuiStyle& style : customStyles) {
    if (style.name == name) {
      return &style;
    }
  }
  // Shared by all skins: a name missing from two of them is logged once.
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(std::string(name)).second) {
    Log::Error("The UI skin has no style named \"" + std::string(name) + "\".");
  }
  return nullptr;
}

void RegisterGuiStyleTypes(ComponentRegistry& registry) {
  registry.RegisterStruct<RectOffset>("RectOffset")
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
  registry.RegisterStruct<TextureRef>("TextureRef")
      .Field("path", &TextureRef::path)
      .Field("width", &TextureRef::width)
      .Field("height", &TextureRef::height);
  // Uses RectOffset and TextureRef as field types, which are registered above; GuiSkin in turn
  // builds on this record.
  registry.RegisterStruct<GuiStyle>("GuiStyle")
      .Field("name", &GuiStyle::name)
      .Field("font", &GuiStyle::font)
      .Field("fontSize", &GuiStyle::fontSize)
      .Field("fontStyle", &GuiStyle::fontStyle)
      .Field("alignment", &GuiStyle::alignment)
      .Field("textColor", &GuiStyle::textColor)
      .Field("background", &GuiStyle::background)
      .Field("backgroundImage", &GuiStyle::backgroundImage)
      .Field("wordWrap", &GuiStyle::wordWrap)
      .Field("padding", &GuiStyle::padding)
      .Field("fixedWidth", &GuiStyle::fixedWidth)
      .Field("fixedHeight", &GuiStyle::fixedHeight);
  registry.RegisterStruct<GuiSkin>("GuiSkin")
      .Field("font", &GuiSkin::font)
      .Field("fontSize", &GuiSkin::fontSize)
      .Field("box", &GuiSkin::box)
      .Field("button", &GuiSkin::button)
      .Field("label", &GuiSkin::label)
      .Field("toggle", &GuiSkin::toggle)
      .Field("textField", &GuiSkin::textField)
      .Field("window", &GuiSkin::window)
      .Field("customStyles", &GuiSkin::customStyles);
}

}  // namespace engine
