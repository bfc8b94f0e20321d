#pragma once
// The HUD's promotional banners: a sliding panel at the screen's edge (BannersPanel) holding a
// horizontal carousel (BannersController) of one page per available banner, highest weight
// first, advancing by itself after each banner's show time, with a three-dot page indicator
// (BannersScrollView). Which banners exist and when is the logic's; a page's button opens the
// window its banner names, by key.
//
//   panel.SwitchOpenHideState();   // the player's toggle: from now on the panel follows it
//
// The panel moves a fixed step a frame, stays in while the build-mode window is open, and runs
// the carousel only while it has banners and is meant to be out. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn {
class BannerDef;
struct BannersRefreshEvent;
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class PremiumStatusView;

class IBannerView {
 public:
  virtual ~IBannerView() = default;
  virtual const BannerDef* Banner() const = 0;
  virtual engine::RectTransform& Transform() const = 0;
  // None frees the page.
  virtual void Setup(const BannerDef* bannerDef) = 0;
  virtual void SetVisible(bool isVisible) = 0;
  virtual void Destroy() = 0;
};

// The component form of a page, so that a page template's root is found by it.
class BannerPage : public engine::Behaviour, public IBannerView {
 public:
  engine::RectTransform& Transform() const override;
  void Destroy() override;

 protected:
  BannerPage() = default;
  BannerPage(const BannerPage& original) : engine::Behaviour(original) {}
};

// Title, picture and a button that opens the banner's window.
class BannerView final : public BannerPage {
 public:
  BannerView() = default;
  BannerView(const BannerView&) = default;

  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Image> _image;
  engine::Ref<engine::Button> _button;

  const BannerDef* Banner() const override { return _bannerDef; }
  void Setup(const BannerDef* bannerDef) override;
  void SetVisible(bool) override {}

 private:
  const BannerDef* _bannerDef = nullptr;
};

// Picture and the premium status line, whose timer counts down while the carousel runs.
class PremiumBanner final : public BannerPage {
 public:
  static constexpr std::string_view TIMER_KEY = "banner_premium_timer_key";

  PremiumBanner() = default;
  PremiumBanner(const PremiumBanner&) = default;

  engine::Ref<PremiumStatusView> _statusView;
  engine::Ref<engine::Image> _image;

  const BannerDef* Banner() const override { return _bannerDef; }
  void Setup(const BannerDef* bannerDef) override;
  void SetVisible(bool isVisible) override;

 private:
  const BannerDef* _bannerDef = nullptr;
};

struct BannersExtensions {
  static constexpr std::string_view kCantFindType = "Cant find type ";
  static void SetupTitle(engine::World& world, const BannerDef& def, engine::Text& text);
  static void SetupImage(engine::World& world, const BannerDef& def, engine::Image& image);
  // On a click: the window named WindowToOpen shown by its key, then handed WindowShowParam when
  // the banner has one (a window that takes no text parameter is logged and left as shown).
  static void SetupButtonToOpenWindow(engine::World& world, const BannerDef& def, engine::Button& button);
};

class BannersScrollView final : public engine::Behaviour {
 public:
  enum class Position { None = 0, First = 1, Middle = 2, Last = 3 };

  BannersScrollView() = default;
  BannersScrollView(const BannersScrollView&) = default;

  engine::Ref<engine::Image> _first;
  engine::Ref<engine::Image> _middle;
  engine::Ref<engine::Image> _last;
  std::shared_ptr<const engine::Sprite> _filledSprite;
  engine::Ref<engine::ScrollRect> _scroll;

  std::function<void(int)> CurrentElementChanged = [](int) {};
  int CurrentElementIndex() const { return currentElementIndex_; }
  int Count() const { return _count; }

  void RefreshQueue();
  void StartScrollTo(int index, float time);
  void StopScroll(bool complete);
  // The page in view by the scroll's position; -1 without pages.
  int DetectPage() const;

 protected:
  void Start() override;

 private:
  void Report(int index);

  std::vector<engine::Ref<engine::RectTransform>> _queueElements;
  int _count = -1;
  Position _lastPosition = Position::None;
  int currentElementIndex_ = 0;
};

class BannersController final : public engine::Behaviour {
 public:
  BannersController() = default;
  BannersController(const BannersController&) = default;
  ~BannersController() override;

  engine::Ref<engine::RectTransform> _bannersRoot;
  float _scrollDuration = 0.4f;
  engine::Ref<BannersScrollView> _queueIndicator;
  // Where the page templates are: the resource path is this + the banner's template name.
  std::string _templatesFolder = "UI/Banners/";

  bool ShownByDefault() const { return shownByDefault_; }
  int BannersCount() const { return bannersCount_; }
  bool IsRunning() const { return _isRunning; }
  bool IsLocked() const { return _lock; }
  const std::vector<IBannerView*>& Pages() const { return _bannersElements; }
  IBannerView* CurrentView() const { return _currentView; }

  void StartQueue();
  void StopQueue();
  void OnViewChanged(int index);
  // A refresh: at this frame's end the pages, a frame later the view.
  void Refresh();

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void OnBannersRefresh(const BannersRefreshEvent&) { Refresh(); }
  void UpdatePages();
  void UpdateView();
  IBannerView* GetPage(const std::string& templateName);
  void ScrollTo(IBannerView* page, float time);
  int IndexOf(const IBannerView* page) const;

  std::map<std::string, std::vector<IBannerView*>> _bannersByNames;
  std::vector<const BannerDef*> _bannersDefs;
  std::vector<IBannerView*> _bannersElements;
  IBannerView* _currentView = nullptr;
  const BannerDef* _lastBanner = nullptr;
  float _timer = 0.0f;
  bool _lock = false;
  bool _isRunning = false;
  bool shownByDefault_ = false;
  int bannersCount_ = 0;
  // The refresh's steps still to run: the pages at a frame's end, the view at the next one's.
  int refreshesAsked_ = 0;
  bool viewDue_ = false;
  bool viewNextFrame_ = false;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the controller gone before its parts
};

class BannersPanel final : public engine::Behaviour {
 public:
  BannersPanel() = default;
  BannersPanel(const BannersPanel&) = default;

  engine::Vector2 _hiddenPos;
  engine::Vector2 _shownPos;
  engine::Ref<BannersController> _bannersView;
  engine::Ref<engine::GameObject> _container;
  engine::Ref<engine::GameObject> _closeIndicator;
  engine::Ref<engine::GameObject> _openIndicator;
  engine::Ref<engine::Button> _switchButton;
  float _openHideSpeed = 1.0f;
  // Window keys: while any is open the panel stays in.
  std::vector<std::string> _windowsToCheck;

  bool IsOpened() const { return _isOpenedValue; }
  void SetIsOpened(bool value);
  void SwitchOpenHideState();
  bool StateIsForced() const { return _stateIsForced; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool _isOpenedValue = false;
  bool _stateIsForced = false;
  bool _forcedState = false;
  bool _isActive = false;
  engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace cairn::ui
