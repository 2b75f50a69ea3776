#pragma once
// Platform-internal: what the retained UI pass keeps between frames about the object tree under
// the root canvases, so a frame reads no component by type: the root canvases, and for each its
// active objects in drawing order with their RectTransform, CanvasGroups, elements and paths.
//
// Only the shape of the tree is kept, and checked every frame without a lookup by type: every object
// stamps the hierarchy version of its last change of active flag, parent or components
// (GameObject::treeChangedAt), so the tree of a canvas still holds while no object in it, no child
// of one, and no object above it has a newer stamp than the tree, every child list is in the same
// order and every name is the same. A brake light switched on elsewhere in the world leaves it be.
// Everything code changes from frame to frame (RectTransform fields, positions and scales, enabled
// flags, alphas, canvas settings, texts) is read anew every frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace engine {

class Canvas;
class CanvasGroup;
class GameObject;
class Transform;
class UiElement;
class World;

class CanvasTreeCache {
 public:
  /// One active object at or below a root canvas.
  struct Node {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  ///< first RectTransform of the object; nullptr when it has none
    int parent = -1;                ///< index of the parent's node; -1 for the canvas's own object
    uint32_t groupsBegin = 0, groupsEnd = 0;      ///< its CanvasGroups in `groups`
    uint32_t elementsBegin = 0, elementsEnd = 0;  ///< its UI elements in `elements`
    uint32_t childrenBegin = 0, childrenEnd = 0;  ///< its children (active or not) in `children`
    std::string name;                             ///< the object's name when the tree was built
    std::string path;                             ///< ObjectPath of the object
  };
  /// An object above a root canvas (paths and group alphas reach up to the scene root).
  struct Ancestor {
    GameObject* object = nullptr;
    std::string name;
    uint32_t groupsBegin = 0, groupsEnd = 0;
  };
  struct Tree {
    Canvas* canvas = nullptr;        ///< the root canvas
    Canvas* layoutCanvas = nullptr;  ///< first Canvas of its object: the one its RectTransforms follow
    bool built = false;
    uint64_t builtAt = 0;  ///< World::HierarchyVersion() when the nodes were collected
    std::vector<Node> nodes;          ///< depth first in child order; nodes[0] is the canvas's object
    std::vector<Ancestor> ancestors;  ///< nearest first
    std::vector<const Transform*> children;
    std::vector<CanvasGroup*> groups;
    std::vector<UiElement*> elements;
    std::vector<RectTransform::Placement> placements;  ///< per node, from Place (this frame)
  };

  CanvasTreeCache();
  ~CanvasTreeCache();
  CanvasTreeCache(const CanvasTreeCache&) = delete;
  CanvasTreeCache& operator=(const CanvasTreeCache&) = delete;

  /// The enabled root canvases (a canvas inside another is drawn as part of it), lowest sorting
  /// order first, equal orders in the order the world lists them. Valid until the next call.
  const std::vector<Tree*>& RootCanvases(const World& world);

  /// Brings the tree of a canvas from the last RootCanvases call up to date and places every
  /// object with a RectTransform for this frame.
  void Prepare(Tree& tree);

  /// CanvasGroup::EffectiveAlpha of the object of node `index`.
  static float EffectiveAlpha(const Tree& tree, int index);

 private:
  bool ListStillHolds(const std::vector<Canvas*>& all) const;
  void List(const std::vector<Canvas*>& all);
  static bool StillHolds(const Tree& tree);
  static void Build(Tree& tree);
  static void AddNode(Tree& tree, GameObject& object, int parent);

  const World* world_ = nullptr;  ///< the world of the last RootCanvases call
  uint64_t seenVersion_ = ~uint64_t{0};  ///< World::HierarchyVersion() at the last check of the list
  uint64_t listedAt_ = 0;                ///< World::HierarchyVersion() when the canvases were listed
  std::vector<Canvas*> allCanvases_;     ///< every live canvas, active or not, in the world's order
  std::vector<std::unique_ptr<Tree>> candidates_;  ///< active root canvases, enabled or not
  std::vector<Tree*> drawOrder_;
};

}  // namespace engine
