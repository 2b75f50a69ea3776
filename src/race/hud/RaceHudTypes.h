#pragma once
// Registers the race HUD's components (countdown, race-end glue, menus, standings, lap times, gauges).

namespace engine {
class ComponentRegistry;
}

namespace vorn {
void RegisterRaceHudTypes(engine::ComponentRegistry& registry);
}
