#include "platform/ui/detail/CanvasTreeCache.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiElement.h"

namespace engine {

CanvasTreeCache::CanvasTreeCache() = default;
CanvasTreeCache::~CanvasTreeCache() = default;

const std::vector<CanvasTreeCache::Tree*>& CanvasTreeCache::RootCanvases(const World& world) {
  world_ = &world;
  if (seenVersion_ != world.HierarchyVersion()) {
    // The tree changed somewhere in the world; list the canvases again only if it changed here.
    const std::vector<Canvas*> all = world.FindObjectsOfType<Canvas>(true);
    if (!ListStillHolds(all)) {
      List(all);
    }
    seenVersion_ = world.HierarchyVersion();
  }
  drawOrder_.clear();
  for (const auto& tree : candidates_) {
    if (tree->canvas->enabled()) {
      drawOrder_.push_back(tree.get());
    }
  }
  // Stable insertion sort: a handful of canvases, and no buffer to allocate as std::stable_sort would.
  for (size_t i = 1; i < drawOrder_.size(); ++i) {
    Tree* moving = drawOrder_[i];
    size_t j = i;
    for (; j > 0 && moving->canvas->sortingOrder < drawOrder_[j - 1]->canvas->sortingOrder; --j) {
      drawOrder_[j] = drawOrder_[j - 1];
    }
    drawOrder_[j] = moving;
  }
  return drawOrder_;
}

bool CanvasTreeCache::ListStillHolds(const std::vector<Canvas*>& all) const {
  if (all != allCanvases_) {
    return false;  // a canvas came or went
  }
  // Whether a canvas is active and whether it sits inside another depend on its object and those above.
  for (const Canvas* canvas : all) {
    for (const Transform* t = &canvas->transform(); t; t = t->parent()) {
      if (t->gameObject().treeChangedAt() > listedAt_) {
        return false;
      }
    }
  }
  return true;
}

void CanvasTreeCache::List(const std::vector<Canvas*>& all) {
  std::vector<std::unique_ptr<Tree>> before = std::move(candidates_);
  candidates_.clear();
  for (Canvas* canvas : all) {
    if (!canvas->gameObject().activeInHierarchy()) {
      continue;
    }
    bool nested = false;
    for (const Transform* t = canvas->transform().parent(); t && !nested; t = t->parent()) {
      nested = t->gameObject().GetComponent<Canvas>() != nullptr;
    }
    if (nested) {
      continue;
    }
    // A canvas listed before keeps its tree, which checks itself before it is drawn.
    auto kept = std::find_if(before.begin(), before.end(), [&](const auto& tree) { return tree && tree->canvas == canvas; });
    if (kept != before.end()) {
      candidates_.push_back(std::move(*kept));
    } else {
      auto tree = std::make_unique<Tree>();
      tree->canvas = canvas;
      candidates_.push_back(std::move(tree));
    }
  }
  allCanvases_ = all;
  listedAt_ = world_->HierarchyVersion();
}

void CanvasTreeCache::Prepare(Tree& tree) {
  if (!tree.built || !StillHolds(tree)) {
    Build(tree);
  }
  // Top-down, parents before children: the same steps RectTransform::Place takes walking up.
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    const Node& node = tree.nodes[i];
    if (!node.rect) {
      continue;
    }
    if (node.parent < 0 && tree.layoutCanvas) {
      tree.placements[i] = node.rect->PlaceAsRoot(*tree.layoutCanvas);
    } else if (node.parent < 0) {
      tree.placements[i] = node.rect->PlaceIn(node.rect->ScreenPlacement());
    } else {
      const auto up = static_cast<size_t>(node.parent);
      tree.placements[i] = node.rect->PlaceIn(tree.nodes[up].rect ? tree.placements[up] : node.rect->ScreenPlacement());
    }
  }
}

float CanvasTreeCache::EffectiveAlpha(const Tree& tree, int index) {
  // The object first, then each ancestor, multiplied in the order CanvasGroup::EffectiveAlpha does.
  float alpha = 1.0f;
  const auto multiply = [&](uint32_t begin, uint32_t end) {
    for (uint32_t g = begin; g < end; ++g) {
      const CanvasGroup* group = tree.groups[g];
      if (group->enabled()) {
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
      }
    }
  };
  for (int i = index; i >= 0; i = tree.nodes[static_cast<size_t>(i)].parent) {
    const Node& node = tree.nodes[static_cast<size_t>(i)];
    multiply(node.groupsBegin, node.groupsEnd);
  }
  for (const Ancestor& ancestor : tree.ancestors) {
    multiply(ancestor.groupsBegin, ancestor.groupsEnd);
  }
  return alpha;
}

bool CanvasTreeCache::StillHolds(const Tree& tree) {
  // Every object is reached through a live parent's child list (or is the listed canvas's own object),
  // so no pointer kept from an earlier frame is followed before it is known to be alive. An object
  // changed since the build, or a new one at a reused address, has a newer stamp.
  const GameObject& root = tree.canvas->gameObject();
  if (tree.nodes.empty() || tree.nodes.front().object != &root || root.treeChangedAt() > tree.builtAt) {
    return false;
  }
  size_t above = 0;
  for (const Transform* t = root.transform().parent(); t; t = t->parent(), ++above) {
    const GameObject& object = t->gameObject();
    if (above == tree.ancestors.size() || &object != tree.ancestors[above].object ||
        object.treeChangedAt() > tree.builtAt || object.name() != tree.ancestors[above].name) {
      return false;
    }
  }
  if (above != tree.ancestors.size()) {
    return false;
  }
  // Sibling order and names change without a stamp.
  for (const Node& node : tree.nodes) {
    if (node.object->name() != node.name) {
      return false;
    }
    const std::vector<Transform*>& children = node.object->transform().children();
    if (children.size() != node.childrenEnd - node.childrenBegin ||
        !std::equal(children.begin(), children.end(), tree.children.begin() + node.childrenBegin)) {
      return false;
    }
    for (const Transform* child : children) {
      if (child->gameObject().treeChangedAt() > tree.builtAt) {
        return false;
      }
    }
  }
  return true;
}

void CanvasTreeCache::Build(Tree& tree) {
  tree.nodes.clear();
  tree.ancestors.clear();
  tree.children.clear();
  tree.groups.clear();
  tree.elements.clear();
  GameObject& root = tree.canvas->gameObject();
  tree.layoutCanvas = root.GetComponent<Canvas>();
  for (const Transform* t = root.transform().parent(); t; t = t->parent()) {
    Ancestor ancestor;
    ancestor.object = &t->gameObject();
    ancestor.name = ancestor.object->name();
    ancestor.groupsBegin = static_cast<uint32_t>(tree.groups.size());
    ancestor.object->AppendComponents(tree.groups);
    ancestor.groupsEnd = static_cast<uint32_t>(tree.groups.size());
    tree.ancestors.push_back(std::move(ancestor));
  }
  AddNode(tree, root, -1);
  tree.placements.assign(tree.nodes.size(), RectTransform::Placement{});
  tree.builtAt = root.world().HierarchyVersion();
  tree.built = true;
}

void CanvasTreeCache::AddNode(Tree& tree, GameObject& object, int parent) {
  // As GameObject::GetComponentsInChildren: an inactive object and everything below it are left out.
  if (!object.activeInHierarchy()) {
    return;
  }
  const int index = static_cast<int>(tree.nodes.size());
  Node node;
  node.object = &object;
  node.rect = object.GetComponent<RectTransform>();
  node.parent = parent;
  node.name = object.name();
  node.path = parent < 0 ? ObjectPath(object) : tree.nodes[static_cast<size_t>(parent)].path + "/" + object.name();
  node.groupsBegin = static_cast<uint32_t>(tree.groups.size());
  object.AppendComponents(tree.groups);
  node.groupsEnd = static_cast<uint32_t>(tree.groups.size());
  node.elementsBegin = static_cast<uint32_t>(tree.elements.size());
  object.AppendComponents(tree.elements);
  node.elementsEnd = static_cast<uint32_t>(tree.elements.size());
  const std::vector<Transform*>& children = object.transform().children();
  node.childrenBegin = static_cast<uint32_t>(tree.children.size());
  tree.children.insert(tree.children.end(), children.begin(), children.end());
  node.childrenEnd = static_cast<uint32_t>(tree.children.size());
  tree.nodes.push_back(std::move(node));
  for (Transform* child : children) {
    AddNode(tree, child->gameObject(), index);
  }
}

}  // namespace engine
