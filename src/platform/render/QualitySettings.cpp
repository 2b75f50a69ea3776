/*
 * Keeps the graphics settings in force as process-wide state. Choosing a level copies a row of a
 * constant table into a working copy; getters read that copy and single setters change it without
 * touching the table. Choosing a level again, even the same one, therefore discards individual
 * changes.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {
namespace {

// The table rows below fill these members by position, so a reordered or inserted member needs the
// same change in every row.
struct Level {
  int antiAliasing;
  int pixelLights;
  ShadowQuality shadows;
  float shadowDistance;
  int shadowResolution;
  float lodBias;
  int vSync;
  float minRenderScale;
  int softShadowLookups;
};

// The row index is the level number, and names() must list the same order: index 3 is "High" in
// both.
constexpr Level kLevels[] = {
    {0, 0, ShadowQuality::Disable, 0.0f, 512, 0.5f, 0, 0.5f, 1},     // Very Low
    {0, 0, ShadowQuality::HardOnly, 20.0f, 512, 0.7f, 0, 0.5f, 1},   // Low
    {0, 1, ShadowQuality::HardOnly, 40.0f, 1024, 0.85f, 1, 0.5f, 1}, // Medium
    {2, 2, ShadowQuality::All, 70.0f, 1024, 1.0f, 1, 0.5f, 1},       // High
    {4, 3, ShadowQuality::All, 100.0f, 2048, 1.5f, 1, 1.0f, 2},      // Very High
    {8, 4, ShadowQuality::All, 150.0f, 4096, 2.0f, 1, 1.0f, 2},      // Ultra
};
constexpr int kDefaultLevel = 3;

int gLevel = kDefaultLevel;
Level gCurrent = kLevels[kDefaultLevel];
// Kept outside Level so that copying a row cannot overwrite it.
bool gDynamicResolution = true;

}  // namespace

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return names;
}

int QualitySettings::GetQualityLevel() { return gLevel; }

void QualitySettings::SetQualityLevel(int level) {
  const int last = static_cast<int>(std::size(kLevels)) - 1;
  // Level 9 becomes 5 and level -2 becomes 0, so the table is never indexed outside its rows.
  if (level < 0 || level > last) {
    Log::Warning("There is no quality level " + std::to_string(level) + ": using " +
                 std::to_string(std::clamp(level, 0, last)) + ".");
    level = std::clamp(level, 0, last);
  }
  gLevel = level;
  gCurrent = kLevels[level];
}

int QualitySettings::antiAliasing() { return gCurrent.antiAliasing; }

void QualitySettings::SetAntiAliasing(int samples) {
  // An unsupported count is not rounded to a neighbour: 3 and 16 both switch anti-aliasing off.
  if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
    Log::Warning("Anti-aliasing takes 0, 2, 4 or 8 samples, not " + std::to_string(samples) + ": using 0.");
    samples = 0;
  }
  gCurrent.antiAliasing = samples;
}

int QualitySettings::pixelLightCount() { return gCurrent.pixelLights; }
// Like the other clamping setters below, this adjusts the value without a log message. The level
// number stays the same, so GetQualityLevel does not reveal individual changes.
void QualitySettings::SetPixelLightCount(int count) { gCurrent.pixelLights = std::clamp(count, 0, 4); }
ShadowQuality QualitySettings::shadows() { return gCurrent.shadows; }
void QualitySettings::SetShadows(ShadowQuality shadows) { gCurrent.shadows = shadows; }
float QualitySettings::shadowDistance() { return gCurrent.shadowDistance; }
// Negative distances become 0; there is no upper limit.
void QualitySettings::SetShadowDistance(float distance) { gCurrent.shadowDistance = std::max(0.0f, distance); }
// Without a setter, the shadow map size changes only with the level.
int QualitySettings::shadowResolution() { return gCurrent.shadowResolution; }
float QualitySettings::lodBias() { return gCurrent.lodBias; }
void QualitySettings::SetLodBias(float bias) { gCurrent.lodBias = std::clamp(bias, 0.1f, 4.0f); }
int QualitySettings::vSyncCount() { return gCurrent.vSync; }
void QualitySettings::SetVSyncCount(int count) { gCurrent.vSync = std::clamp(count, 0, 1); }
float QualitySettings::minRenderScale() { return gCurrent.minRenderScale; }
// A request for 0.1 gives 0.25, and one above 1 gives 1.
void QualitySettings::SetMinRenderScale(float scale) { gCurrent.minRenderScale = std::clamp(scale, 0.25f, 1.0f); }
int QualitySettings::softShadowLookups() { return gCurrent.softShadowLookups; }
void QualitySettings::SetSoftShadowLookups(int lookups) { gCurrent.softShadowLookups = std::clamp(lookups, 1, 2); }
bool QualitySettings::dynamicResolution() { return gDynamicResolution; }
void QualitySettings::SetDynamicResolution(bool enabled) { gDynamicResolution = enabled; }

}  // namespace engine
