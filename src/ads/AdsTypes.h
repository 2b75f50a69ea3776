#pragma once

namespace engine {
class ComponentRegistry;
}

namespace vorn {

/// Registers the advert components.
void RegisterAdsTypes(engine::ComponentRegistry& registry);

}  // namespace vorn
