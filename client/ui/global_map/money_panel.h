#pragma once
// The coin panel: the player's whole balance (a 64-bit count), counted up or down over a moment
// when it changes, the label swelling and tinted green for a gain or red for a loss; the count
// waits while a question dialog is open. Its plus button opens the shop's coins tab.
//
//   panel._countLabel = &label;   // editor references, then it works by itself
//   BuildMoneyPanel(rect);         // or its count label and plus button made in rect
//
// Reads the balance through the command facade; changes nothing.

#include <cstdint>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace cairn {
struct MoneyChangeEvent;
namespace engine {
class Button;
class RectTransform;
class Text;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class MoneyPanel final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  MoneyPanel() = default;
  MoneyPanel(const MoneyPanel& original)
      : engine::Behaviour(original),
        _countLabel(original._countLabel),
        _plusButton(original._plusButton),
        _addAmountEase(original._addAmountEase),
        _addAmountTime(original._addAmountTime),
        _textEase(original._textEase),
        _textScale(original._textScale),
        _textTime(original._textTime),
        _increaseColor(original._increaseColor),
        _decreaseColor(original._decreaseColor) {}

  engine::Ref<engine::Text> _countLabel;
  engine::Ref<engine::Button> _plusButton;
  engine::Ease _addAmountEase = engine::Ease::Linear;
  float _addAmountTime = 0.4f;
  engine::Ease _textEase = engine::Ease::Linear;
  float _textScale = 1.35f;
  float _textTime = 0.6f;
  engine::Color _increaseColor{0.0f, 1.0f, 0.0f, 1.0f};
  engine::Color _decreaseColor{1.0f, 0.0f, 0.0f, 1.0f};

  int64_t LastAmount() const { return lastAmount_; }
  // A count waiting for the dialogs to close or its moment to pass.
  bool IsCountPending() const { return !pending_.empty(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Pending {
    int64_t From = 0;
    int64_t To = 0;
    float Wait = -1.0f;  // below 0: the dialogs are still open
  };
  void OnMoneyChange(const MoneyChangeEvent& e);
  void Count(int64_t from, int64_t to);

  engine::Vector3 initialScale_{1.0f, 1.0f, 1.0f};
  engine::Color initialColor_{1.0f, 1.0f, 1.0f, 1.0f};
  int64_t lastAmount_ = 0;
  std::vector<Pending> pending_;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

// The panel on rect: its count label (named "Count") and its plus button ("Plus") made there.
MoneyPanel& BuildMoneyPanel(engine::RectTransform& rect);

}  // namespace cairn::ui
