/*
 * Opens the shop on a chosen tab, keeps the world's advert manager, and puts up the questions for
 * missing coins, missing energy and a missing connection. The coin and connection questions go
 * through the shared YesNoDialog, while the energy one is copied from its own template and given
 * two buttons. Those buttons' callbacks look the game up again on each press, so what was read at
 * opening serves only the labels and the event. The advert button depends on a manager having been
 * put into the world's slot beforehand.
 */
#include "client/ui/shell/common_dialogs.h"

#include <stdexcept>
#include <utility>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/shell_links.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"

namespace cairn::ui {

namespace {

struct AdvertisementManagerSlot {
  std::shared_ptr<IAdvertisementManager> Manager;
};

// Where the player travels, as both energy events tell it.
struct TravelFacts {
  bool IsTravel = false;
  std::string From;
  std::string To;
};

// During a travel the destination comes from the travel module and the argument is ignored.
// Otherwise the argument is the destination: "island_2" while standing still gives To =
// "island_2". From is read in both cases.
TravelFacts ReadTravel(Commands& commands, const std::string& locationToId) {
  const GlobalMapTravelModuleCmd& travel = MemberOf<GlobalMapTravelModuleCmd>(commands);
  TravelFacts facts;
  facts.IsTravel = travel->GetIsTravel();
  facts.From = travel->GetFromTravel();
  facts.To = facts.IsTravel ? travel->GetToTravel() : locationToId;
  return facts;
}

}  // namespace

// Returns false when the shop window cannot be had, so a caller can tell that nothing opened.
bool OpenShopWithType(engine::World& world, Shop::ShopType tab) {
  auto* shop = WindowByKey<IShopWindow>(world, window_keys::kShopUI,
                                        "the shop's tab " + std::to_string(static_cast<int>(tab)) + " from a dialog");
  if (shop == nullptr) return false;
  shop->OpenWithType(tab);
  return true;
}

// Replaces the previous manager and drops the slot's share in it. Passing null empties the slot,
// after which FindAdvertisementManager returns null again.
void SetAdvertisementManager(engine::World& world, std::shared_ptr<IAdvertisementManager> manager) {
  world.Statics().Get<AdvertisementManagerSlot>().Manager = std::move(manager);
}

// The pointer is borrowed: the slot keeps its share, so use it at once rather than store it. Null
// covers both a slot never made and an empty one.
IAdvertisementManager* FindAdvertisementManager(engine::World& world) {
  const AdvertisementManagerSlot* slot = world.Statics().Find<AdvertisementManagerSlot>();
  return slot == nullptr ? nullptr : slot->Manager.get();
}

void YesNoDialogNotEnoughMoney::ShowForNotEnoughInStore(engine::World& world) {
  // Has to come before Show, which drops a new question while another is open.
  YesNoDialog::DestroyCurrent(world);
  GameLocalization& texts = GameLocalization::Of(world);
  YesNoDialog::Show(world, texts.Localize("not_enough_imperials_dialog_title"),
                    texts.Localize("not_enough_imperials_dialog_descr"), texts.Localize("go_to_shop_btn_key"),
                    [&world] { OpenShopWithType(world, Shop::ShopType::Imperials); }, texts.Localize("cancel_key"), {});
}

void YesNoDialogNotEnoughMoney::ShowForNotEnoughEnergy(engine::World& world, std::uint32_t energyNeeded,
                                                       const std::string& locationToId) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) throw std::logic_error("the energy dialog needs a running game");
  Commands& commands = core->SharedLogicCommands();
  // Points that came due are refreshed before HasAdRecoveryPoints is asked below. Otherwise the no
  // button could show a countdown for points that are already due.
  if (MemberOf<EnergyModuleCmd>(commands)->CanRefreshAdRecoveryPoint()) {
    MemberOf<EnergyModuleCmd>(commands).CheckAndRefreshAdRecoveryPoints();
  }
  const TravelFacts travel = ReadTravel(commands, locationToId);
  ShowNotEnoughEnergyDialogueEvent shown;
  shown.IsTravel = travel.IsTravel;
  shown.FromLocationID = travel.From;
  shown.ToLocationID = travel.To;
  shown.EnergyPlayer = MemberOf<EnergyModuleCmd>(commands)->GetCurrentEnergy();
  shown.EnergyNeed = energyNeeded;
  core->GameEvents().PushEvent(shown);

  GameLocalization& texts = GameLocalization::Of(world);
  // The no button has two faces. With points left it shows the advert text, the energy amount and
  // the energy icon; without them, only the coloured time to the next refresh and the timer icon.
  INotEnoughEnergyDialog::Button no;
  if (MemberOf<EnergyModuleCmd>(commands)->HasAdRecoveryPoints()) {
    no.LeftPart = texts.Localize(_addTextKey);
    no.RightPart = std::to_string(MemberOf<EnergyModuleCmd>(commands)->GetAdEnergyAmount());
    no.Icon = _energyIcon;
  } else {
    no.RightPart = "<color=#FF9E6D>" +
                   GameItemExtensions::GetTimerTextFromMsWithFormat(
                       world, MemberOf<EnergyModuleCmd>(commands)->GetTimeToRefreshAdRecoveryPoint()) +
                   "</color>";
    no.Icon = _timerIcon;
  }
  // Both actions ask the game again when pressed: the dialog may stay open for long.
  no.Click = [&world, locationToId] {
    GameCore* live = GameCore::Instance(world);
    if (live == nullptr || !live->IsInitialized()) return;
    Commands& now = live->SharedLogicCommands();
    if (!MemberOf<EnergyModuleCmd>(now)->HasAdRecoveryPoints()) return;
    const TravelFacts facts = ReadTravel(now, locationToId);
    live->GameEvents().PushEvent(ShowRewardedEnergy{facts.IsTravel, facts.From, facts.To});
    if (IAdvertisementManager* adverts = FindAdvertisementManager(world)) {
      adverts->ShowRewarded(VideoReward::Energy, kAdvertPlacement);
    } else {
      world.Log().LogError("no advert manager to show the energy advert");
    }
  };
  INotEnoughEnergyDialog::Button yes;
  yes.LeftPart = texts.Localize(_energyRecoveryTextKey);
  // The cost is a snapshot for the label. The press passes no price along and leaves the recovery
  // to the command.
  yes.RightPart = std::to_string(MemberOf<EnergyModuleCmd>(commands)->GetFullRecoveryCost());
  yes.Icon = _coinIcon;
  yes.Click = [&world] {
    GameCore* live = GameCore::Instance(world);
    if (live != nullptr && live->IsInitialized())
      MemberOf<EnergyModuleCmd>(live->SharedLogicCommands()).TryRecoverToMaximum();
  };

  auto* original = world.App().Resources().Load<engine::GameObject>(kEnergyDialogTemplate);
  if (original == nullptr) throw std::runtime_error("There is not ui prefab in path \"UI/NotEnoughEnergyDialog\"");
  engine::GameObject& made = world.Instantiate(*original);
  made.SetActive(true);
  auto* dialog = made.GetComponent<INotEnoughEnergyDialog>();
  if (dialog == nullptr) throw std::logic_error("the template \"UI/NotEnoughEnergyDialog\" holds no energy dialog");
  dialog->Setup(texts.TryLocalize(_titleTextKey), texts.TryLocalize(_descriptionTextKey), _energyIcon, std::move(yes),
                std::move(no));
  dialog->Show();
  // The dialog outlives scene changes, so its callbacks must not hold objects of the current
  // scene; they capture just the world and a string.
  world.KeepAcrossSceneLoads(made);
}

void YesNoDialogNeedConnection::Show(engine::World& world) {
  GameLocalization& texts = GameLocalization::Of(world);
  YesNoDialog::Show(world, texts.Localize("action_needs_internet_connection_title_key"),
                    texts.Localize("action_needs_internet_connection_decr_key"), texts.Localize("ok_key"));
}

}  // namespace cairn::ui
