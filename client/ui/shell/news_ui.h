#pragma once
// The news panel of the loading scene: once per app run it opens the newest system news (title,
// text and a countdown from NewsWindowCloseTimer, which closes it), or, when that news was read
// before or this is the player's first session, shows only the button that opens it again. The
// scene loader waits while it is open. Opening unread news marks it read (the Read command).
//
//   NewsUi* news = NewsUi::Find(world);   // on the loading scene
//   if (news && news->IsOpened()) ...
//
// Main thread only.

#include <string>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {
class SystemNews;
struct RegisterSessionStartEvent;
}  // namespace cairn

namespace cairn::engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

class NewsUi final : public engine::Behaviour {
 public:
  NewsUi() = default;
  NewsUi(const NewsUi& original);

  engine::Ref<engine::GameObject> _bg;
  engine::Ref<engine::GameObject> _newsContainer;
  engine::Ref<engine::GameObject> _openNewsContainer;
  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _descriptionWrapper;
  engine::Ref<engine::Button> _continueButton;
  engine::Ref<engine::Button> _openNewsButton;
  engine::Ref<engine::Text> _displayTimeText;
  float _displayDurationTime = 0;

  // The world's panel, or none.
  static NewsUi* Find(engine::World& world);
  // Whether this app run has handled its news already (the world's).
  static bool& FirstPassed(engine::World& world);

  bool IsOpened() const;
  void OpenNews();
  void CloseNews();
  float DurationLeft() const { return _durationLeft; }
  const SystemNews* CurrentNews() const { return _currNews; }

  void OnSessionStart(const RegisterSessionStartEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetUp();
  float _durationLeft = 0;
  const SystemNews* _currNews = nullptr;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// The panel under the loading scene's root.
NewsUi& BuildNewsPanel(engine::RectTransform& root);

}  // namespace cairn::ui
