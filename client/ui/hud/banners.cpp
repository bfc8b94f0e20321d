/*
 * Turns the logic's banner definitions into page objects, scrolls through them on a timer and
 * slides the panel that holds them. A refresh is only counted when asked for; the controller's
 * LateUpdate then matches pages to definitions and, in a later frame, rereads the scroll content
 * and puts the right page in view. Scroll movement comes back through BannersScrollView's Report
 * to OnViewChanged, which sets the current page and restarts its show time. Page indices are
 * shared by both classes, so the order of the content's children must match the controller's list.
 * The panel's Update decides in each frame whether the carousel runs and where the panel moves.
 */
#include "client/ui/hud/banners.h"

#include <algorithm>
#include <cmath>

#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/premium_window.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/engine_log.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/banners_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/progression/banners_module.h"

namespace cairn::ui {

// ---- pages ----

engine::RectTransform& BannerPage::Transform() const { return *GetGameObject().GetComponent<engine::RectTransform>(); }

// Takes the whole object with the page on it, so the controller must drop its raw pointers to the
// page first.
void BannerPage::Destroy() { GetWorld().Destroy(GetGameObject()); }

void BannerView::Setup(const BannerDef* bannerDef) {
  _bannerDef = bannerDef;
  // With none the widgets keep their old content; the null Banner() alone marks the page as free,
  // for GetPage to reuse or UpdatePages to destroy.
  if (bannerDef == nullptr) return;
  if (_titleText) BannersExtensions::SetupTitle(GetWorld(), *bannerDef, *_titleText);
  if (_image) BannersExtensions::SetupImage(GetWorld(), *bannerDef, *_image);
  if (_button) BannersExtensions::SetupButtonToOpenWindow(GetWorld(), *bannerDef, *_button);
}

void PremiumBanner::Setup(const BannerDef* bannerDef) {
  _bannerDef = bannerDef;
  if (bannerDef == nullptr) return;
  if (_image) BannersExtensions::SetupImage(GetWorld(), *bannerDef, *_image);
  if (_statusView) _statusView->Setup(bannerDef->GetTitleTextKey(), std::string(TIMER_KEY));
}

void PremiumBanner::SetVisible(bool isVisible) {
  // Hides nothing: only the status line's countdown starts or stops with the carousel.
  if (_statusView) _statusView->SetRunning(isVisible);
}

void BannersExtensions::SetupTitle(engine::World& world, const BannerDef& def, engine::Text& text) {
  text.SetText(GameLocalization::Of(world).Localize(def.GetTitleTextKey()));
}

void BannersExtensions::SetupImage(engine::World& world, const BannerDef& def, engine::Image& image) {
  image.SetSprite(GameItemExtensions::TryLoadIcon(world, def.BannerImage));
}

void BannersExtensions::SetupButtonToOpenWindow(engine::World& world, const BannerDef& def, engine::Button& button) {
  // A page can be set up again for another banner; without this a click would also open the
  // earlier banner's window.
  button.OnClick().RemoveAllListeners();
  engine::World* in = &world;
  // Copied into the listener, so a click does not read the definition again.
  const std::string name = def.WindowToOpen;
  const Nullable<std::string> param = def.WindowShowParam;
  button.OnClick().AddListener([in, name, param] {
    // Data names a window only: its key among the registered windows.
    if (!WindowTypes::Of(*in).Find(name).IsWindow()) {
      in->Log().LogError(std::string(kCantFindType) + name);
      return;
    }
    IUiWindow* window = ShowWindowByKey(*in, name, "a banner's button");
    if (window == nullptr || !param.has_value()) return;
    if (auto* parametrized = dynamic_cast<IStringParametrizedWindow*>(window)) {
      parametrized->Setup(*param);
    } else {
      in->Log().LogError("[Banners] the window " + name + " takes no text parameter; \"" + *param + "\" is dropped");
    }
  });
}

// ---- scroll and dots ----

void BannersScrollView::Start() {
  if (!_scroll) return;
  // Movement of the scroll is turned into a page index here, which is how the controller learns
  // which page is in view.
  _scroll->OnValueChanged().AddListener([this](engine::Vector2) { Report(DetectPage()); });
}

void BannersScrollView::RefreshQueue() {
  // Rebuilt from the content's children, in sibling order. An index here means the same page as in
  // the controller only because UpdatePages gives the pages matching sibling indices.
  _queueElements.clear();
  if (engine::RectTransform* content = _scroll ? _scroll->Content() : nullptr) {
    engine::Transform& t = content->GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
      if (auto* rect = t.GetChild(i).GetGameObject().GetComponent<engine::RectTransform>()) _queueElements.emplace_back(rect);
    }
  }
  _count = static_cast<int>(_queueElements.size());
  // One page shows the first dot, two show the first and last, three or more show all three.
  if (_first) _first->GetGameObject().SetActive(_count > 0);
  if (_last) _last->GetGameObject().SetActive(_count > 1);
  if (_middle) _middle->GetGameObject().SetActive(_count > 2);
  Report(DetectPage());
}

int BannersScrollView::DetectPage() const {
  if (_queueElements.empty() || !_scroll || _scroll->Content() == nullptr) return -1;
  // The scroll position as a distance along the content. With pages at x 0, 100 and 200, each 100
  // wide in a content of 300, a position of 0.5 gives 150 and so page 1; a position of 1 gives
  // 300, which the last page still includes.
  const float p = _scroll->HorizontalNormalizedPosition() * _scroll->Content()->Size().x;
  const int n = static_cast<int>(_queueElements.size());
  for (int i = 0; i < n; ++i) {
    const engine::RectTransform& page = *_queueElements[i];
    const float x = page.GetTransform().LocalPosition().x;
    // The first page has no lower bound, so a scroll dragged before the start still counts as page
    // 0.
    if (i > 0 && !(p >= x)) continue;
    if (i == n - 1) {
      if (p <= x + page.Size().x) return i;
    } else if (p < _queueElements[i + 1]->GetTransform().LocalPosition().x) {
      return i;
    }
  }
  // Reached when the scroll lies past the last page's right edge: with three pages a position of
  // 1.1 gives 2.2, rounded to 2.
  return static_cast<int>(std::nearbyint(_scroll->HorizontalNormalizedPosition() * static_cast<float>(_count - 1)));
}

void BannersScrollView::Report(int index) {
  // Called before the new index is stored, so a listener that reads CurrentElementIndex() still
  // gets the previous page.
  if (index != currentElementIndex_ && CurrentElementChanged) CurrentElementChanged(index);
  currentElementIndex_ = index;
  // The middle dot stands for all inner pages: with five pages, moving from 1 to 2 changes the
  // index but no sprite. Without pages, index -1 and count 0 come out as Last, while all three
  // dots are hidden.
  const Position dot = index == 0 ? Position::First : index + 1 == _count ? Position::Last : Position::Middle;
  if (dot == _lastPosition) return;
  if (_first) _first->SetOverrideSprite(dot == Position::First ? _filledSprite : nullptr);
  if (_middle) _middle->SetOverrideSprite(dot == Position::Middle ? _filledSprite : nullptr);
  if (_last) _last->SetOverrideSprite(dot == Position::Last ? _filledSprite : nullptr);
  _lastPosition = dot;
}

void BannersScrollView::StartScrollTo(int index, float time) {
  // Also drops the -1 that the controller's IndexOf gives for a null or unlisted page.
  if (index < 0 || index >= static_cast<int>(_queueElements.size()) || !_scroll) return;
  // Ends a scroll under way first, or two tweens would drive the same position.
  StopScroll(false);
  const float target =
      std::clamp(UIScrollExtensions::ScrollPos(*_scroll, *_queueElements[index], UIScrollExtensions::Axis::Horizontal), 0.0f, 1.0f);
  engine::ScrollRect* scroll = _scroll.Get();
  // Only a step to a neighbour is animated. Wrapping from page 2 to page 0 is a distance of 2 and
  // jumps, as does a time of 0.
  if (time > 0.01f && std::abs(index - currentElementIndex_) < 2) {
    engine::Tweens::Of(GetWorld())
        .To<float>([scroll] { return scroll->HorizontalNormalizedPosition(); },
                   [scroll](float v) { scroll->SetHorizontalNormalizedPosition(v); }, target, time)
        .SetId(scroll);
  } else {
    scroll->SetHorizontalNormalizedPosition(target);
  }
}

void BannersScrollView::StopScroll(bool complete) {
  if (_scroll) engine::Tweens::Of(GetWorld()).Kill(_scroll.Get(), complete);
}

// ---- the carousel ----

BannersController::~BannersController() = default;

void BannersController::Awake() {
  if (_queueIndicator) _queueIndicator->CurrentElementChanged = [this](int index) { OnViewChanged(index); };
}

void BannersController::OnEnable() {
  if (InGameEventManager* events = hud::Events(GetWorld())) {
    events->SubscribeTo(BindEventHandler<&BannersController::OnBannersRefresh>(this));
    subscribed_ = true;
  }
  // Refresh events are not received while disabled, so each showing asks for a refresh of its own.
  Refresh();
}

void BannersController::OnDisable() {
  // A refresh does not outlive its object's showing: left locked, it would swallow the refresh the
  // next showing starts, and the pages would stay those of before.
  _lock = false;
  viewDue_ = false;
  viewNextFrame_ = false;
  if (!subscribed_) return;
  if (InGameEventManager* events = hud::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&BannersController::OnBannersRefresh>(this));
  }
  subscribed_ = false;
}

// Just a count: pages are never rebuilt inside an event handler but in LateUpdate.
void BannersController::Refresh() { ++refreshesAsked_; }

void BannersController::LateUpdate() {
  // The view step of the refresh under way, a frame after its pages.
  if (viewDue_) {
    if (viewNextFrame_) {
      viewNextFrame_ = false;
    } else {
      viewDue_ = false;
      UpdateView();
      _lock = false;
    }
  }
  for (; refreshesAsked_ > 0; --refreshesAsked_) {
    // One started while another runs ends at once, and clears the lock.
    if (_lock) {
      _lock = false;
      continue;
    }
    _lock = true;
    UpdatePages();
    viewDue_ = true;
    viewNextFrame_ = true;
  }
  if (!_isRunning) return;
  _timer += GetWorld().Time().DeltaTime();
  // The timer has already advanced, so time spent locked still counts towards the banner's show
  // time; only the change of page waits.
  if (_lock || _currentView == nullptr || _currentView->Banner() == nullptr) return;
  if (_timer < _currentView->Banner()->ShowTime) return;
  const int at = IndexOf(_currentView);
  IBannerView* next = at < 0 ? _bannersElements.front()
                             : _bannersElements[(static_cast<std::size_t>(at) + 1) % _bannersElements.size()];
  // Cleared until OnViewChanged names the page arrived at. Left set, the expired timer would start
  // the scroll anew in each frame.
  _currentView = nullptr;
  ScrollTo(next, _scrollDuration);
}

int BannersController::IndexOf(const IBannerView* page) const {
  auto it = std::find(_bannersElements.begin(), _bannersElements.end(), page);
  return it == _bannersElements.end() ? -1 : static_cast<int>(it - _bannersElements.begin());
}

void BannersController::ScrollTo(IBannerView* page, float time) {
  if (_queueIndicator) _queueIndicator->StartScrollTo(IndexOf(page), time);
}

void BannersController::OnViewChanged(int index) {
  // Filters out the -1 reported when there are no pages.
  if (index < 0 || index >= static_cast<int>(_bannersElements.size())) return;
  _currentView = _bannersElements[index];
  _timer = 0.0f;
}

void BannersController::UpdatePages() {
  Commands* commands = hud::Facade(GetWorld());
  // This list changes its meaning on the way down: first all available banners, then those allowed
  // here, and after the matching loop only those that still lack a page.
  _bannersDefs.clear();
  if (commands != nullptr) {
    for (const BannerDef* def : MemberOf<BannersModuleCmd>(*commands)->GetAvailableBanners()) _bannersDefs.push_back(def);
  }
  // Remembered before pages are freed below, as that clears their Banner(). UpdateView uses it to
  // return to the banner that was in view.
  _lastBanner = _currentView == nullptr ? nullptr : _currentView->Banner();
  const bool onMap = SceneNames::Of(GetWorld()).IsOnGlobalMap();
  std::erase_if(_bannersDefs, [onMap](const BannerDef* def) { return def == nullptr || (onMap && !def->ShowOnGm); });
  // Must be counted here, before the matching loop takes out the banners that already have a page.
  bannersCount_ = static_cast<int>(_bannersDefs.size());
  if (!_bannersDefs.empty()) {
    if (onMap) {
      shownByDefault_ = true;
    } else {
      std::string location;
      if (commands != nullptr) location = MemberOf<LocationsGeneratorModuleCmd>(*commands)->GetCurrentLocationId().value_or("");
      // One banner that lists the current location is enough to bring the whole panel out.
      shownByDefault_ = std::any_of(_bannersDefs.begin(), _bannersDefs.end(), [&location](const BannerDef* def) {
        return std::find(def->LocationIdsToShow.begin(), def->LocationIdsToShow.end(), location) != def->LocationIdsToShow.end();
      });
    }
  }
  // Matches old pages to the new list. With pages for A and B and a list of B and C, B's page
  // stays untouched and leaves the list, A's page is freed, and C remains to be given a page.
  for (IBannerView* page : _bannersElements) {
    auto kept = std::find(_bannersDefs.begin(), _bannersDefs.end(), page->Banner());
    if (page->Banner() != nullptr && kept != _bannersDefs.end()) {
      _bannersDefs.erase(kept);
    } else {
      page->Setup(nullptr);
    }
  }
  for (const BannerDef* def : _bannersDefs) {
    IBannerView* page = GetPage(def->PrefabName);
    if (page == nullptr) continue;
    page->Setup(def);
    // A page made while the carousel runs runs with it (a premium page's countdown).
    if (_isRunning) page->SetVisible(true);
    // A freed page taken over from the pool is still in the list; adding it again would show it
    // twice.
    if (IndexOf(page) < 0) _bannersElements.push_back(page);
  }
  // Destroys the pages that stayed free. Walking backwards keeps the remaining indices valid
  // across erase, and the pool and _currentView are cleaned before Destroy so that neither keeps a
  // dangling pointer.
  for (std::size_t i = _bannersElements.size(); i-- > 0;) {
    IBannerView* page = _bannersElements[i];
    if (page->Banner() != nullptr) continue;
    if (_currentView == page) _currentView = nullptr;
    for (auto& [name, pool] : _bannersByNames) std::erase(pool, page);
    _bannersElements.erase(_bannersElements.begin() + static_cast<std::ptrdiff_t>(i));
    page->Destroy();
  }
  // The comparison dereferences Banner(), which the loop above guarantees to be set. Banners of
  // equal weight keep their earlier order.
  std::stable_sort(_bannersElements.begin(), _bannersElements.end(),
                   [](const IBannerView* a, const IBannerView* b) { return a->Banner()->Weight > b->Banner()->Weight; });
  // Side by side in that order, each as wide as the view, the content as wide as all of them.
  float width = 0.0f;
  for (std::size_t i = 0; i < _bannersElements.size(); ++i) {
    engine::RectTransform& rect = _bannersElements[i]->Transform();
    rect.GetTransform().SetSiblingIndex(static_cast<int>(i));
    rect.SetAnchoredPosition({width, 0});
    width += rect.Size().x;
  }
  if (_bannersRoot) _bannersRoot->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, width);
}

IBannerView* BannersController::GetPage(const std::string& templateName) {
  std::vector<IBannerView*>& pool = _bannersByNames[templateName];
  for (IBannerView* page : pool) {
    // A free page exists only in the middle of UpdatePages, which destroys leftovers at its end.
    // The caller must set the returned page up before asking again, or the same page is handed out
    // twice.
    if (page->Banner() == nullptr) return page;
  }
  const std::string path = _templatesFolder + templateName;
  const engine::GameObject* pattern = GetWorld().App().Resources().Load<engine::GameObject>(path);
  if (pattern == nullptr) {
    GetWorld().Log().LogError("[Banners] no banner template " + path);
    return nullptr;
  }
  engine::GameObject& copy = GetWorld().Instantiate(*pattern, _bannersRoot ? &_bannersRoot->GetTransform() : &GetTransform());
  auto* page = copy.GetComponent<BannerPage>();
  if (page == nullptr) {
    GetWorld().Log().LogError("[Banners] the banner template " + path + " holds no banner view");
    GetWorld().Destroy(copy);
    return nullptr;
  }
  pool.push_back(page);
  return page;
}

void BannersController::UpdateView() {
  // Comes first because ScrollTo looks its index up in the list rebuilt here; the old list may
  // still hold the pages of before.
  if (_queueIndicator) _queueIndicator->RefreshQueue();
  if (!_isRunning || _bannersElements.empty()) return;
  // Read after RefreshQueue, whose report may already have set the current page.
  const bool freed = _currentView == nullptr;
  IBannerView* target = _bannersElements.front();
  for (IBannerView* page : _bannersElements) {
    if (_lastBanner != nullptr && page->Banner() == _lastBanner) target = page;
  }
  ScrollTo(target, 0.0f);
  // The scroll view reports only a changed index, so a target at the index it last reported would
  // bring no callback; the current page is therefore set by hand.
  if (freed) {
    _currentView = target;
    _timer = 0.0f;
  }
}

void BannersController::StartQueue() {
  // The panel calls this in each frame the carousel should run; only the first call after a stop
  // takes effect.
  if (_isRunning) return;
  _isRunning = true;
  _timer = 0.0f;
  for (IBannerView* page : _bannersElements) page->SetVisible(true);
  _currentView = _bannersElements.empty() ? nullptr : _bannersElements.front();
  // Without pages this passes null, which the scroll view ignores.
  ScrollTo(_currentView, 0.0f);
}

void BannersController::StopQueue() {
  if (!_isRunning) return;
  _isRunning = false;
  if (_queueIndicator) _queueIndicator->StopScroll(true);
  for (IBannerView* page : _bannersElements) page->SetVisible(false);
}

// ---- the panel ----

void BannersPanel::Awake() {
  SetIsOpened(false);
  _rectTransform = GetGameObject().GetComponent<engine::RectTransform>();
  if (_rectTransform) _rectTransform->SetAnchoredPosition(_hiddenPos);
}

void BannersPanel::Start() {
  if (!_switchButton) return;
  _switchButton->OnClick().RemoveAllListeners();
  _switchButton->OnClick().AddListener([this] { SwitchOpenHideState(); });
}

void BannersPanel::SetIsOpened(bool value) {
  if (_openIndicator) _openIndicator->SetActive(!value);
  if (_closeIndicator) _closeIndicator->SetActive(value);
  _isOpenedValue = value;
}

void BannersPanel::SwitchOpenHideState() {
  // IsOpened() is what the last Update settled on, so the first press reverses the default state.
  // Pressed while a checked window holds the panel in, it forces the panel out, which takes effect
  // once that window closes.
  SetIsOpened(!IsOpened());
  _stateIsForced = true;
  _forcedState = IsOpened();
}

void BannersPanel::Update() {
  BannersController* carousel = _bannersView.Get();
  if (carousel == nullptr) return;
  _isActive = carousel->BannersCount() != 0;
  if (_isActive && (_stateIsForced ? _isOpenedValue : carousel->ShownByDefault())) {
    carousel->StartQueue();
  } else {
    carousel->StopQueue();
  }
  // The windows below override this for the frame only; _forcedState stays, so the panel returns
  // to it when they close.
  bool desired = _stateIsForced ? _forcedState : carousel->ShownByDefault();
  for (const std::string& key : _windowsToCheck) {
    const WindowType type = WindowTypes::Of(GetWorld()).Find(key);
    // The manager is asked for only once HasInstance confirms it; a key that names no window is
    // skipped.
    if (type.IsWindow() && UiWindowsManager::HasInstance(GetWorld()) && UiWindowsManager::Instance(GetWorld()).IsActive(type)) {
      desired = false;
    }
  }
  if (_rectTransform) {
    const engine::Vector2 at = _rectTransform->GetAnchoredPosition();
    const engine::Vector2 target = desired ? _shownPos : _hiddenPos;
    const engine::Vector2 delta{target.x - at.x, target.y - at.y};
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // A fixed step a frame, whatever the frame's length.
    if (distance <= _openHideSpeed) {
      _rectTransform->SetAnchoredPosition(target);
    } else {
      // With a speed of 1 and a delta of (30, 40) the distance is 50 and k is 0.02, a move of
      // (0.6, 0.8), whose length is 1.
      const float k = _openHideSpeed / distance;
      _rectTransform->SetAnchoredPosition({at.x + delta.x * k, at.y + delta.y * k});
    }
  }
  // Parked beyond the screen's edge only the toggle shows: the pages there are out of reach.
  const bool parked = !desired && _rectTransform && _rectTransform->GetAnchoredPosition() == _hiddenPos;
  if (_container) _container->SetActive(_isActive && !parked);
  SetIsOpened(desired);
}

}  // namespace cairn::ui
