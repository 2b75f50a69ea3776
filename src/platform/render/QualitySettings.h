#pragma once
// Graphics quality: six named levels, each a set of anti-aliasing, light,
// shadow, level-of-detail, render-scale and sync settings; single settings can be changed after a
// level is chosen. The renderer reads them every frame, so changes show at once.
//
//   0 "Very Low"  1 "Low"  2 "Medium"  3 "High" (the default)  4 "Very High"  5 "Ultra"

#include <string>
#include <vector>

namespace engine {

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

class QualitySettings {
 public:
  QualitySettings() = delete;

  static const std::vector<std::string>& names();
  static int GetQualityLevel();
  /// Applies every setting of the level; out-of-range levels are clamped (with a warning).
  static void SetQualityLevel(int level);

  /// Samples per pixel of the screen picture: 0 (off), 2, 4 or 8; others log a warning and give 0.
  static int antiAliasing();
  static void SetAntiAliasing(int samples);
  /// Point lights per lit object, 0..4.
  static int pixelLightCount();
  static void SetPixelLightCount(int count);
  static ShadowQuality shadows();
  static void SetShadows(ShadowQuality shadows);
  /// Shadows are drawn up to this distance from the camera (world units).
  static float shadowDistance();
  static void SetShadowDistance(float distance);
  /// Filtered shadow-map lookups a pixel of a soft shadow takes: 2 (a smooth edge) at Very High
  /// and Ultra, 1 (the same width of edge, a little grainier, for less) at High; 1..2.
  static int softShadowLookups();
  static void SetSoftShadowLookups(int lookups);
  /// Side of the square shadow map in texels.
  static int shadowResolution();
  /// Scales every renderer's cull distance (and the distance where cars swap to their coarse
  /// meshes): below 1 small things vanish sooner. 0.5 at Very Low .. 2 at Ultra, 1 at High.
  static float lodBias();
  static void SetLodBias(float bias);
  /// 0: no vsync, 1: every vertical blank. The renderer applies it to the window at its first frame
  /// and whenever it changes (unless the window was opened without vsync).
  static int vSyncCount();
  static void SetVSyncCount(int count);

  /// Smallest render scale (share of the window's width and height the 3D view is drawn at before
  /// it is stretched to the window; the UI is always drawn at full size) the renderer may drop to
  /// when frames take longer than 1/30 s: 0.5 from Very Low to High, 1 (never lower) at Very High and
  /// Ultra. Clamped to 0.25..1; a player may allow a lower one at any level.
  static float minRenderScale();
  static void SetMinRenderScale(float scale);
  /// Whether the render scale follows the frame time at all (on by default). Off draws at full
  /// size. A preference of its own: choosing a level leaves it as it is.
  static bool dynamicResolution();
  static void SetDynamicResolution(bool enabled);
};

}  // namespace engine
