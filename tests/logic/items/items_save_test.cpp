#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "core/formats/formats.h"
#include "core/hashing/deep_equality_comparer.h"
#include "core/logic/modules_changes_tracker.h"
#include "items_core.h"
#include "logic/items/equipment_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_names_module.h"
#include "serialization/json/json_save_file_utility.h"
#include "serialization/json/json_state_format.h"

namespace cairn::items_test::items_save {
namespace {

constexpr std::string_view kStorages = "CommonModules.StoragesModule";

// A short session: a box with stones and a sword, moves, a split and a name, a helm put on, and
// a mail that waits.
void Play(ItemsCore& c) {
  const int32_t box = c.Run<int32_t>(kStorages, "RegisterStorage", 4).Result;
  c.Run<int32_t>(kStorages, "Add", box, std::string("stone"), 9, 0, 1.0f);
  c.Run<int32_t>(kStorages, "Add", box, std::string("sword"), 1, 0, 0.75f);
  c.Run(kStorages, "TakeAllFromToPlayerInventory", box);
  c.Run(kStorages, "Separate", 0, 0);
  c.Run(kStorages, "Swap", 0, box, 2, 3);
  c.Run("CommonModules.StoragesNamesModule", "SetNameToStorage", box, std::string("Box"));
  c.Run<int32_t>(kStorages, "Add", 0, std::string("helm"), 1, 0, 0.5f);
  c.Run("CommonModules.EquipmentModule", "EquipArmor", 0, c.Inventory().GetIndexOf("helm"), EquipType::Helm);
  c.Run("CommonModules.MailStorageModule", "AddItem", MailItemRequest{"rope", 2}, std::string("test"), false,
        int64_t{3600}, false);
}

int32_t ModulesHash(const ItemsCore& c) { return c.Core->Get<IModulesChangesTracker>()->ModulesHash(); }

TEST(ItemsSave, ABinarySaveLoadsBackToTheSameHash) {
  ItemsCore first;
  Play(first);
  const Bytes save = first.Core->SerializedState();
  auto states = first.Serializer->Deserialize<ModuleStateList>(save);
  ItemsCore second(std::move(states));
  EXPECT_EQ(ModulesHash(second), ModulesHash(first));
  EXPECT_EQ(second.Inventory().Count("stone"), first.Inventory().Count("stone"));
  EXPECT_EQ(second.Storages().Count(2, "sword"), first.Storages().Count(2, "sword"));
  EXPECT_TRUE(second.Equipment().IsEquipped("helm"));
  EXPECT_EQ(second.Equipment().GetEquip(EquipType::Helm).DurabilityValue, 25);
  EXPECT_EQ(second.Get<MailStorageModule>()->GetAllItems().size(), 1u);
  // The loaded inventory is live: its module attached the definitions and its events.
  second.Recorder->Names.clear();
  second.Inventory().Add("rope", 1, 0, 1.0f);
  EXPECT_FALSE(second.Recorder->Names.empty());
}

TEST(ItemsSave, AJsonSaveLoadsBackToTheSameHash) {
  ItemsCore first;
  Play(first);
  const std::string text = json::JsonSaveFileUtility::WriteModuleStates(first.Core->ModulesStates());
  EXPECT_NE(text.find("CommonModules.PlayInventoryInfo"), std::string::npos);
  ItemsCore second(json::JsonSaveFileUtility::ReadModuleStates(text));
  EXPECT_EQ(ModulesHash(second), ModulesHash(first));
}

// Mended: text in a state is hashed as UTF-16, and malformed bytes made the hash throw, so one
// bad byte in a save or a session log crashed every core built on it. Bytes and JSON text are
// now read as well-formed text, and the hash of the state in memory already agrees with it.
TEST(ItemsSave, MalformedTextInASaveReadsAsItsWellFormedForm) {
  json::InstallCoreJsonStateFormats();
  ItemsCore first;
  Play(first);
  auto& names = static_cast<StoragesNamesModuleState&>(first.Get<StoragesNamesModule>()->ModuleState()).Names;
  names.Set(2, "B\xC3x\xFF");  // a cut two-byte sequence and a byte that never leads
  first.Get<IModulesChangesTracker>()->CheckChangesAndComputeHash();
  const std::string wellFormed = "B\xEF\xBF\xBDx\xEF\xBF\xBD";

  ItemsCore fromBytes(first.Serializer->Deserialize<ModuleStateList>(first.Core->SerializedState()));
  EXPECT_EQ(fromBytes.Get<StoragesNamesModule>()->GetName(2), std::optional<std::string>(wellFormed));
  EXPECT_EQ(ModulesHash(fromBytes), ModulesHash(first));

  // A JSON save text holding the raw bytes, as a damaged file would.
  std::string text = json::JsonSaveFileUtility::WriteModuleStates(first.Core->ModulesStates());
  const size_t at = text.find(wellFormed);
  ASSERT_NE(at, std::string::npos) << "the writer writes the well-formed form";
  text.replace(at, wellFormed.size(), "B\xC3x\xFF");
  ItemsCore fromText(json::JsonSaveFileUtility::ReadModuleStates(text));
  EXPECT_EQ(fromText.Get<StoragesNamesModule>()->GetName(2), std::optional<std::string>(wellFormed));
  EXPECT_EQ(ModulesHash(fromText), ModulesHash(first));
}

TEST(ItemsSave, AClonedCoreReplaysToTheSameHashAndKeepsItsOwnEvents) {
  ItemsCore c;
  Play(c);
  auto clone = c.Core->Clone();
  int32_t cloneCredits = 0;
  struct Counter {
    int32_t* Credits;
    void On(const OnGetItemEvent&) { ++*Credits; }
    const Lifetime& GetLifetime() const { return lifetime; }
    Lifetime lifetime;
  } counter{&cloneCredits, {}};
  clone->Get<EventManager>()->SubscribeTo(BindEventHandler<&Counter::On>(&counter));

  const CommandData add = CommandData::Create(
      SharedLogicTimeStamp{c.time + 1000}, static_cast<int8_t>(c.number + 1),
      HashHelper::ComputeMethodHash("CommonModules.StoragesModule", "Add"),
      CommandParams::value_type{c.Serializer->Serialize<int32_t>(0), c.Serializer->Serialize<std::string>("fiber"),
                                c.Serializer->Serialize<int32_t>(4), c.Serializer->Serialize<int32_t>(0),
                                c.Serializer->Serialize<float>(1.0f)});
  c.Recorder->Names.clear();
  const auto onClone = clone->ProcessCommand<CommandResult<int32_t>, int32_t>(add);
  EXPECT_EQ(onClone.Result, 4);
  EXPECT_EQ(cloneCredits, 1);
  EXPECT_TRUE(c.Recorder->Names.empty()) << "the clone's inventory must not call into the original's bus";
  EXPECT_EQ(c.Inventory().Count("fiber"), 0);

  const auto onOriginal = c.Core->ProcessCommand<CommandResult<int32_t>, int32_t>(add);
  EXPECT_EQ(onOriginal.Hash, onClone.Hash);
  EXPECT_NE(onOriginal.Hash, 0);
}

// A malformed command's collected count (the least int) neither overflows the credit nor
// counts more units than were added: the storage's stacks count it as none collected.
TEST(ItemsSave, ACollectedCountBelowZeroCreditsOnlyTheUnitsAdded) {
  ItemsCore c;
  Play(c);
  std::vector<int32_t> credits;
  struct Counter {
    std::vector<int32_t>* Credits;
    void On(const OnGetItemEvent& e) { Credits->push_back(e.Count); }
    const Lifetime& GetLifetime() const { return lifetime; }
    Lifetime lifetime;
  } counter{&credits, {}};
  c.Core->Get<EventManager>()->SubscribeTo(BindEventHandler<&Counter::On>(&counter));
  const CommandData add = CommandData::Create(
      SharedLogicTimeStamp{c.time + 1000}, static_cast<int8_t>(c.number + 1),
      HashHelper::ComputeMethodHash("CommonModules.StoragesModule", "Add"),
      CommandParams::value_type{c.Serializer->Serialize<int32_t>(0), c.Serializer->Serialize<std::string>("fiber"),
                                c.Serializer->Serialize<int32_t>(4),
                                c.Serializer->Serialize<int32_t>(std::numeric_limits<int32_t>::min()),
                                c.Serializer->Serialize<float>(1.0f)});
  const auto added = c.Core->ProcessCommand<CommandResult<int32_t>, int32_t>(add);
  EXPECT_EQ(added.Result, 4);
  EXPECT_EQ(credits, std::vector<int32_t>{4});
}

}  // namespace
}  // namespace cairn::items_test::items_save
