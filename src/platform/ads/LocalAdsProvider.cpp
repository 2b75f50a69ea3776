/*
 * Stands in for an ads network with adverts that run on timers inside the game. Requests put their
 * answers into a queue through Post, and OnFrame delivers them when their time comes, so callers
 * are not called back from within their own request. Showing an advert hands it to the provider,
 * which advances it each frame until Close ends the showing; the reward and the notifications
 * travel through the same queue.
 */
#include "platform/ads/LocalAdsProvider.h"

#include <utility>

#include "platform/ads/LocalAdvertScreen.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace engine {

LocalAdsProvider::LocalAdsProvider(World& world, LocalAdsOptions options) : world_(world), options_(options) {}

LocalAdsProvider::~LocalAdsProvider() = default;

LocalAdsProvider& LocalAdsProvider::Install(World& world, LocalAdsOptions options) {
  if (auto* local = world.GetService<LocalAdsProvider>()) {
    // An installed provider keeps its queue, clock and initialised state; only the options change.
    local->options_ = options;
    return *local;
  }
  return world.AddService<LocalAdsProvider>(world, options);
}

void LocalAdsProvider::Post(std::function<void()> callback, float delaySeconds) {
  // Due times count on the provider's own clock: at 12.0 s a delay of 0.5 is due at 12.5, and a
  // negative delay counts as none.
  pending_.push_back({clockSeconds_ + (delaySeconds > 0.0f ? delaySeconds : 0.0f), std::move(callback)});
}

void LocalAdsProvider::Initialize(const AdsSettings& settings, std::function<void()> onComplete) {
  if (settings.appId.empty()) {
    Log::Error("Ads: no application id is set; adverts stay off this run.");
    // The caller still gets its completion call, but initialized_ stays false, so later loads
    // answer with an error.
    Post(std::move(onComplete));
    return;
  }
  if (initialized_ || initializing_) {
    Post(std::move(onComplete));
    return;
  }
  initializing_ = true;
  Post(
      [this, done = std::move(onComplete)] {
        initialized_ = true;
        initializing_ = false;
        if (done) done();
      },
      options_.initializeSeconds);
}

void LocalAdsProvider::LoadRewardedAd(const std::string& adUnitId, const AdRequest& /*request*/,
                                      LoadCallback onLoaded) {
  if (!onLoaded) {
    return;
  }
  std::string failure;
  // The first reason that applies is the one reported, so an uninitialised provider hides a
  // missing unit id.
  if (!initialized_) {
    failure = "the ads provider is not initialised";
  } else if (adUnitId.empty()) {
    failure = "no rewarded ad unit id is set";
  } else if (options_.failLoads) {
    failure = "no advert to show (no fill)";
  }
  if (!failure.empty()) {
    Post([done = std::move(onLoaded), failure] {
      // The error lives only as long as this call; a receiver that needs it later must copy it,
      // not keep the pointer.
      const AdError error{failure};
      done(nullptr, &error);
    });
    return;
  }
  Post([this, done = std::move(onLoaded), adUnitId] { done(std::make_shared<LocalAdvert>(*this, adUnitId), nullptr); },
       options_.loadSeconds);
}

void LocalAdsProvider::BeginShowing(std::shared_ptr<LocalAdvert> advert) {
  // Shared ownership keeps the advert alive on screen even if the game lets go of its own pointer.
  showing_ = std::move(advert);
  EnsureScreen();
}

void LocalAdsProvider::EndShowing() { showing_.reset(); }

void LocalAdsProvider::EnsureScreen() {
  // One screen object serves all adverts, and it is kept across scene loads.
  if (screen_) {
    return;
  }
  GameObject& object = world_.CreateGameObject("Advert Screen");
  world_.DontDestroyOnLoad(object);
  object.AddComponent<LocalAdvertScreen>()->provider = this;
  screen_ = Handle<GameObject>(&object);
}

void LocalAdsProvider::OnFrame(World& world, float /*deltaSeconds*/) {
  // Unscaled: a paused race (time scale 0) still plays its advert.
  const float step = world.time().unscaledDeltaTime();
  // The clock moves first, then the advert, then the queue, so a reward posted by Advance without
  // delay goes out in this same frame.
  clockSeconds_ += step;
  if (showing_) {
    // Keep the advert alive while it advances: its own callbacks may end the showing.
    const std::shared_ptr<LocalAdvert> advert = showing_;
    advert->Advance(step);
  }
  // Callbacks posted while delivering wait for the next frame.
  size_t due = pending_.size();
  while (due-- > 0 && !pending_.empty()) {
    // Taken out of the queue before it runs, because the callback may itself post and change the
    // queue.
    Pending next = std::move(pending_.front());
    pending_.pop_front();
    if (next.dueSeconds > clockSeconds_) {
      pending_.push_back(std::move(next));
      continue;
    }
    if (next.callback) next.callback();
  }
}

LocalAdvert::LocalAdvert(LocalAdsProvider& provider, std::string adUnitId)
    : provider_(provider), adUnitId_(std::move(adUnitId)) {}

void LocalAdvert::Show(std::function<void(const AdReward&)> onReward) {
  if (!CanShowAd()) {
    auto self = shared_from_this();
    provider_.Post([self] { self->onFullScreenContentFailed.Invoke(AdError{"the advert was already shown"}); });
    return;
  }
  // Only one advert can be on screen. The refused one has not been marked as shown at this point.
  if (provider_.showing()) {
    auto self = shared_from_this();
    provider_.Post([self] { self->onFullScreenContentFailed.Invoke(AdError{"another advert is on screen"}); });
    return;
  }
  shown_ = true;
  onReward_ = std::move(onReward);
  watchedSeconds_ = 0.0f;
  provider_.BeginShowing(shared_from_this());
  auto self = shared_from_this();
  // Posted rather than invoked here, so Show returns before any handler runs; the captured pointer
  // keeps the advert alive until then.
  provider_.Post([self] {
    self->onFullScreenContentOpened.Invoke();
    self->onImpressionRecorded.Invoke();
    self->onPaid.Invoke(0);
  });
}

bool LocalAdvert::closeAvailable() const { return watchedSeconds_ >= provider_.options().minimumWatchSeconds; }

void LocalAdvert::Advance(float seconds) {
  watchedSeconds_ += seconds;
  // The time stays past the limit on later frames, so the flag is what keeps the reward to a
  // single one.
  if (!rewarded_ && watchedSeconds_ >= provider_.options().advertSeconds) {
    rewarded_ = true;
    auto self = shared_from_this();
    provider_.Post([self] {
      if (self->onReward_) self->onReward_(AdReward{"unlock", 1.0});
    });
  }
}

void LocalAdvert::Close() {
  // Ignored unless this advert is the one on screen and the minimum watch time has passed. That
  // minimum may be shorter than the full length, in which case closing early forfeits the reward.
  if (provider_.showing() != this || !closeAvailable()) {
    return;
  }
  if (!rewarded_) {
    Log::Message("The advert was closed before its end: no reward.");
  }
  provider_.EndShowing();
  auto self = shared_from_this();
  provider_.Post([self] { self->onFullScreenContentClosed.Invoke(); });
}

}  // namespace engine
