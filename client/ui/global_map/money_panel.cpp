/*
 * Queues changes of the balance and plays them on the count label as a running number, followed by
 * a swell and a tint. OnEnable seeds lastAmount_ from the logic, OnMoneyChange chains each new
 * amount onto it, and Update releases an entry once no yes/no dialog is open and a short wait has
 * run out. Count then builds the tweens, which start from and return to the scale and colour that
 * Awake saved.
 */
#include "client/ui/global_map/money_panel.h"

#include <cmath>
#include <string>

#include "client/core/core_subscriptions.h"
#include "client/core/core_reach.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/panel_colors.h"
#include "client/ui/shell/shell_links.h"
#include "client/ui/template_parts.h"
#include "client/ui/yes_no_dialog.h"
#include "client/world/global_map/global_map_travel.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commerce/money_module.h"

namespace cairn::ui {

void MoneyPanel::Awake() {
  if (engine::Button* plus = _plusButton.Get()) {
    plus->OnClick().RemoveAllListeners();
    engine::World& world = GetWorld();
    plus->OnClick().AddListener([&world] { OpenShopWithType(world, Shop::ShopType::Imperials); });
  }
  if (engine::Text* label = _countLabel.Get()) {
    // This is the resting look that OnMoneyChange restores and Count returns to, so it has to be
    // read before a tween has altered the label.
    initialScale_ = label->GetTransform().LocalScale();
    initialColor_ = label->GetColor();
  }
}

void MoneyPanel::OnEnable() {
  reach::Subscribe<&MoneyPanel::OnMoneyChange>(*this, subscribed_);
  // Without a command facade lastAmount_ keeps its earlier value, 0 on a fresh panel, and the
  // label shows that.
  if (Commands* cmd = reach::Facade(GetWorld())) lastAmount_ = MemberOf<MoneyModuleCmd>(*cmd)->GetMoneyAmount();
  if (engine::Text* label = _countLabel.Get()) label->SetText(std::to_string(lastAmount_));
  if (engine::Button* plus = _plusButton.Get()) plus->SetInteractable(true);
}

void MoneyPanel::OnDisable() {
  reach::Unsubscribe<&MoneyPanel::OnMoneyChange>(*this, subscribed_);
}

void MoneyPanel::OnMoneyChange(const MoneyChangeEvent& e) {
  // An event repeating the known balance queues nothing, so Count gets two different amounts from
  // here.
  if (e.NewAmount == lastAmount_) return;
  // The label goes back to its own look at once; the count waits for the dialogs.
  if (engine::Text* label = _countLabel.Get()) {
    engine::Tweens::Of(GetWorld()).Kill(label);
    label->GetTransform().SetLocalScale(initialScale_);
    label->SetColor(initialColor_);
  }
  // Each entry starts where the one before it ended: from 100, changes to 150 and then 120 queue
  // 100 to 150 and 150 to 120. The wait of -1 marks an entry that still has to see the dialogs
  // closed.
  pending_.push_back({lastAmount_, e.NewAmount, -1.0f});
  lastAmount_ = e.NewAmount;
}

void MoneyPanel::Update() {
  if (pending_.empty()) return;
  engine::World& world = GetWorld();
  const bool dialogOpen = YesNoDialog::IsActive(world);
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->Wait < 0.0f) {
      // The countdown starts on the next frame, and from then on a newly opened dialog no longer
      // holds the entry. With frames of 0.02 s the wait goes 0.03, 0.01, -0.01 and the entry falls
      // due on the third.
      if (!dialogOpen) it->Wait = 0.05f;
      ++it;
      continue;
    }
    it->Wait -= world.Time().DeltaTime();
    if (it->Wait > 0.0f) {
      ++it;
      continue;
    }
    // A wait that has run down to 0 or below leaves the queue in this same pass, so it is never
    // mistaken for the negative mark of a waiting entry.
    due.push_back(*it);
    it = pending_.erase(it);
  }
  for (const Pending& count : due) Count(count.From, count.To);
}

void MoneyPanel::Count(int64_t from, int64_t to) {
  engine::Text* label = _countLabel.Get();
  if (label == nullptr) return;
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  // The callbacks run on later frames, so they hold a Ref and look the label up each time instead
  // of keeping the raw pointer.
  const engine::Ref<engine::Text> text(label);
  const engine::Vector3 scale = initialScale_;
  const engine::Vector3 swollen = initialScale_ * _textScale;
  const engine::Color tint = to < from ? _decreaseColor : _increaseColor;
  const engine::Color colour = initialColor_;
  // Half the time goes to swelling and half to shrinking back: with the default 0.6 s, 0.3 s each,
  // after the 0.4 s of counting.
  const float half = _textTime * 0.5f;
  const engine::Ease ease = _textEase;
  // Doubles carry the in-between numbers; the last one written is the exact balance.
  tweens
      .Value<double>(static_cast<double>(from), static_cast<double>(to), _addAmountTime,
                     [text](double value) {
                       if (engine::Text* t = text.Get()) t->SetText(std::to_string(std::llround(value)));
                     })
      .SetEase(_addAmountEase)
      .OnComplete([text, to, scale, swollen, tint, colour, half, ease] {
        engine::Text* t = text.Get();
        if (t == nullptr) return;
        // A double is exact for whole numbers only up to 2^53, so the closing text comes from the
        // integer.
        t->SetText(std::to_string(to));
        engine::Tweens& all = engine::Tweens::Of(t->GetWorld());
        engine::Sequence grow = all.MakeSequence();
        grow.Append(all.Scale(t->GetTransform(), swollen, half).SetEase(ease)).Append(all.Scale(t->GetTransform(), scale, half).SetEase(ease));
        engine::Sequence flash = all.MakeSequence();
        flash.Append(all.ColorTo(*t, tint, half).SetEase(ease)).Append(all.ColorTo(*t, colour, half).SetEase(ease));
        // This ties the flash to the same label that OnMoneyChange passes to Kill.
        flash.SetTarget(t);
      });
}

MoneyPanel& BuildMoneyPanel(engine::RectTransform& rect) {
  auto& money = rect.GetGameObject().AddComponent<MoneyPanel>();
  const engine::Vector2 size = rect.SizeDelta();
  // Sizes follow the rect: at 200 by 40 the label is 156 wide and 26.4 high, moved 18 to the left
  // to leave room for the plus button, a square of 31.2 anchored to the right edge.
  money._countLabel = &Label(Anchored(rect, "Count", {0.5f, 0.5f}, {-size.y * 0.45f, 0}, {size.x - size.y * 1.1f, size.y * 0.66f}),
                             "Label", 34, engine::TextAnchor::MiddleCenter);
  money._countLabel->SetColor({1.0f, 0.85f, 0.3f, 1.0f});
  engine::Text* plusLabel = nullptr;
  money._plusButton = &TextButton(rect, "Plus", {1.0f, 0.5f}, {-size.y * 0.5f, 0}, {size.y * 0.78f, size.y * 0.78f},
                                  panel_colors::kTravelGreen, plusLabel);
  plusLabel->SetText("+");
  return money;
}

}  // namespace cairn::ui
