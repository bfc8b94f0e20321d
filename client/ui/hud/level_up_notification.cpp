/*
 * Plays the level-up banner as a chain of tweens, and keeps the new-level button and empty
 * containers out of the layout while they have nothing to show. A LevelUpEvent only raises
 * _needShow; LateUpdate then reads the level from the facade and calls Show, whose steps start one
 * another through OnComplete until FadeOut hides _root. Every tween of the chain has the banner as
 * its id, so one Kill(this) stops it at whichever step it has reached. Banner and button subscribe
 * in OnEnable and unsubscribe in OnDisable, and the button redraws from the facade's state, not
 * from the event.
 */
#include "client/ui/hud/level_up_notification.h"

#include <string>

#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/items/craft_ui_helper.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/window_by_key.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/text/text_case.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/level_up_module_cmd.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/crafting/recipes_module.h"
#include "logic/survival/experience_module.h"

namespace cairn::ui {

// ---- the banner ----

LevelUpUINotification::LevelUpUINotification(const LevelUpUINotification& original) = default;

// Reads the active flag of _root, so it is true from Show until the end of FadeOut; without a
// _root it is false.
bool LevelUpUINotification::IsShow() const { return _root && _root->GetGameObject().ActiveSelf(); }

void LevelUpUINotification::OnEnable() {
  if (_root) _root->GetGameObject().SetActive(false);
  if (InGameEventManager* events = hud::Events(GetWorld())) events->SubscribeTo(BindEventHandler<&LevelUpUINotification::OnLevelUp>(this));
}

void LevelUpUINotification::OnDisable() {
  if (InGameEventManager* events = hud::Events(GetWorld()))
    events->UnSubscribeTo(BindEventHandler<&LevelUpUINotification::OnLevelUp>(this));
}

void LevelUpUINotification::OnLevelUp(const LevelUpEvent&) {
  // A level-up during a banner is dropped: the banner is neither restarted nor queued.
  if (!IsShow()) _needShow = true;
}

void LevelUpUINotification::LateUpdate() {
  if (!_needShow) return;
  Commands* commands = hud::Facade(GetWorld());
  // _needShow stays raised here, so the banner is tried again each frame until there is a facade.
  if (commands == nullptr) return;
  // The level comes from the facade and not from the event: going from 4 to 6 in one frame calls
  // Show(5, 6), and only that step's recipes are counted.
  const int lvl = MemberOf<ExperienceModuleCmd>(*commands)->GetLvl();
  Show(lvl - 1, lvl);
}

void LevelUpUINotification::Show(int lastLvl, int targetLvl) {
  engine::World& world = GetWorld();
  engine::Tweens& tweens = engine::Tweens::Of(world);
  // Must come before the resets: a tween left from an earlier run would go on writing over the
  // values set below.
  tweens.Kill(this);
  _needShow = false;
  if (_root) _root->GetGameObject().SetActive(true);
  if (_rootCanvasGroup) _rootCanvasGroup->SetAlpha(1.0f);
  if (_ornament) _ornament->SetAlpha(0.0f);
  if (_lvlText) _lvlText->SetText(std::to_string(targetLvl));
  if (_newLvlText) {
    UIExtensions::ChangeAlpha(*_newLvlText, 0.0f);
    // Letter by letter in Unicode's upper case: a byte's upper case left "SUPéRIEUR" in French.
    _newLvlText->SetText(engine::ToUpperText(GameLocalization::Of(world).Localize("lvl_up_text_key")));
  }
  if (_recipesText) UIExtensions::ChangeAlpha(*_recipesText, 0.0f);
  if (_recipeTextBg) _recipeTextBg->SetEnabled(false);
  if (!_lvlUpBg) return;
  _lvlUpBg->GetTransform().SetLocalScale({0, 0, 0});
  tweens.Scale(_lvlUpBg->GetTransform(), 1.0f, 0.5f).SetId(this).OnComplete([this, lastLvl, targetLvl] {
    engine::Tweens& steps = engine::Tweens::Of(GetWorld());
    if (_ornament) _ornament->SetAlpha(1.0f);
    steps.Value<float>(50.0f, 140.0f, 0.5f, [this](float width) {
           for (engine::Ref<engine::RectTransform>& arrow : _arrows)
             if (arrow) arrow->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, width);
         })
        .SetId(this)
        .OnComplete([this, lastLvl, targetLvl] {
          // Captures by value because it may run only when the heading's fade ends, after this
          // scope is gone; without a heading it runs at once.
          const auto texts = [this, lastLvl, targetLvl] {
            if (_lvlText) _lvlText->SetText(std::to_string(targetLvl));
            Commands* commands = hud::Facade(GetWorld());
            const int n = commands == nullptr
                              ? 0
                              : static_cast<int>(MemberOf<RecipesModuleCmd>(*commands)->GetNewRecipes(lastLvl, targetLvl).size());
            if (_recipesText)
              _recipesText->SetText(GameLocalization::Of(GetWorld()).LocalizeFormat("new_recipes_text_key", {FormatArg(n)}));
            if (_recipeTextBg) _recipeTextBg->SetEnabled(n > 0);
            // The recipe line still has the alpha 0 that Show gave it, so with no new recipe it
            // stays unseen and the banner goes straight to its fade.
            if (n < 1 || !_recipesText) {
              FadeOut();
              return;
            }
            engine::Tweens::Of(GetWorld()).Fade(*_recipesText, 1.0f, 0.5f).SetId(this).OnComplete([this] { FadeOut(); });
          };
          if (!_newLvlText) {
            texts();
            return;
          }
          engine::Tweens::Of(GetWorld()).Fade(*_newLvlText, 1.0f, 0.5f).SetId(this).OnComplete(texts);
        });
  });
}

void LevelUpUINotification::FadeOut() {
  if (!_rootCanvasGroup) {
    if (_root) _root->GetGameObject().SetActive(false);
    return;
  }
  // The delay holds the finished banner for half a second. Hiding _root at the end makes IsShow
  // false, and from then on OnLevelUp accepts a level-up again.
  engine::Tweens::Of(GetWorld()).Fade(*_rootCanvasGroup, 0.0f, 0.5f).SetDelay(0.5f).SetId(this).OnComplete([this] {
    if (_root) _root->GetGameObject().SetActive(false);
  });
}

// ---- the button ----

NewLevelBtn::NewLevelBtn(const NewLevelBtn& original) = default;

void NewLevelBtn::Awake() {
  _layoutElement = &GetGameObject().GetOrAddComponent<engine::LayoutElement>();
  // Added in Awake and not in OnEnable, so that enabling the button again does not stack a second
  // listener and open the window twice.
  if (engine::Button* button = _button.Get()) button->OnClick().AddListener([this] { Click(); });
}

void NewLevelBtn::OnEnable() {
  // Drawn at once, since updates sent while the button was disabled did not reach it.
  Draw();
  if (InGameEventManager* events = hud::Events(GetWorld())) events->SubscribeTo(BindEventHandler<&NewLevelBtn::OnUpdated>(this));
}

void NewLevelBtn::OnDisable() {
  if (InGameEventManager* events = hud::Events(GetWorld())) events->UnSubscribeTo(BindEventHandler<&NewLevelBtn::OnUpdated>(this));
}

void NewLevelBtn::OnUpdated(const LevelUpModuleUpdateEvent&) { Draw(); }

void NewLevelBtn::Draw() {
  Commands* commands = hud::Facade(GetWorld());
  Draw(commands != nullptr && MemberOf<LevelUpModuleCmd>(*commands)->NeedSeeLvlUp());
}

void NewLevelBtn::Draw(bool isActive) {
  if (_root) _root->GetGameObject().SetActive(isActive);
  // The HUD's row closes the gap of a hidden button.
  if (engine::LayoutElement* entry = _layoutElement.Get()) entry->SetIgnoreLayout(!isActive);
}

void NewLevelBtn::Click() {
  Draw(false);
  Commands* commands = hud::Facade(GetWorld());
  if (commands == nullptr) return;
  // With level 4 last seen and level 7 reached, the window gets {4, 7}. Nothing here marks the
  // level as seen, so a later Draw shows the button again while NeedSeeLvlUp holds.
  const LevelUpPopUpData data{MemberOf<LevelUpModuleCmd>(*commands)->GetLastLvlUpSeenLvl(),
                              MemberOf<ExperienceModuleCmd>(*commands)->GetLvl()};
  ShowWindowByKey(GetWorld(), data, true, "the new-level button");
}

// ---- the layout switch ----

LayoutElementSwitcher::LayoutElementSwitcher(const LayoutElementSwitcher& original) = default;

void LayoutElementSwitcher::Awake() { _layoutElement = &GetGameObject().GetOrAddComponent<engine::LayoutElement>(); }

void LayoutElementSwitcher::LateUpdate() {
  // Checked every frame, as nothing here listens for children coming or going.
  if (engine::LayoutElement* entry = _layoutElement.Get()) entry->SetIgnoreLayout(GetTransform().ChildCount() == 0);
}

}  // namespace cairn::ui
