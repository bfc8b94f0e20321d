/*
 * Fills the info parts of a location window and builds their objects for the pop-up. Each part's
 * Setup reads the location through ILocationView and decides what to show, often hiding itself
 * first so that an early return leaves nothing stale. The gear score and the warning write their
 * verdicts back to the view, and the offer reads both, which makes the order of the parts matter.
 * The lifetime part goes on working after Setup, polling its time in Update and closing the window
 * when a lifetime ends. AddLocationViewParts creates the objects, wires their references and
 * appends the parts to the pop-up's list.
 */
#include "client/ui/global_map/location_view_parts.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "client/events/in_game_event_manager.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shop/location_shop_extensions.h"
#include "client/ui/shop/shop_element_base.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "client/world/global_map/global_map_travel.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/events/client_events.h"
#include "core/random/shared_logic_random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/items/equipment_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/progression/quest_defs.h"

namespace cairn::ui {
namespace {

// A null reference is skipped, so a part can be built without its optional pieces, as the resource
// lists below are built without a heading.
void Show(engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// "1h 05m 03s" of the milliseconds left, or empty once less than one is.
std::string TimerOrEmpty(engine::World& world, int64_t ms) {
  // Zero and negative times both give the empty string, which LocationLifeTime::Update takes as
  // the sign that time is up.
  return ms < 1 ? std::string() : GameItemExtensions::GetTimerText(world, ms, true);
}

}  // namespace

// ---- difficulty ----

void LocationDifficulty::Setup(ILocationView& view) {
  // Hidden before anything is checked, so that each early return below leaves the part hidden even
  // if an earlier location had shown it. The label has its own object reference and is switched
  // along with the part.
  SetActive(false);
  Show(_textLabel, false);
  const Location& location = view.GetLocation();
  if (!location.ShowDifficultPanel) return;
  engine::World& world = GetWorld();
  // Level n uses colour n - 1 and lights n cells, so the two lists must have the same length. This
  // also lets the range check on the level below cover both of them.
  if (_colors.size() != _elements.size()) {
    world.Log().LogError("Colors and elements for location difficulty don't match");
    return;
  }
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return;
  const int32_t level = MemberOf<LocationsGeneratorModuleCmd>(*cmd)->GetDifficultLvl(LocationItemHashName(location.Id));
  // Level 0 or less would index before the first colour, and a level past the list after the last;
  // both are logged and the part stays hidden.
  if (level < 1 || static_cast<size_t>(level) > _colors.size()) {
    world.Log().LogError("Not enough colors for difficulty level showing");
    return;
  }
  const engine::Color colour = _colors[static_cast<size_t>(level - 1)];
  // All lit cells share the colour of the level reached. At level 2 of 3, cells 0 and 1 take
  // _colors[1] and cell 2 takes _inactiveColor.
  for (size_t i = 0; i < _elements.size(); ++i) {
    if (engine::Image* image = _elements[i].Get()) image->SetColor(static_cast<int32_t>(i) < level ? colour : _inactiveColor);
  }
  SetActive(true);
  Show(_textLabel, true);
}

// ---- gear score ----

void LocationGearScore::Setup(ILocationView& view) {
  // Shown only as a complaint: the part stays hidden when the score is sufficient, when the
  // location has no difficulty panel or when the commands are not available. In the last two cases
  // the view's flag is left as the window set it.
  SetActive(false);
  const Location& location = view.GetLocation();
  if (!location.ShowDifficultPanel) return;
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return;
  const int32_t has = MemberOf<EquipmentModuleCmd>(*cmd)->GetEquipmentGearScore();
  const int32_t need = location.RecommendedGearScore;
  // Written before the early return, because LocationOffer reads the flag whether or not this part
  // shows. A score equal to the recommended one is enough: 150 of 150 passes, 149 does not.
  view.SetHasEnoughGearScore(has >= need);
  if (has >= need) return;
  if (engine::Text* label = _label.Get()) label->SetText(GameLocalization::Of(world).TryLocalize("location_popup_gearscore"));
  if (engine::Text* symbols = _symbols.Get()) {
    // The icon is a rich-text sprite inside the string, tinted with the label's own colour. With
    // 120 of 150 the text after it is "120/150", where the 120 alone takes _ownScoreColor.
    symbols->SetText(GameItemExtensions::GetColorizedRichTextSprite("IconGearScore", symbols->GetColor()) +
                     UIExtensions::Colorize(std::to_string(has), _ownScoreColor) + "/" + std::to_string(need));
  }
  SetActive(true);
}

// ---- lifetime ----

void LocationLifeTime::Setup(ILocationView& view) {
  // Both callbacks belong to the previous location. Left in place, they would let Update count
  // down that location's time, or close the window at its end, when the new one has no timer.
  timeGetter_ = nullptr;
  endAction_ = nullptr;
  const Location& location = view.GetLocation();
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  const LocationItemHashName id(location.Id);
  // The module is fetched anew at each call, so the getters keep no module pointer between frames.
  // Without commands the getters answer 0, which Update treats as time run out.
  const auto generator = [&world]() -> const LocationsGeneratorModule* {
    Commands* cmd = hud::Facade(world);
    return cmd != nullptr ? MemberOf<LocationsGeneratorModuleCmd>(*cmd).operator->() : nullptr;
  };
  std::string availability;
  // -1 stands for no timer, here and for LifeTime below. With both at -1 no getter is set and the
  // part is hidden.
  if (location.RefreshTimer != -1) {
    timeGetter_ = [generator, id] {
      const LocationsGeneratorModule* g = generator();
      return g != nullptr ? g->GetResetRemainingTime(id).Value : int64_t{0};
    };
    availability = texts.TryLocalize("location_will_be_updated_through_key");
  }
  // With both set, the lifetime wins.
  if (location.LifeTime != -1) {
    // Replaces the refresh getter set above, and the text with it. An end action goes with a
    // lifetime alone: a refresh that runs out hides the row, while a lifetime that runs out closes
    // the window.
    timeGetter_ = [generator, id] {
      const LocationsGeneratorModule* g = generator();
      return g != nullptr ? g->GetLocationTimeLeft(id).Value : int64_t{0};
    };
    availability = texts.TryLocalize("location_will_be_deleted_through_key");
    endAction_ = [&view] { view.Close(); };
  }
  if (engine::Text* label = _availability.Get()) label->SetText(availability);
  // The frames do the rest: an end already passed closes the pop-up on its first frame, after
  // the pop-up has begun to show.
  SetActive(static_cast<bool>(timeGetter_));
}

// Polls the getter and rewrites the timer text. When the text is empty the icon, background and
// caption are hidden one by one while the part's own object is left active, so a refresh time that
// becomes positive again brings the row back.
void LocationLifeTime::Update() {
  if (!timeGetter_) return;
  const std::string text = TimerOrEmpty(GetWorld(), timeGetter_());
  if (engine::Text* timer = _timer.Get()) timer->SetText(text);
  const bool shown = !text.empty();
  Show(_icon, shown);
  Show(_background, shown);
  if (engine::Text* label = _availability.Get()) label->GetGameObject().SetActive(shown);
  if (!shown && endAction_) {
    // Copied out because clearing the member destroys the callable it holds; the copy lives until
    // the call has returned.
    const std::function<void()> end = endAction_;
    endAction_ = nullptr;  // once: the pop-up closes over frames
    end();
  }
}

// ---- reset on leave ----

void LocationResetOnLeave::Setup(ILocationView& view) {
  // Shown for either answer: the text says whether leaving resets the location, and the cross
  // appears when it does. The part does not switch its own object, so it relies on that being
  // active already.
  const bool reset = view.GetLocation().ResetOnLeave;
  if (engine::Text* label = _label.Get()) {
    label->SetText(
        GameLocalization::Of(GetWorld()).TryLocalize(reset ? "location_popup_reset_on_leave" : "location_popup_dont_reset_on_leave"));
  }
  Show(_cross, reset);
}

// ---- resources ----

void LocationResource::Setup(const std::string& id) {
  // Fills one entry from an id, looking among the game items first and the quest items second, so
  // an id found in both is shown as the game item. Icon, name and hint are all written even when
  // nothing is found, because entries are reused and would otherwise keep the previous id's
  // content.
  engine::World& world = GetWorld();
  // Hidden up front because the rarity is set up for game items alone; a quest item or an unknown
  // id leaves it hidden.
  if (engine::Image* rarity = _rarity.Get()) rarity->GetGameObject().SetActive(false);
  const IDefinitions* defs = hud::Definitions(world);
  std::string nameKey;
  GameItemExtensions::SpriteRef icon;
  const LocalizableBaseItemDef* record = nullptr;
  // An id the definitions lack leaves the entry blank rather than failing the pop-up.
  const GameItemDef* item = nullptr;
  const QuestItemDef* quest = nullptr;
  if (defs != nullptr) {
    if (defs->TryGetValue(std::string_view(id), item)) {
      icon = GameItemExtensions::TryLoadIcon(world, *item);
      nameKey = item->GetNameKey();
      record = item;
      if (engine::Image* rarity = _rarity.Get()) GameItemExtensions::SetupRarity(*defs, *item, rarity);
    } else if (defs->TryGetValue(std::string_view(id), quest)) {
      // A quest item's icon is looked up by name, its id plus "_icon", where a game item is passed
      // as a whole record.
      icon = GameItemExtensions::TryLoadIcon(world, quest->Id + "_icon");
      nameKey = quest->GetNameKey();
      record = quest;
    }
  }
  if (engine::Image* image = _icon.Get()) image->SetSprite(icon);
  if (engine::Text* name = _name.Get()) name->SetText(GameLocalization::Of(world).TryLocalize(nameKey));
  // Null for an unknown id, which also takes away the record of whatever the entry showed before.
  if (LocalizableBaseItemTouchHandler* hint = _hint.Get()) hint->_item = record;
}

void LocationResources::Setup(const std::vector<std::string>& ids) {
  // An empty list hides the heading too, since that is a separate reference and need not be a
  // child of this object.
  if (ids.empty()) {
    GetGameObject().SetActive(false);
    Show(_heading, false);
    return;
  }
  GetGameObject().SetActive(true);
  Show(_heading, true);
  // Clamped to between 0 and the number of ids: five ids with a _maxCount of 2 give 2, one id
  // gives 1, and a negative _maxCount gives 0.
  const size_t n = static_cast<size_t>(std::max(0, std::min(_maxCount, static_cast<int>(ids.size()))));
  engine::RectTransform* root = _root.Get();
  LocationResource* original = _template.Get();
  // Entries are made as they are first needed and kept for later locations, so the list grows to
  // the largest n seen and does not shrink. Without a root or a template no entry is added, and
  // the loop below works with those already there.
  while (entries_.size() < n && root != nullptr && original != nullptr) {
    engine::GameObject& made = GetWorld().Instantiate(original->GetGameObject(), &root->GetTransform(), false);
    if (auto* rect = made.GetComponent<engine::RectTransform>()) {
      // Entry 0 stands at -75 and entry 1 at 75, which centres a pair on the root; a third would
      // stand at 225.
      rect->SetAnchoredPosition({static_cast<float>(entries_.size()) * 150.0f - 75.0f, 0.0f});
    }
    entries_.emplace_back(made.GetComponent<LocationResource>());
  }
  // Goes over all entries, not just the first n, so that leftovers from a longer list are hidden:
  // after two resources, a location with one hides entry 1. The i < n test also keeps ids[i]
  // within range, as n is at most the number of ids.
  for (size_t i = 0; i < entries_.size(); ++i) {
    LocationResource* entry = entries_[i].Get();
    if (entry == nullptr) continue;
    entry->GetGameObject().SetActive(i < n);
    if (i < n) entry->Setup(ids[i]);
  }
}

void LocationResourcesGroup::Setup(ILocationView& view) {
  const Location& location = view.GetLocation();
  // One list with content is enough to show the group; the empty one then hides itself in its own
  // Setup.
  const bool shown = location.ShowDifficultPanel && (!location.Resources.empty() || !location.BoxResources.empty());
  SetActive(shown);
  if (!shown) return;
  if (LocationResources* base = _base.Get()) base->Setup({location.Resources.begin(), location.Resources.end()});
  if (LocationResources* rare = _rare.Get()) rare->Setup({location.BoxResources.begin(), location.BoxResources.end()});
}

// ---- warning ----

std::string LocationWarning::NeededResourceName(engine::World& world, const Location& location) {
  // Static so that the enter panel can word its warning in the same way. Gives an empty string
  // when the commands or definitions are not available, when no resource is needed, or when the id
  // is neither a game item nor a quest item; the callers then format their sentence with an empty
  // name.
  Commands* cmd = hud::Facade(world);
  const IDefinitions* defs = hud::Definitions(world);
  if (cmd == nullptr || defs == nullptr) return {};
  const std::string id = MemberOf<LocationsGeneratorModuleCmd>(*cmd)->GetResourceNeededForOpen(location.Id);
  if (id.empty()) return {};
  const GameItemDef* item = nullptr;
  const QuestItemDef* quest = nullptr;
  const LocalizableBaseItemDef* named = nullptr;
  if (defs->TryGetValue(std::string_view(id), item)) {
    named = item;
  } else if (defs->TryGetValue(std::string_view(id), quest)) {
    named = quest;
  }
  return named != nullptr ? GameLocalization::Of(world).TryLocalize(named->GetNameKey()) : std::string();
}

// Speaks up for two refusals, missing resources and a low player level. Others, such as too little
// time or fuel, leave the part hidden and travel enabled; LocationTravelHelper answers those when
// a travel button is pressed.
void LocationWarning::Setup(ILocationView& view) {
  SetActive(false);
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  const global_map::RaftMover* raft = global_map::RaftMover::Instance(world);
  if (cmd == nullptr) return;
  const Location& location = view.GetLocation();
  // Without a raft there is no time to ask for, so the check is made with the same no-route value
  // the enter panel uses.
  const uint32_t time = raft != nullptr ? raft->GetTravelTime(location.Id) : global_map::kNoRouteTravelTime;
  using Result = GlobalMapTravelModule::CanTravelCheckResult;
  const Result result = MemberOf<GlobalMapTravelModuleCmd>(*cmd)->CanTravelCheck(location.Id, time, TravelType::Walk);
  GameLocalization& texts = GameLocalization::Of(world);
  engine::Button* show = _showButton.Get();
  if (result == Result::NotEnoughResources) {
    // This is what hides the travel buttons and the offer, provided they are set up after this
    // part.
    view.SetTravelEnabled(false);
    Show(_panel, true);
    if (engine::Text* label = _label.Get()) {
      label->SetText(texts.LocalizeFormat("not_enough_resources_for_travel_description_key",
                                          {FormatArg(NeededResourceName(world, location))}));
    }
    const std::string target = location.LocationIdToShow;
    if (show != nullptr) {
      // With no LocationIdToShow there is nowhere to lead the player, so the button goes and the
      // text stays.
      show->GetGameObject().SetActive(!target.empty());
      if (engine::Text* caption = _showButtonLabel.Get()) caption->SetText(texts.TryLocalize("show_required_location_btn_key"));
      show->OnClick().RemoveAllListeners();
      // The target is captured by value and compared with each island's nameKey when the button is
      // pressed. The window is closed before the selection, so the close request cannot fall on
      // something the selection opens. The first match ends the search.
      show->OnClick().AddListener([&world, &view, target] {
        view.Close();
        // An id naming no island of the map selects nothing.
        for (global_map::AreaLocation* island : global_map::TravelManager::AllIslands(world)) {
          if (island->nameKey == target) {
            island->SelectLocation();
            return;
          }
        }
      });
    }
    SetActive(true);
  } else if (result == Result::InsufficientPlayerLvl) {
    view.SetTravelEnabled(false);
    Show(_panel, true);
    // The button may be visible from an earlier resource refusal; a level that is too low has no
    // location to lead to.
    if (show != nullptr) show->GetGameObject().SetActive(false);
    if (engine::Text* label = _label.Get()) {
      label->SetText(texts.LocalizeFormat("need_larger_player_level_for_travel_description_key", {FormatArg(location.PlayerLvl)}));
    }
    SetActive(true);
  }
}

// ---- the enter panel ----

void EnterPanelView::Setup(ILocationView& view) {
  // Unlike the warning part this one stays visible whatever the verdict, swapping between the
  // enter button and the warning panel. It leaves the view's flags alone. Without commands the
  // result counts as CanTravel, so the enter button is shown.
  SetActive(true);
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  const Location& location = view.GetLocation();
  using Result = GlobalMapTravelModule::CanTravelCheckResult;
  // The longest trip: only the level and the resources can refuse it here.
  const Result result = cmd == nullptr ? Result::CanTravel
                                       : MemberOf<GlobalMapTravelModuleCmd>(*cmd)->CanTravelCheck(
                                             location.Id, global_map::kNoRouteTravelTime, TravelType::Walk);
  GameLocalization& texts = GameLocalization::Of(world);
  std::string warning;
  if (result == Result::NotEnoughResources) {
    warning = texts.LocalizeFormat("not_enough_resources_for_travel_description_key",
                                   {FormatArg(LocationWarning::NeededResourceName(world, location))});
  } else if (result == Result::InsufficientPlayerLvl) {
    warning = texts.LocalizeFormat("need_larger_player_level_for_travel_description_key", {FormatArg(location.PlayerLvl)});
  }
  const bool refused = result == Result::NotEnoughResources || result == Result::InsufficientPlayerLvl;
  // When nothing is refused the old text is left in the label, as the panel around it is hidden
  // below.
  if (engine::Text* label = _warningLabel.Get(); label != nullptr && refused) label->SetText(warning);
  if (engine::Button* enter = _enterButton.Get()) enter->GetGameObject().SetActive(!refused);
  Show(_warningPanel, refused);
}

// ---- the offer for weak gear ----

// Its own generator, seeded from the tick counter as it is made: the pick is the client's, the
// logic stores only the entry picked.
LocationOffer::LocationOffer() : random_(std::make_shared<SharedLogicRandom>()) {}
// Copies the wired references but makes a new generator; copying the pointer would have two offers
// drawing from one sequence. The view and the resource are not carried over, since Setup assigns
// both before it adds the listener that uses them.
LocationOffer::LocationOffer(const LocationOffer& original)
    : LocationViewElement(original),
      _ribbonLabel(original._ribbonLabel),
      _shopElement(original._shopElement),
      random_(std::make_shared<SharedLogicRandom>()) {}
LocationOffer::~LocationOffer() = default;

void LocationOffer::Setup(ILocationView& view) {
  view_ = &view;
  resource_ = nullptr;
  engine::World& world = GetWorld();
  const Location& location = view.GetLocation();
  // Reads both flags, so the warning and the gear score must have run for this location already.
  // The offer is for a trip that is allowed but undertaken with too low a score; a refused trip
  // gets none.
  if (location.ShowDifficultPanel && view.TravelEnabled() && !view.HasEnoughGearScore()) {
    // The last entry is kept in one case: it may not be updated yet and can still be shown. If an
    // update is due, or the last entry can no longer be shown, a new one is drawn before the entry
    // is read back.
    if (LocationShopExtensions::CanUpdateShopResource(world, location) ||
        !LocationShopExtensions::CanShowLastShopResource(world, location)) {
      LocationShopExtensions::RefreshShopResource(world, location, *random_);
    }
    resource_ = LocationShopExtensions::GetLastShopResource(world, location);
  }
  ShopElementBase* element = _shopElement.Get();
  // Having no entry to offer is an ordinary outcome, and it hides the part just as a missing shop
  // element does.
  SetActive(resource_ != nullptr && element != nullptr);
  if (resource_ == nullptr || element == nullptr) return;
  element->Setup(*resource_);
  element->Draw();
  if (engine::Button* button = element->ClickButton()) {
    // Drops what the button held, both the listeners of an earlier Setup and those the element may
    // have added, so a press does just the two things below.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { ShowDetails(); });
    // This listener holds the id by value and shares ownership of the generator, so it depends on
    // neither this part nor the location reference. Its work is to draw the entry for a later
    // showing, once this one has been pressed.
    const std::string locationId = location.Id;
    const std::shared_ptr<SharedLogicRandom> random = random_;
    button->OnClick().AddListener([&world, locationId, random] {
      const IDefinitions* defs = hud::Definitions(world);
      const Location* picked = defs == nullptr ? nullptr : defs->Get<Location>(std::string_view(locationId));
      if (picked != nullptr) LocationShopExtensions::RefreshShopResource(world, *picked, *random);
    });
  }
  if (engine::Text* ribbon = _ribbonLabel.Get()) {
    // The ribbon text has its own key, made of the entry's id and "_info".
    ribbon->SetText(GameLocalization::Of(world).TryLocalize(resource_->Id + "_info"));
  }
}

void LocationOffer::ShowDetails() {
  // The entry and the element are read into locals before the window is closed, so what is opened
  // next does not depend on what closing does to this part.
  const ShopResource* resource = resource_;
  ShopElementBase* element = _shopElement.Get();
  if (resource == nullptr) return;
  engine::World& world = GetWorld();
  if (view_ != nullptr) view_->Close();
  ShopUiExtensions::ShowDetails(world, *resource, false, element != nullptr ? element->SpecialOfferConfig() : nullptr);
  if (InGameEventManager* events = hud::Events(world)) events->PushEvent(ClickGlobalMapLocationOfferButtonEvent{});
}

// ---- the parts in the pop-up ----

void AddLocationViewParts(LocationPopUp& popUp, engine::RectTransform& panel) {
  // Offsets are taken from the anchor, for most rows the panel's centre. This row is 50 high at 40
  // and covers 15 to 65; the next is 40 high at -80 and covers -100 to -60. Check the neighbours
  // in this way when moving or resizing a row.
  engine::RectTransform& lifeRect = Anchored(panel, "LifeTime", {0.5f, 0.5f}, {0, 40}, {860, 50});
  auto& life = lifeRect.GetGameObject().AddComponent<LocationLifeTime>();
  engine::RectTransform& lifeBack = Stretched(lifeRect, "Background");
  FlatImage(lifeBack, {0, 0, 0, 0.4f}, false);
  life._background = &lifeBack.GetGameObject();
  engine::RectTransform& lifeIcon = Anchored(lifeRect, "Icon", {0, 0.5f}, {30, 0}, {40, 40});
  FlatImage(lifeIcon, {0.95f, 0.65f, 0.2f, 1}, false);
  life._icon = &lifeIcon.GetGameObject();
  // "Renews in" ends left of the middle and the timer starts right of it, so the two never share
  // a pixel however long either grows; the words right of the icon.
  life._availability = &ShrinkToFit(Label(Anchored(lifeRect, "Availability", {0.5f, 0.5f}, {-185, 0}, {350, 50}),
                                          "Label", 28, engine::TextAnchor::MiddleRight));
  // The caption is 350 wide around -185 and ends at -10; the timer is 390 wide around 205 and
  // starts at 10, which leaves a gap of 20.
  life._timer = &Label(Anchored(lifeRect, "Timer", {0.5f, 0.5f}, {205, 0}, {390, 50}), "Label", 28,
                       engine::TextAnchor::MiddleLeft);

  engine::RectTransform& difficultyRect = Anchored(panel, "Difficulty", {0.5f, 0.5f}, {0, -80}, {860, 40});
  auto& difficulty = difficultyRect.GetGameObject().AddComponent<LocationDifficulty>();
  // Three colours for the three cells made in the loop below. Change both together, or
  // LocationDifficulty::Setup logs the mismatch and shows nothing.
  difficulty._colors = {{0.3f, 0.75f, 0.35f, 1}, {0.9f, 0.75f, 0.2f, 1}, {0.9f, 0.3f, 0.2f, 1}};
  for (int i = 0; i < 3; ++i) {
    // The cells stand at 60, 120 and 180; being 50 wide, they have 10 between them. They are
    // appended from left to right, the order in which Setup lights them.
    engine::RectTransform& cell = Anchored(difficultyRect, "Level" + std::to_string(i + 1), {0.5f, 0.5f},
                                           {60.0f * static_cast<float>(i) + 60.0f, 0}, {50, 30});
    difficulty._elements.emplace_back(&FlatImage(cell, engine::Color::White(), false));
  }
  engine::RectTransform& difficultyText = Anchored(difficultyRect, "Text", {0.5f, 0.5f}, {-200, 0}, {360, 40});
  engine::Text& difficultyLabel = Label(difficultyText, "Label", 26, engine::TextAnchor::MiddleRight);
  difficultyLabel.SetText("location_difficulty_key");
  difficultyLabel.GetGameObject().AddComponent<LocalizedLabel>();
  difficulty._textLabel = &difficultyText.GetGameObject();

  engine::RectTransform& gearRect = Anchored(panel, "GearScore", {0.5f, 0.5f}, {0, -125}, {860, 40});
  auto& gear = gearRect.GetGameObject().AddComponent<LocationGearScore>();
  gear._label = &Label(Anchored(gearRect, "Label", {0.5f, 0.5f}, {-200, 0}, {420, 40}), "Label", 26,
                       engine::TextAnchor::MiddleRight);
  gear._symbols = &Label(Anchored(gearRect, "Symbols", {0.5f, 0.5f}, {200, 0}, {380, 40}), "Label", 26,
                         engine::TextAnchor::MiddleLeft);

  engine::RectTransform& resetRect = Anchored(panel, "ResetOnLeave", {0.5f, 0.5f}, {0, -170}, {860, 40});
  auto& reset = resetRect.GetGameObject().AddComponent<LocationResetOnLeave>();
  engine::RectTransform& cross = Anchored(resetRect, "Cross", {0, 0.5f}, {30, 0}, {34, 34});
  FlatImage(cross, {0.85f, 0.25f, 0.2f, 1}, false);
  reset._cross = &cross.GetGameObject();
  reset._label = &Label(Anchored(resetRect, "Label", {0.5f, 0.5f}, {20, 0}, {760, 40}), "Label", 26,
                        engine::TextAnchor::MiddleCenter);

  engine::RectTransform& groupRect = Anchored(panel, "Resources", {0.5f, 0.5f}, {0, -245}, {860, 70});
  auto& group = groupRect.GetGameObject().AddComponent<LocationResourcesGroup>();
  // Builds one list with its inactive template entry. The two calls below place lists 420 wide at
  // -220 and 220, so they cover -430 to -10 and 10 to 430 and fill the group's width of 860.
  const auto list = [](engine::RectTransform& parent, const char* name, float x) -> LocationResources& {
    engine::RectTransform& rect = Anchored(parent, name, {0.5f, 0.5f}, {x, 0}, {420, 70});
    auto& resources = rect.GetGameObject().AddComponent<LocationResources>();
    // Two entries fit: they are 140 wide and centred at -75 and 75, so a pair takes -145 to 145 of
    // the list's 420. A higher limit also needs other positions in LocationResources::Setup.
    resources._maxCount = 2;
    // The list is its own root, so the copies become siblings of the template and share its
    // parent's coordinates.
    resources._root = &rect;
    engine::RectTransform& entryRect = Anchored(rect, "Entry", {0.5f, 0.5f}, {0, 0}, {140, 60});
    auto& entry = entryRect.GetGameObject().AddComponent<LocationResource>();
    FlatImage(entryRect, {0.2f, 0.2f, 0.2f, 1}, true);  // catches the press of its hint
    entry._hint = &entryRect.GetGameObject().AddComponent<LocalizableBaseItemTouchHandler>();
    entry._rarity = &FlatImage(Anchored(entryRect, "Rarity", {0, 0.5f}, {30, 0}, {56, 56}), {0.3f, 0.3f, 0.3f, 1}, false);
    entry._icon = &FlatImage(Anchored(entryRect, "Icon", {0, 0.5f}, {30, 0}, {50, 50}), engine::Color::White(), false);
    entry._name = &Label(Anchored(entryRect, "Name", {0.5f, 0.5f}, {25, 0}, {90, 60}), "Label", 20,
                         engine::TextAnchor::MiddleCenter);
    entryRect.GetGameObject().SetActive(false);  // the template; its copies show
    resources._template = &entry;
    return resources;
  };
  group._base = &list(groupRect, "Base", -220.0f);
  group._rare = &list(groupRect, "Rare", 220.0f);

  engine::RectTransform& warningRect = Anchored(panel, "Warning", {0.5f, 0.5f}, {0, -320}, {860, 60});
  auto& warning = warningRect.GetGameObject().AddComponent<LocationWarning>();
  engine::RectTransform& warningPanel = Stretched(warningRect, "Panel");
  FlatImage(warningPanel, {0.45f, 0.12f, 0.1f, 0.8f}, false);
  warning._panel = &warningPanel.GetGameObject();
  warning._label = &Label(Anchored(warningPanel, "Label", {0.5f, 0.5f}, {-110, 0}, {620, 60}), "Label", 24,
                          engine::TextAnchor::MiddleCenter);
  // Filled in by TextButton, which takes it as its last argument; it can be stored in the part
  // only after that call.
  engine::Text* caption = nullptr;
  warning._showButton = &TextButton(warningPanel, "Show", {1, 0.5f}, {-110, 0}, {200, 56}, {0.3f, 0.5f, 0.62f, 1}, caption);
  warning._showButtonLabel = caption;

  // Below the panel: the shop's entry for gear too weak for the island.
  engine::RectTransform& offerRect = Anchored(panel, "Offer", {0.5f, 0}, {0, -330}, {900, 300});
  FlatImage(offerRect, {0.2f, 0.24f, 0.3f, 1}, true);
  auto& offer = offerRect.GetGameObject().AddComponent<LocationOffer>();
  offer._ribbonLabel = &Label(Anchored(offerRect, "Ribbon", {0.5f, 1}, {0, -10}, {860, 40}), "Label", 26,
                              engine::TextAnchor::MiddleCenter);
  engine::RectTransform& cellRect = Anchored(offerRect, "ShopElement", {0.5f, 0}, {0, 10}, {880, 240});
  auto& cell = cellRect.GetGameObject().AddComponent<ShopElementBase>();
  cell._rectTransform = &cellRect;
  cell._defaultImage = &FlatImage(Anchored(cellRect, "Picture", {0, 0.5f}, {20, 0}, {160, 160}), engine::Color::White(), false);
  cell._nameText = &Label(Anchored(cellRect, "Name", {0.5f, 1}, {60, -20}, {600, 50}), "Label", 34, engine::TextAnchor::MiddleLeft);
  cell._descriptionText =
      &Label(Anchored(cellRect, "Description", {0.5f, 1}, {60, -75}, {600, 40}), "Label", 24, engine::TextAnchor::MiddleLeft);
  cell._ribbon = &MakeShopRibbon(cellRect);
  cell._elemBtn = &MakeShopBuyButton(cellRect, {120, 20}, {360, 90});
  offer._shopElement = &cell;

  // Writers of the flags (the warning, the gear score) stand before their readers, the offer last.
  for (LocationViewElement* part : std::initializer_list<LocationViewElement*>{&difficulty, &gear, &life, &reset, &group, &warning, &offer}) {
    popUp._elements.emplace_back(part);
  }
}

}  // namespace cairn::ui
