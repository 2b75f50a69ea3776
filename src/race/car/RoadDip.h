#pragma once
// How hard a dip may press a car into its springs. The driver slows for a dip by it, and the
// track builder's reference lap takes dips at the same load, so a lap ratio compares like with
// like.

namespace vorn {

/// Extra load (share of g) a dip may press the car into its springs: past it the body strikes the
/// road at the bottom and the car spins across the track. Fast cars through long dips (650-720 m
/// radius) were thrown sideways at 0.56-0.68 g and never at 0.52 g or less; the springs of every
/// car take about the same share of its weight, so one figure holds for the field.
inline constexpr float kDipLoad = 0.5f;
/// Road (m) each side of a waypoint over which a dip's bend is measured.
inline constexpr float kDipSpan = 8.0f;

}  // namespace vorn
