#pragma once

namespace engine {
class ComponentRegistry;

/// Registers the retained UI components (Canvas, RectTransform, Text, Image, Button, Slider,
/// Scrollbar, InputField, CanvasGroup, Animator, EventSystem, LoadingScreen) and the UI skin records.
void RegisterUiTypes(ComponentRegistry& registry);
}  // namespace engine
