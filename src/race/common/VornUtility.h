#pragma once
// Small lookups the race code shares: the nearest waypoint of a list and the components of
// an object tree.

#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace vorn {

class VornUtility {
 public:
  VornUtility() = delete;

  /// Index of the waypoint nearest to the object, measured in each waypoint's own frame (the
  /// length of the object's position relative to the waypoint, so waypoint scale counts).
  /// On a tie the earlier waypoint wins; an empty list gives 0. Missing waypoints are
  /// skipped with a warning.
  static int GetNearestWayppoint(const std::vector<engine::Transform*>& waypoints, const engine::Transform& transform);
  static int GetNearestWayppoint(const std::vector<engine::Handle<engine::Transform>>& waypoints,
                                 const engine::Transform& transform);

  /// Every T on the object and its descendants, inactive ones included: depth first,
  /// pre-order, one T (the first) per object.
  template <typename T>
  static std::vector<T*> GetAllChilds(engine::Transform& root) {
    std::vector<T*> found;
    ProcessChild<T>(root, found);
    return found;
  }
  template <typename T>
  static std::vector<T*> GetAllChilds(engine::GameObject& root) {
    return GetAllChilds<T>(root.transform());
  }

  /// Appends the node's own T (when it has one), then each child subtree in child order.
  template <typename T>
  static void ProcessChild(engine::Transform& node, std::vector<T*>& found) {
    if (T* own = node.gameObject().GetComponent<T>()) {
      found.push_back(own);
    }
    for (engine::Transform* child : node.children()) {
      ProcessChild<T>(*child, found);
    }
  }
};

}  // namespace vorn
