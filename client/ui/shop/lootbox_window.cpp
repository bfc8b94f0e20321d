/*
 * Runs the shop's loot-box window: it shows what a box can drop, sells boxes, counts the ones
 * waiting in the mail and opens them with an animation. ShowFor sets the window up from a shop
 * entry, and SetParameters splits the entry's two drops into the controlled one, shown in the
 * grid, and the other, shown in the star row. Draw then repaints everything from current state and
 * runs again after each opening. Purchase and mail events keep the buttons and the count up to
 * date in between. TryOpen runs the command first; the cells and the reward strip only play a
 * result that is already settled.
 */
#include "client/ui/shop/lootbox_window.h"

#include <algorithm>

#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/loot_box_grid.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/widget_steps.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commerce/shop_module.h"
#include "logic/items/drop_defs.h"
#include "logic/items/mail_storage_module.h"

namespace cairn::ui {
namespace {





// Returns null when the definitions are not available or the id is unknown. Callers pass that null
// on to the cell, which then counts as empty.
const GameItemDef* ItemOf(engine::World& world, const std::string& id) {
  const IDefinitions* defs = hud::Definitions(world);
  const GameItemDef* item = nullptr;
  if (defs != nullptr) defs->TryGetValue(id, item);
  return item;
}

// Stops the tweens of the cell's pictures and texts and of their transforms.
void KillCellTweens(engine::Tweens& tweens, const LootBoxGridElement& cell) {
  // Fades are started on the picture or text itself and scalings on its transform. The two have
  // different targets, so killing only one would leave the other running.
  for (engine::Image* image : cell.Images()) {
    tweens.Kill(image);
    tweens.Kill(&image->GetTransform());
  }
  for (engine::Text* text : cell.Texts()) {
    tweens.Kill(text);
    tweens.Kill(&text->GetTransform());
  }
}

}  // namespace

// ---- the star rows ----

void StarsSetupper::Setup(int count) {
  // Lights the first count stars: 2 of 3 gives on, on, off. Zero or less hides them all, and a
  // count above the number of stars shows them all. A missing star keeps its index and doesn't
  // shift the others.
  for (std::size_t i = 0; i < _stars.size(); ++i) {
    if (_stars[i]) _stars[i]->SetActive(static_cast<int>(i) < count);
  }
}

int StarsSetupper::Shown() const {
  // Looks at each star's own flag, so the answer stays right while the row or the whole window is
  // hidden.
  return static_cast<int>(std::count_if(_stars.begin(), _stars.end(), [](const auto& star) { return star && star->ActiveSelf(); }));
}

// ---- the rare row ----

void LootBoxWindowStarsElements::Show(DropFunc drops) {
  // The function is kept, not its result, so that each later ReDraw asks again and picks up drops
  // that have changed since.
  _dropFunc = std::move(drops);
  ReDraw();
}

void LootBoxWindowStarsElements::ReDraw() {
  engine::World& world = GetWorld();
  engine::Tweens& tweens = engine::Tweens::Of(world);
  for (auto& ref : _elements) {
    LootBoxGridElement* element = ref.Get();
    if (element == nullptr) continue;
    // Every cell is emptied first, because the new list may be shorter than the last one and the
    // loop below touches only the cells it fills. Without a drop function the row stays blank.
    element->SetReward(nullptr, 0, 1.0f);
    element->GameItem = nullptr;
    element->Count = 0;
    element->SetHint(nullptr);
    KillCellTweens(tweens, *element);
  }
  for (auto& stars : _stars) {
    if (stars) stars->Setup(0);
  }
  if (!_dropFunc) return;
  List<DropModule::DropResult> drops = _dropFunc();
  // Sorts by rising stars, and drops with equal stars keep the order they came in: 3, 1, 2, 1
  // becomes 1, 1, 2, 3. What exceeds the number of cells is cut from the end, so with seven drops
  // and five cells the two with the most stars are not shown.
  std::stable_sort(drops.begin(), drops.end(), [](const auto& x, const auto& y) { return x.Stars < y.Stars; });
  const std::size_t shown = std::min(drops.size(), _elements.size());
  for (std::size_t i = 0; i < shown; ++i) {
    LootBoxGridElement* element = _elements[i].Get();
    if (element == nullptr) continue;
    const GameItemDef* item = ItemOf(world, drops[i].Id);
    element->SetReward(item, drops[i].Count, 1.0f);
    // Item and count are stored on the cell besides being drawn. ShowPurchases compares them with
    // the rolled items, and Items uses the item to tell filled cells from empty ones.
    element->GameItem = item;
    element->Count = drops[i].Count;
    element->SetHint(item);
    if (i < _stars.size() && _stars[i]) _stars[i]->Setup(static_cast<int>(drops[i].Stars));
  }
}

// Gives only the filled cells, relying on ReDraw having reset GameItem to null on the others.
std::vector<LootBoxGridElement*> LootBoxWindowStarsElements::Items() const {
  std::vector<LootBoxGridElement*> items;
  for (const auto& ref : _elements) {
    if (ref && ref->GameItem != nullptr) items.push_back(ref.Get());
  }
  return items;
}

// ---- the reward strip ----

void LootBoxWindowRewardContainer::Clear() {
  engine::World& world = GetWorld();
  if (engine::Text* caption = _rewardText.Get()) {
    // The fade is killed before the alpha is set; a fade still running would bring the caption
    // back on its next step.
    engine::Tweens::Of(world).Kill(caption);
    UIExtensions::ChangeAlpha(*caption, 0.0f);
  }
  for (auto& ref : _currentRewards) {
    if (LootBoxGridElement* cell = ref.Get()) world.DestroyImmediate(cell->GetGameObject());
  }
  _currentRewards.clear();
}

void LootBoxWindowRewardContainer::Show(RolledItems items) {
  // Stop, then clear, then start. A flight still waiting between two cells would otherwise go on
  // adding old rewards to the list just emptied.
  StopAllRoutines();
  Clear();
  // Fly takes the items by value, so the coroutine owns its own copy and doesn't depend on this
  // lambda after the first wait.
  StartRoutine([this, items = std::move(items)](async::CancellationToken stop) { return Fly(items, std::move(stop)); });
}

// Brings in the rewards one after another: each gets a clone of the template that starts aside and
// moves to its marker. The caption fades in first, even when the places or the template are
// missing and nothing can fly.
async::Task<void> LootBoxWindowRewardContainer::Fly(RolledItems items, async::CancellationToken stop) {
  engine::World& world = GetWorld();
  engine::Tweens& tweens = engine::Tweens::Of(world);
  if (engine::Text* caption = _rewardText.Get()) tweens.Fade(*caption, 1.0f, _timeTextNotTransparent).SetEase(_textEase);
  engine::Transform* places = _rewardsPlacesParent.Get();
  LootBoxGridElement* prototype = _prototype.Get();
  if (places == nullptr || prototype == nullptr) co_return;
  // One place marker per reward: what has no place is not drawn (it is granted all the same).
  const std::size_t shown = std::min(items.size(), places->ChildCount());
  for (std::size_t i = 0; i < shown; ++i) {
    // World positions are used because the cells are children of the strip while the markers have
    // another parent, so local coordinates would not match.
    const engine::Vector3 target = places->GetChild(i).Position();
    LootBoxGridElement& cell = world.Instantiate(*prototype, &GetTransform());
    cell.GetGameObject().SetActive(true);
    // Only x differs from the target, so the cell flies in level with its place.
    cell.GetTransform().SetPosition({_hideXPos, target.y, target.z});
    const GameItemDef* item = ItemOf(world, items[i].Key);
    cell.SetReward(item, items[i].Value, 1.0f);
    cell.GameItem = item;
    cell.Count = items[i].Value;
    cell.SetHint(item);
    tweens.Move(cell.GetTransform(), target, _flySpeed).SetEase(_flyEase);
    // Each clone is recorded as soon as it is made. If the routine is stopped during a wait, Clear
    // still finds and destroys those that already exist.
    _currentRewards.emplace_back(cell);
    co_await WaitSeconds(_betweenElementsTime, stop);
  }
}

// ---- the info panel ----

void LootBoxWindowInfoButton::Awake() {
  ReplaceClick(_openButton, [this] { SetShown(_view, true); });
  ReplaceClick(_closeButton, [this] { SetShown(_view, false); });
}

// The details and the three star lines have keys built from the entry's id, so each box can have
// its own: an entry "box" reads "box_lootbox_popup_chance_one_star_key". The stars' title and the
// closing line use keys shared by all boxes.
void LootBoxWindowInfoButton::Init(const ShopResource& entry) {
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  SetLabel(_textDetails, texts.TryLocalize(entry.Id + "_lootbox_popup_description"));
  SetLabel(_starsTitleDesc, texts.TryLocalize("lootbox_hint_chances_key"));
  SetLabel(_starOneDesc, texts.TryLocalize(entry.Id + "_lootbox_popup_chance_one_star_key"));
  SetLabel(_starTwoDesc, texts.TryLocalize(entry.Id + "_lootbox_popup_chance_two_stars_key"));
  SetLabel(_starThreeDesc, texts.TryLocalize(entry.Id + "_lootbox_popup_chance_three_stars_key"));
  SetLabel(_afterStarsDesc, texts.TryLocalize("lootbox_window_awards_key"));
}

// ---- the window ----

void LootboxWindow::Awake() {
  ReplaceClick(_crossButton, [this] { DisableWindow(); });
  if (LootBoxGrid* grid = _lootBoxGrid.Get()) grid->SetMaxElementsOnScreen(6);
  ReplaceClick(_openButton, [this] { TryOpen(); });
}

void LootboxWindow::OnEnable() {
  PopUp::OnEnable();
  // Marks that there is a subscription to undo; OnDisable does its own work only while this is
  // set.
  _subscribed = true;
  hud::Follow<&LootboxWindow::OnPurchase>(*this, true);
  hud::Follow<&LootboxWindow::OnMailUpdated>(*this, true);
}

void LootboxWindow::OnDisable() {
  // Once per closing of a set-up window: the manager's making of the window enables and
  // disables it before any set-up, and the destruction that follows a closing disables it again.
  if (!_subscribed) return PopUp::OnDisable();
  // Cleared before anything else, since destroying the window further down disables it again and
  // that second pass must take the early return.
  _subscribed = false;
  if (_resource != nullptr) TutorialCheck();
  hud::Follow<&LootboxWindow::OnPurchase>(*this, false);
  hud::Follow<&LootboxWindow::OnMailUpdated>(*this, false);
  // The base step comes before the Destroy below, while the window still exists.
  PopUp::OnDisable();
  // Each opening builds the window afresh from its template.
  if (_resource != nullptr) UiWindowsManager::Instance(GetWorld()).Destroy<LootboxWindow>();
}

// When the window closes while the tutorial is executing one of the two run-button steps, that
// step is restarted. The first match ends the search, so at most one step restarts; with any other
// step nothing happens.
void LootboxWindow::TutorialCheck() {
  ITutorialController* tutorial = TutorialController::Get(GetWorld());
  if (tutorial == nullptr || !tutorial->IsWorking()) return;
  for (int step : {kIslandRunButtonStep, kHomeIslandRunButtonStep}) {
    if (tutorial->IsStepExecuting(step)) {
      tutorial->RestartNeededTutorial(step);
      return;
    }
  }
}

// The common way out of a failed set-up. The flag tells ShowFor not to show the window, and a
// window already on screen is hidden here.
void LootboxWindow::StopSetUp(const std::string& error) {
  GetWorld().Log().LogError("[LootboxWindow] " + error);
  _setUpStopped = true;
  if (GetGameObject().ActiveInHierarchy()) UiWindowsManager::Instance(GetWorld()).Hide<LootboxWindow>();
}

// Depends on the offer that SetParameters looked up for this entry, so it is meaningful only after
// set-up.
bool LootboxWindow::IsAvailable(const ShopResource& resource) const {
  return ShopUiExtensions::IsAvailable(GetWorld(), resource, _specialOfferConfig);
}

void LootboxWindow::ShowFor(engine::World& world, const ShopResource& entry, bool isByOffer) {
  UiWindowsManager& windows = UiWindowsManager::Instance(world);
  LootboxWindow& window = windows.GetOrCreate<LootboxWindow>();
  // Set-up runs before the window is shown, so a bad entry is never displayed. The window keeps
  // the entry's address, and the entry has to stay alive as long as the window uses it.
  window.SetParameters({&entry, isByOffer});
  if (!window.SetUpStopped()) windows.Show<LootboxWindow>();
}

void LootboxWindow::SetParameters(const ShowParams& parameters) {
  engine::World& world = GetWorld();
  const IDefinitions* defs = hud::Definitions(world);
  // Reset on every call, so an earlier failure doesn't block a new entry.
  _setUpStopped = false;
  if (parameters.Resource == nullptr || defs == nullptr || hud::Facade(world) == nullptr) {
    StopSetUp("no loot box entry to show");
    return;
  }
  const ShopResource& entry = *parameters.Resource;
  if (LootBoxWindowInfoButton* info = _infoButton.Get()) info->Init(entry);
  _lockByOverrideShow = false;
  // From here on the window counts as set up for OnDisable, even if one of the checks below stops
  // the set-up.
  _resource = &entry;
  _specialOfferConfig = ShopUiExtensions::OfferOf(*defs, entry.Id);
  std::vector<const RootDiceDef*> roots;
  for (const std::string& dropId : entry.DropId) {
    const auto all = defs->GetAll<RootDiceDef>();
    // Takes the first root whose DropId equals the entry's; one missing root stops the whole
    // set-up, so a box is never shown with half of its drops.
    const auto found = std::find_if(all.begin(), all.end(), [&](const RootDiceDef* root) { return root->DropId == dropId; });
    if (found == all.end()) {
      StopSetUp("no root dice definition for the drop " + dropId + " of " + entry.Id);
      return;
    }
    roots.push_back(*found);
  }
  if (roots.size() != 2) {
    StopSetUp(std::string(kDropsCountError));
    return;
  }
  if (roots[0]->IsControlled == roots[1]->IsControlled) {
    StopSetUp("the drops of " + entry.Id + " must be one controlled root and one not controlled");
    return;
  }
  // The order of the drops in the entry doesn't matter: with roots {not controlled, controlled},
  // _controlled is roots[1] and _notControlled is roots[0]. The check above guarantees one of
  // each.
  _controlled = roots[0]->IsControlled ? roots[0] : roots[1];
  _notControlled = roots[0]->IsControlled ? roots[1] : roots[0];
  ReplaceClick(_buyBtn, [this] { BuyBtnClickHandler(); });
  ReplaceClick(_adsBtn, [this] { BuyBtnClickHandler(); });
  // Both ids are copied into strings, so the callbacks kept by the grid and the row hold values of
  // their own and don't reach back into this window.
  const std::string controlled = _controlled->DropId;
  const std::string rare = _notControlled->DropId;
  if (LootBoxGrid* grid = _lootBoxGrid.Get()) {
    // Only hands over the source; the grid is redrawn by Draw further down, once everything is in
    // place.
    grid->Show([&world, controlled] {
      Commands* cmd = hud::Facade(world);
      return cmd == nullptr ? List<DropModule::PossibleDropResult>{}
                            : MemberOf<DropModuleCmd>(*cmd)->GetAllPossibleDropWithLimitChecks(controlled);
    });
  }
  if (LootBoxWindowStarsElements* row = _starElements.Get()) {
    row->Show([&world, rare] {
      List<DropModule::DropResult> drops;
      if (Commands* cmd = hud::Facade(world)) {
        // Unlike the grid's source, this list is taken without the limit checks, and drops with a
        // count of zero are left out.
        for (const DropModule::DropResult& drop : MemberOf<DropModuleCmd>(*cmd)->GetAllPossibleDrop(rare)) {
          if (drop.Count > 0) drops.push_back(drop);
        }
      }
      return drops;
    });
  }
  Draw();
  ShowWindow();
  // Reached only when set-up succeeded, so entries that were refused are not reported as viewed.
  if (InGameEventManager* events = hud::Events(world)) events->PushEvent(ViewShopItemEvent{entry.Id, parameters.IsByOffer});
}

void LootboxWindow::SetOpenInteractable(bool interactable) {
  if (engine::Button* open = _openButton.Get()) UIExtensions::SetButtonInteractable(*open, interactable);
}

// Repaints the whole window from current state. It is called at set-up, after an opening and when
// there was nothing to open, so everything an animation or a lock changed has to be restored from
// here.
void LootboxWindow::Draw() {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  if (_resource == nullptr || cmd == nullptr) return;
  const ShopResource& entry = *_resource;
  // An internal entry without ads shows both the confirm text and the coin panel, an internal one
  // with ads only the coin panel, and any other entry neither.
  SetShown(_confirmTextObject, entry.IsInternal && !entry.Ads);
  SetShown(_moneyPanel, entry.IsInternal);
  SetShown(_buyBtn, true);
  SetLabel(_titleText, ShopUiExtensions::GetTitleText(world, entry));
  // Also the starting point for the next mail event, which compares its count with this one to
  // tell a rise from a fall.
  _lastCount = MemberOf<MailStorageModuleCmd>(*cmd)->Count(GameItemHashName(entry.Id));
  SetOpenInteractable(_lastCount > 0);
  SetLabel(_descriptionWrapper, GameLocalization::Of(world).TryLocalize(entry.Id + "_lootbox_window_description"));
  if (RewardElement* box = _lootBoxElement.Get()) box->SetReward(GameItemExtensions::TryLoadIcon(world, entry), _lastCount, 1.0f);
  if (_buyBtn) _buyBtn->SetInteractable(IsAvailable(entry));
  // This call decides over the earlier one: exactly one of the two buttons is left visible,
  // according to the Ads flag.
  SetShown(_buyBtn, !entry.Ads);
  SetShown(_adsBtn, entry.Ads);
  if (LootBoxGrid* grid = _lootBoxGrid.Get()) grid->RedrawGrid();
  if (LootBoxWindowStarsElements* row = _starElements.Get()) row->ReDraw();
}

void LootboxWindow::BuyBtnClickHandler() {
  // Serves the buy and the ads button alike. A tap that Begin refuses ends here, before any
  // purchase is tried. The time is unscaled, so slowing or pausing the game's clock doesn't affect
  // it.
  if (_resource == nullptr || !_buyTap.Begin(_buyBtn.Get(), GetWorld().Time().UnscaledTimeAsDouble())) return;
  ShopUiExtensions::TryPurchase(GetWorld(), *_resource, true, false);
}

void LootboxWindow::OnUpdate() {
  // TakeRedraw stands first in the condition, so it is called every frame whatever the state of
  // the entry and the button.
  if (_buyTap.TakeRedraw(GetWorld().Time().UnscaledTimeAsDouble()) && _resource != nullptr && _buyBtn) _buyBtn->SetInteractable(IsAvailable(*_resource));
}

void LootboxWindow::OnPurchase(const PurchaseElementEvent& /*e*/) {
  // A tap's own purchase is redrawn by the next frame step.
  if (_resource == nullptr || !_buyBtn || _buyTap.Pending()) return;
  _buyBtn->SetInteractable(IsAvailable(*_resource));
}

// Keeps the count on the box in step with the mail. A rise is animated: from 2 to 5 starts a
// routine with those two numbers. A fall, or an unchanged count, is written at once.
void LootboxWindow::OnMailUpdated(const MailStorageUpdatedEvent& /*e*/) {
  Commands* cmd = hud::Facade(GetWorld());
  if (_resource == nullptr || cmd == nullptr) return;
  const int newCount = MemberOf<MailStorageModuleCmd>(*cmd)->Count(GameItemHashName(_resource->Id));
  if (_lastCount < newCount) {
    const int from = _lastCount;
    // Only one count animation may be waiting. If a second rise arrives before the first has
    // played, the first is dropped and the new one starts from the count last recorded.
    _countAnimation.Stop();
    _countAnimation = StartRoutine([this, from, newCount](async::CancellationToken stop) {
      return PlayCountAnimationWithWindowFocus(from, newCount, std::move(stop));
    });
  } else {
    // A count that went down shows at once: a rise still counting up would overwrite it.
    _countAnimation.Stop();
    if (RewardElement* box = _lootBoxElement.Get()) {
      box->CancelAddCountAnimation();
      box->SetCount(newCount);
    }
  }
  // The button follows the real count immediately and doesn't wait for the animation.
  SetOpenInteractable(newCount > 0);
  _lastCount = newCount;
}

async::Task<void> LootboxWindow::PlayCountAnimationWithWindowFocus(int lastCount, int newCount, async::CancellationToken stop) {
  engine::World& world = GetWorld();
  // Holds the animation until this window is the frontmost, so the rise isn't played behind
  // another window. The box is fetched only after the waits, as it may have gone by then.
  co_await WaitUntil([&world] { return UiWindowsManager::Instance(world).IsLastActiveSibling<LootboxWindow>(); }, stop);
  co_await WaitSeconds(0.1f, stop);
  if (RewardElement* box = _lootBoxElement.Get()) box->PlayAddCountAnimation(lastCount, newCount);
}

// Opens the first matching box in the mail. The command settles the result at once; the rest of
// the method locks the controls, plays the rewards and unlocks again at the end.
void LootboxWindow::TryOpen() {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  if (_resource == nullptr || cmd == nullptr) return;
  _lockByOverrideShow = true;
  const GameItemHashName id(_resource->Id);
  const List<MailObject>& mails = MemberOf<MailStorageModuleCmd>(*cmd)->GetAllItems();
  // A mail matches by its first item only. The check for an empty mail has to come first, because
  // front() on an empty list is undefined.
  const auto found = std::find_if(mails.begin(), mails.end(), [&](const MailObject& mail) { return !mail.Items.empty() && mail.Items.front().Key == id; });
  if (found == mails.end()) {
    // No such mail: nothing to open (the command would fail on no index and stop the core).
    _lockByOverrideShow = false;
    Draw();
    return;
  }
  // The command takes the mail's position in the list. It is computed beforehand, since the
  // command may change the list that mails refers to; neither mails nor found is used afterwards.
  const auto index = static_cast<int32_t>(found - mails.begin());
  const ShopRewards rolled = MemberOf<ShopModuleCmd>(*cmd).ProcessShopResourceFromMail(index);
  if (_buyBtn) _buyBtn->SetInteractable(false);
  SetOpenInteractable(false);
  // With the cross hidden the player can't close the window by it during the animation; the
  // completion brings it back.
  SetShown(_crossButton, false);
  RolledItems items;
  for (const auto& pair : rolled) {
    // Entries with an amount of zero or less are dropped, so they neither match a cell nor take a
    // place in the strip.
    if (pair.Value > 0) items.push_back(pair);
  }
  // Copied before the list is moved into the routine below, which leaves items empty-handed here.
  _lastRolled = items;
  StartRoutine([this, items = std::move(items)](async::CancellationToken stop) {
    return ShowPurchases(items,
                         [this] {
                           // The lock is lifted before Draw, which then sets the buttons again
                           // from the current count and availability and refills the cells.
                           _lockByOverrideShow = false;
                           SetShown(_crossButton, true);
                           Draw();
                         },
                         std::move(stop));
  });
}

// Plays an opening in steps: wait for dialogs to close, go through the cells one by one, fly the
// rewards in, pause, then call completion. The items come by value, because the routine outlives
// the call that started it.
async::Task<void> LootboxWindow::ShowPurchases(RolledItems items, std::function<void()> completion, async::CancellationToken stop) {
  engine::World& world = GetWorld();
  if (LootBoxWindowRewardContainer* strip = _rewardContainer.Get()) strip->Clear();
  // Waits at least one frame even when no dialog is open; the loop after it goes on for as long as
  // one is.
  co_await WaitNextFrame(stop);
  while (YesNoDialog::IsActive(world)) co_await WaitNextFrame(stop);
  std::vector<LootBoxGridElement*> cells;
  if (LootBoxGrid* grid = _lootBoxGrid.Get()) cells = grid->Elements();
  if (LootBoxWindowStarsElements* row = _starElements.Get()) {
    for (LootBoxGridElement* item : row->Items()) cells.push_back(item);
  }
  _pulsed.clear();
  engine::Tweens& tweens = engine::Tweens::Of(world);
  float totalWait = 0;
  for (LootBoxGridElement* cell : cells) {
    KillCellTweens(tweens, *cell);
    // A cell matches only if both item and amount agree: a roll of 5 pulses the cell showing 5 of
    // that item and not one showing 10 of it. Empty cells never match and fade like the rest.
    const bool matches = std::any_of(items.begin(), items.end(), [cell](const auto& item) {
      return cell->GameItem != nullptr && item.Key == cell->GameItem->Id && item.Value == cell->Count;
    });
    std::vector<engine::Graphic*> parts;
    for (engine::Image* image : cell->Images()) parts.push_back(image);
    for (engine::Text* text : cell->Texts()) parts.push_back(text);
    if (matches) {
      _pulsed.push_back(cell);
      for (engine::Graphic* part : parts) {
        engine::Transform* transform = &part->GetTransform();
        // The present scale is remembered so that the pulse returns to it and not to an assumed 1.
        // The callback captures copies, since it runs after the loop has moved on, and it doesn't
        // need this window.
        const engine::Vector3 before = transform->LocalScale();
        const float time = _animTimePerElementScale;
        const engine::Ease down = _downScaleEase;
        engine::Tweens* all = &tweens;
        tweens.Scale(*transform, _upScale, time).SetEase(_upSacelEase).OnComplete([all, transform, before, time, down] {
          all->Scale(*transform, before, time).SetEase(down);
        });
      }
    } else {
      // Everything that wasn't won fades out fully; the redraw at the end fills the cells anew.
      for (engine::Graphic* part : parts) tweens.Fade(*part, 0.0f, _animTimePerElementFade).SetEase(_fadeEase);
    }
    // Adds up the time spent on the cells, so the closing pause grows with their number. With ten
    // cells, a step of 0.1 and a factor of 0.5, the loop takes 1 second and the pause another 0.5.
    totalWait += _timeBetweenElements;
    co_await WaitSeconds(_timeBetweenElements, stop);
  }
  if (LootBoxWindowRewardContainer* strip = _rewardContainer.Get()) strip->Show(items);
  co_await WaitSeconds(totalWait * _endBeforeRedrawTimeKoeff, stop);
  // Must stay last: it redraws the cells, and an earlier call would wipe the animation while it is
  // still playing.
  completion();
}

}  // namespace cairn::ui
