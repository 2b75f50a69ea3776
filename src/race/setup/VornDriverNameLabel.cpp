#include "race/setup/VornDriverNameLabel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/data/ComponentRegistry.h"
#include "platform/math/Vector4.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Screen.h"
#include "race/car/VornCarControllerAI.h"
#include "race/car/VornRaceStandings.h"
#include "race/setup/ChampionShipSystem.h"
#include "race/setup/NameTagDeclutter.h"

namespace vorn {

namespace {

struct NameTagCover {
  unsigned screens = 0;  ///< VornDriverNameLabel::Cover bits of the screens covering the race
};

/// A HUD picture that may hide tags, with what its rectangle is worked out from.
struct PanelPicture {
  engine::Handle<engine::Image> image;
  engine::Handle<engine::RectTransform> rect;
  engine::Handle<engine::Canvas> canvas;  ///< its root canvas
  engine::Rect onScreen;                  ///< pixels, origin top left, as last worked out
  bool isPanel = false;                   ///< small enough to be a panel, not a dimming layer
  bool laidOut = false;                   ///< onScreen holds since the picture last came up
};

/// Every tag of the world, decided together once a frame. The arrays keep their room from frame
/// to frame, so a frame allocates nothing once every car's tag has joined.
struct NameTagBoard {
  std::vector<engine::Handle<VornDriverNameLabel>> labels;
  std::vector<NameTagCandidate> candidates;
  std::vector<engine::Rect> panels;
  /// The HUD's pictures, looked up again now and then: screens add and drop panels as a race goes.
  std::vector<PanelPicture> pictures;
  uint64_t decidedFrame = ~uint64_t{0};
  uint64_t picturesFoundFrame = 0;
  uint64_t rectanglesFoundFrame = 0;
  int rectanglesScreenWidth = 0;
  int rectanglesScreenHeight = 0;
  bool picturesFound = false;
};

/// Frames between two look-ups of the HUD's pictures (a look-up walks every object of the world).
constexpr uint64_t kPictureLookupFrames = 120;
/// Frames between two layouts of the shown pictures' rectangles (a layout walks up each picture's
/// parents): the HUD's panels stay put. A picture that comes up, and a new screen size, are laid out
/// at once.
constexpr uint64_t kRectangleLayoutFrames = 30;
/// A picture drawn fainter than this does not hide what is behind it.
constexpr float kPanelLeastAlpha = 0.05f;
/// A picture over more than this share of the screen is a dimming layer, not a panel: the screens
/// that dim the race cover the tags themselves.
constexpr float kPanelMostScreenShare = 0.4f;

/// The tag's font (DejaVu Sans) is about this wide a character on average, and this tall a line,
/// per unit of font size. An estimate keeps the font's glyph tables out of a per-frame rule.
constexpr float kAdvancePerFontSize = 0.6f;
constexpr float kLineHeightPerFontSize = 1.2f;

/// Canvas pixels the text takes across: its characters (UTF-8 continuation bytes not counted)
/// times the average advance.
float EstimatedTextWidth(const engine::Text& text) {
  size_t characters = 0;
  for (const char c : text.text) {
    characters += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1u : 0u;
  }
  return static_cast<float>(characters) * kAdvancePerFontSize * static_cast<float>(text.fontSize);
}

/// Whether a picture sits inside another picture of its canvas: its parent panel hides the tags
/// already, so it is left out (a HUD panel's dial, needle and bars).
bool InsidePicture(const engine::Image& image, const engine::Canvas& canvas) {
  for (const engine::Transform* t = image.transform().parent(); t; t = t->parent()) {
    if (&t->gameObject() == &canvas.gameObject()) {
      return false;
    }
    if (t->gameObject().GetComponent<engine::Image>()) {
      return true;
    }
  }
  return false;
}

void FindPanels(engine::World& world, NameTagBoard& board) {
  const uint64_t frame = world.CurrentFrameNumber();
  const engine::Screen& screen = engine::Screen::Of(world);
  if (!board.picturesFound || frame - board.picturesFoundFrame >= kPictureLookupFrames) {
    board.pictures.clear();
    for (engine::Image* image : world.FindObjectsOfType<engine::Image>(true)) {
      engine::RectTransform* rect = image->gameObject().GetComponent<engine::RectTransform>();
      engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
      if (!canvas || canvas->isWorldSpace() || InsidePicture(*image, *canvas)) {
        continue;
      }
      PanelPicture picture;
      picture.image = image;
      picture.rect = rect;
      picture.canvas = canvas;
      board.pictures.push_back(picture);
    }
    board.picturesFound = true;
    board.picturesFoundFrame = frame;
  }
  const bool newScreenSize =
      screen.width() != board.rectanglesScreenWidth || screen.height() != board.rectanglesScreenHeight;
  const bool layoutDue = newScreenSize || frame - board.rectanglesFoundFrame >= kRectangleLayoutFrames;
  if (layoutDue) {
    board.rectanglesFoundFrame = frame;
    board.rectanglesScreenWidth = screen.width();
    board.rectanglesScreenHeight = screen.height();
  }
  const float screenArea = static_cast<float>(screen.width()) * static_cast<float>(screen.height());
  board.panels.clear();
  for (PanelPicture& picture : board.pictures) {
    const engine::Image* image = picture.image.Get();
    const engine::Canvas* canvas = picture.canvas.Get();
    const engine::RectTransform* rect = picture.rect.Get();
    const bool drawn = image && canvas && rect && canvas->enabled() && image->enabled() &&
                       image->color.a >= kPanelLeastAlpha && image->gameObject().activeInHierarchy();
    if (!drawn) {
      picture.laidOut = false;  // laid out afresh when it shows again: it may come back elsewhere
      continue;
    }
    // Only the pictures on the screen are laid out, and a picture that has just come up at once.
    if (!picture.laidOut || layoutDue) {
      picture.onScreen = rect->ScreenRect();
      picture.isPanel = picture.onScreen.width * picture.onScreen.height <= kPanelMostScreenShare * screenArea;
      picture.laidOut = true;
    }
    if (picture.isPanel) {
      board.panels.push_back(picture.onScreen);
    }
  }
}

void DecideTags(engine::World& world, NameTagBoard& board) {
  const engine::Camera* camera = engine::Camera::main(world);
  std::erase_if(board.labels, [](const engine::Handle<VornDriverNameLabel>& label) { return !label; });
  if (!camera) {
    return;
  }
  VornDriverNameLabel::View view;
  view.worldToCamera = camera->worldToCameraMatrix();
  view.projection = camera->projectionMatrix();
  view.pixels = camera->pixelRect();
  view.screenHeight = static_cast<float>(engine::Screen::Of(world).height());
  view.nearClipPlane = camera->nearClipPlane;
  view.eye = camera->transform().position();
  view.followedCar = VornRaceStandings::CurrentCar(world).Get();
  const bool covered = VornDriverNameLabel::Covered(world);
  board.candidates.resize(board.labels.size());
  bool anyEligible = false;
  for (size_t i = 0; i < board.labels.size(); ++i) {
    NameTagCandidate& candidate = board.candidates[i];
    candidate = NameTagCandidate{};
    candidate.owner = static_cast<int>(i);
    board.labels[i].Get()->Prepare(view, covered, candidate);
    anyEligible = anyEligible || candidate.eligible;
  }
  // The HUD only matters when some tag could show.
  board.panels.clear();
  if (anyEligible) {
    FindPanels(world, board);
  }
  const engine::Screen& screen = engine::Screen::Of(world);
  NameTagDeclutter::Resolve(board.candidates, board.panels, static_cast<float>(screen.width()),
                            static_cast<float>(screen.height()));
  for (const NameTagCandidate& candidate : board.candidates) {
    board.labels[static_cast<size_t>(candidate.owner)].Get()->Apply(candidate.alpha);
  }
}

}  // namespace

void VornDriverNameLabel::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<VornDriverNameLabel>("VornDriverNameLabel");
}

void VornDriverNameLabel::SetCovered(engine::World& world, Cover by, bool covered) {
  unsigned& screens = world.State<NameTagCover>().screens;
  screens = covered ? screens | static_cast<unsigned>(by) : screens & ~static_cast<unsigned>(by);
}

bool VornDriverNameLabel::Covered(engine::World& world) {
  if (world.State<NameTagCover>().screens != 0) {
    return true;
  }
  const ChampionShipSystem* championships = ChampionShipSystem::Instance(world);
  return championships && championships->ResultsShown();
}

void VornDriverNameLabel::OnFrame() {
  // Joins the board on the frame pass, before any tag decides for all of them on the late pass.
  if (!onBoard_) {
    world().State<NameTagBoard>().labels.emplace_back(this);
    onBoard_ = true;
  }
  // The label is parented to its car after it is made: look for the driver until found. A driver may
  // be renamed, so the name itself is compared each frame.
  if (!driver_) {
    driver_ = engine::Handle<VornCarControllerAI>(gameObject().GetComponentInParent<VornCarControllerAI>(true));
  }
  const VornCarControllerAI* driver = driver_.Get();
  const std::string& name = driver ? driver->driverName : shownName_;
  if (name == shownName_) {
    return;
  }
  shownName_ = name;
  for (engine::Text* text : gameObject().GetComponentsInChildren<engine::Text>(true)) {
    text->text = shownName_;
  }
}

void VornDriverNameLabel::OnLateFrame() {
  NameTagBoard& board = world().State<NameTagBoard>();
  // The first tag to run in a frame decides for all of them.
  const uint64_t frame = world().CurrentFrameNumber();
  if (board.decidedFrame != frame) {
    board.decidedFrame = frame;
    DecideTags(world(), board);
  }
}

void VornDriverNameLabel::Prepare(const View& view, bool covered, NameTagCandidate& candidate) {
  if (!canvas_) {
    canvas_ = engine::Handle<engine::Canvas>(gameObject().GetComponent<engine::Canvas>());
    text_ = engine::Handle<engine::Text>(gameObject().GetComponentInChildren<engine::Text>(true));
    rect_ = engine::Handle<engine::RectTransform>(gameObject().GetComponent<engine::RectTransform>());
  }
  if (!fade_) {
    engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>();
    fade_ = engine::Handle<engine::CanvasGroup>(group ? group : gameObject().AddComponent<engine::CanvasGroup>());
  }
  if (!haveBaseScale_) {
    baseScale_ = transform().localScale();
    haveBaseScale_ = true;
  }
  const engine::Vector3 position = transform().position();
  const float distance = engine::Vector3::Distance(view.eye, position);
  transform().SetLocalScale(baseScale_ * LegibleGrowth(view, position));
  candidate.distance = distance;
  const bool onFollowedCar = view.followedCar && driver_.Get() == view.followedCar;
  if (!canvas_ || covered || onFollowedCar || distance < kNearestShown || distance >= NameTagDeclutter::kGoneBeyond) {
    return;
  }
  // The box of the name itself (not the whole label, which is wider than most names), centred in
  // the label as the text is drawn. A label without a rectangle of its own counts as its point.
  const engine::RectTransform* rect = rect_.Get();
  // A label is the root of its world-space canvas: its rectangle is its size around its pivot, read
  // here directly (a full layout walks the parents for a canvas every time).
  const engine::Rect local = rect ? engine::Rect{-rect->sizeDelta.x * rect->pivot.x, -rect->sizeDelta.y * rect->pivot.y,
                                                 rect->sizeDelta.x, rect->sizeDelta.y}
                                  : engine::Rect{};
  const engine::Text* text = text_.Get();
  const float width = text ? std::min(EstimatedTextWidth(*text), local.width) : local.width;
  const float height = text ? std::min(kLineHeightPerFontSize * static_cast<float>(text->fontSize), local.height)
                            : local.height;
  const float centreX = local.x + local.width * 0.5f;
  const float centreY = local.y + local.height * 0.5f;
  const engine::Vector3 corners[4] = {{centreX - width * 0.5f, centreY - height * 0.5f, 0.0f},
                                      {centreX + width * 0.5f, centreY - height * 0.5f, 0.0f},
                                      {centreX - width * 0.5f, centreY + height * 0.5f, 0.0f},
                                      {centreX + width * 0.5f, centreY + height * 0.5f, 0.0f}};
  float lowX = 1e30f;
  float lowY = 1e30f;
  float highX = -1e30f;
  float highY = -1e30f;
  for (const engine::Vector3& corner : corners) {
    const engine::Vector3 inView = view.worldToCamera.MultiplyPoint3x4(transform().TransformPoint(corner));
    const engine::Vector4 clip = view.projection * engine::Vector4::FromVector3(inView, 1.0f);
    if (inView.z <= view.nearClipPlane || clip.w <= 1e-6f) {
      return;  // behind the camera, or cut by its near plane
    }
    const float x = view.pixels.x + ((clip.x / clip.w) * 0.5f + 0.5f) * view.pixels.width;
    const float y = view.screenHeight - (view.pixels.y + ((clip.y / clip.w) * 0.5f + 0.5f) * view.pixels.height);
    lowX = std::min(lowX, x);
    highX = std::max(highX, x);
    lowY = std::min(lowY, y);
    highY = std::max(highY, y);
  }
  candidate.screenRect = engine::Rect::MinMaxRect(lowX, lowY, highX, highY);
  candidate.eligible = true;
}

float VornDriverNameLabel::LegibleGrowth(const View& view, const engine::Vector3& position) const {
  const engine::Text* text = text_.Get();
  if (!text || text->fontSize <= 0 || view.screenHeight <= 0.0f) {
    return 1.0f;
  }
  // The letters' height on the screen at the template's size: the font size in metres, through the
  // projection's vertical scale, over the point's clip w (its depth for a perspective camera).
  const engine::Vector3 inView = view.worldToCamera.MultiplyPoint3x4(position);
  const engine::Vector4 clip = view.projection * engine::Vector4::FromVector3(inView, 1.0f);
  if (clip.w <= 1e-6f) {
    return 1.0f;  // behind the camera: not drawn
  }
  const float fontMetres = static_cast<float>(text->fontSize) * std::abs(baseScale_.y);
  const float pixels = fontMetres * std::abs(view.projection(1, 1)) / clip.w * 0.5f * view.pixels.height;
  const float least = kLeastFontShareOfScreenHeight * view.screenHeight;
  return pixels > 0.0f && pixels < least ? least / pixels : 1.0f;
}

void VornDriverNameLabel::Apply(float alpha) {
  shownAlpha_ = alpha;
  engine::Canvas* canvas = canvas_.Get();
  if (!canvas) {
    return;
  }
  const bool shown = alpha > 0.0f;
  if (canvas->enabled() != shown) {
    canvas->SetEnabled(shown);
  }
  if (engine::CanvasGroup* group = fade_.Get()) {
    group->alpha = alpha;
  }
}

}  // namespace vorn
