#pragma once
// The bot's command slots: one per command of every facade member it plays. The members are
// made into slots in six files (soak_slots_1.cpp to soak_slots_6.cpp), parts of about as many
// commands each, so that no one file instantiates the arguments and the sending of every command;
// each includes only its members' headers and reaches them in the facade with MemberOf.

#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/commands/command_delegates.h"
#include "core/modules/module_declaration.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/tick_modules_aggregator_cmd.h"
#include "serialization/json/json_value_writer.h"
#include "tools/soak/arbitrary.h"
#include "tools/soak/hints.h"

namespace cairn::soak {

// The facade members the bot plays, one a line, in the facade's order, in six parts that follow
// one another: a new member of the facade joins here (the soak test fails, naming it, until it
// does).
#define CAIRN_SOAK_MEMBERS_1(X)                                                                                 \
  X(StatisticModule) X(ItemsTradeModule) X(ResourcesSpendModule) X(BannersModule) X(NoTemporaryStatsResolver)   \
  X(PlayerAttackModule) X(RevivalTraderModule) X(SpecialOfferTriggersModule) X(LocationResourcesModule)         \
  X(ItemsInitModule) X(CollectableItemsModule) X(QuestModule) X(TutorialQuestModule)                            \
  X(PlayerDamageReceiveModule) X(ItemsUsingModule) X(MoneyModule) X(RecipesModule) X(NotControlledDropProvider)

#define CAIRN_SOAK_MEMBERS_2(X)                                                                                \
  X(MotorcycleModule) X(LocationObjectsModule) X(WeeklyQuestsModule) X(PlayerHealthModule) X(PlayerStatModule) \
  X(IslandObjectsInteractionResolverModule) X(StoragesSortingModule) X(GlobalMapRegionModule)                  \
  X(StatBonusModule) X(ResourcesTraderModule) X(DropModule)

#define CAIRN_SOAK_MEMBERS_3(X)                                                                                 \
  X(ShopRotationModule) X(ExpBoostModule) X(UniqueTradeModule) X(IslandMapsModule) X(TickModulesAggregator)     \
  X(PlayerStaminaModule) X(DefaultStatsModule) X(CommandsHistoryModule) X(PremiumRewardsModule)                 \
  X(BuildingModule) X(MissingItemsCheckModule) X(WipeCheckModule) X(ExternalOfferModule) X(DailyQuestsModule)   \
  X(StoragesNamesModule) X(RewardForOnlineModule) X(MailStorageModule) X(StatsTickModule) X(DailyRewardsModule) \
  X(TemporaryStatsResolver) X(AfterAttackProcessModule)

#define CAIRN_SOAK_MEMBERS_4(X)                                                                                 \
  X(PlayerInventoryModule) X(DamagePostProcessorModule) X(DecorAbilitiesModuleBuffHandler) X(TimeOfDayModule)   \
  X(LootBoxModuleSystem) X(SystemNewsModule) X(PetsAbilitiesModifiersModule) X(LoaderTipsModule) X(BuffsModule) \
  X(StoragesModule) X(RateUsModule) X(DropModuleHelper) X(HistoryDataProviderModule) X(TriggerCheckModule)      \
  X(ControlledDropProvider) X(InHandCraftModule) X(ItemsAbilitiesHandler) X(LevelUpModule) X(PetsModule)        \
  X(PermanentBuffsContainer) X(ItemsCooldownModule)

#define CAIRN_SOAK_MEMBERS_5(X)                                                                               \
  X(AttackPreProcessModule) X(QuestTraderModule) X(RecipeCategoriesModule) X(HungerAndThirstModule)           \
  X(LocationsGeneratorModule) X(PeriodBuffContainer) X(SpawnTriggerModule) X(RewardCollectModule)             \
  X(FakeInteractionModule) X(EnergyModule) X(AchievementModule) X(AddMobModule) X(ShopModule) X(AdsNpcModule) \
  X(FirstPurchaseRewardModule) X(DeathTradeInvitationModule) X(PhrasesModule) X(SessionStartSystemModule)     \
  X(ItemsAbilitiesModule) X(PremiumModule)

#define CAIRN_SOAK_MEMBERS_6(X)                                                                               \
  X(WorkBenchesModule) X(DiaryModule) X(FalseRandomModule) X(ExperienceModule) X(GlobalMapTravelModule)       \
  X(CustomizationModule) X(QuestItemsModule) X(EquipmentModule) X(DialogueModule) X(DamagePreProcessorModule) \
  X(BrokenFactoriesModule) X(AttackPostProcessModule) X(DecorAbilitiesModule)                                 \
  X(DefinitionsChangesHandlerModule) X(PlayerPermanentBuffsStatsTrackerModule) X(SpecialOfferModule)          \
  X(DeathModule) X(MotorBikeTradeFixerModule)

template <class Tuple>
std::string Describe(const Tuple& args) {
  std::string out;
  {
    json::JsonTextWriter w(out, json::JsonFormatting::None);
    w.BeginArray();
    std::apply([&](const auto&... a) { (json::WriteJsonValue(w, a), ...); }, args);
    w.EndArray();
  }
  return out;
}

// One command the bot can send: it makes its arguments (taking its hints) and sends them
// through the facade. On an error, describe receives the arguments as JSON before the error
// leaves. Prerequisites are filled in once every command has its slot.
struct Slot {
  std::string Name;
  std::function<void(Commands&, HintContext&, std::string& describe)> Send;
  std::vector<std::pair<size_t, const Prerequisite*>> Prerequisites;  // the slot sent first, and when
};

template <class M, class Cmd, auto Method>
void AddCommand(std::vector<Slot>& out, const CommandEntry<Method>& entry) {
  using Params = typename delegates_detail::MethodTraits<decltype(Method)>::Params;
  std::string name = std::string(M::CairnTypeName) + "." + std::string(entry.Name);
  std::vector<const ParameterHint*> hints;
  for (const ParameterHint& hint : ParameterHints()) {
    if (InScope(hint.Scope, name)) hints.push_back(&hint);
  }
  out.push_back({std::move(name),
                 [hints](Commands& facade, HintContext& context, std::string& describe) {
                   ArgumentSource& source = context.Source;
                   Params args;
                   if constexpr (std::is_same_v<CommandEntry<Method>, CommandEntry<&TickModulesAggregator::Tick>>) {
                     // Mostly what the game's loop sends: the tickables that want a tick now.
                     if (source.Chance(0.9)) {
                       std::get<0>(args) = MemberOf<TickModulesAggregatorCmd>(facade).NeedTick(
                           [](TickMode) { return true; }, [] { return true; });
                     } else {
                       args = Arbitrary<Params>(source);
                     }
                   } else {
                     args = Arbitrary<Params>(source);
                     ApplyHints(args, hints, context);
                   }
                   try {
                     std::apply([&](const auto&... a) { MemberOf<Cmd>(facade).template Command<Method>(a...); }, args);
                   } catch (...) {
                     describe = Describe(args);
                     throw;
                   }
                 },
                 {}});
}

template <class M, class Cmd>
void AddMember(std::vector<Slot>& out, std::vector<std::string>& names) {
  names.emplace_back(M::CairnTypeName);
  if constexpr (module_decl_detail::HasCommands<M>) {
    std::apply([&](const auto&... entry) { (AddCommand<M, Cmd>(out, entry), ...); }, M::CairnCommands());
  }
}

// The slots and names of the members of part 1 to 6 of CAIRN_SOAK_MEMBERS, appended in order.
void AddSlots1(std::vector<Slot>& out, std::vector<std::string>& names);
void AddSlots2(std::vector<Slot>& out, std::vector<std::string>& names);
void AddSlots3(std::vector<Slot>& out, std::vector<std::string>& names);
void AddSlots4(std::vector<Slot>& out, std::vector<std::string>& names);
void AddSlots5(std::vector<Slot>& out, std::vector<std::string>& names);
void AddSlots6(std::vector<Slot>& out, std::vector<std::string>& names);

}  // namespace cairn::soak
