// The items tests' core, compiled once for every test that uses it.

#include "tests/logic/items/items_core.h"

#include <chrono>

namespace cairn::items_test {

namespace {

class NullAnalytics final : public IAnalyticsEventHandler {
 public:
  void TrackEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                  std::chrono::system_clock::time_point) override {}
};

}  // namespace

CodeLibrary MakeLibrary() {
  CodeLibrary library("Cairn.Items.Tests");
  RegisterGameModules(library);
  return library;
}

std::shared_ptr<Definitions> SharedDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    static const DefinitionCatalogue catalogue = MakeCatalogue();
    return std::make_shared<Definitions>(Definitions::FromDocument(Document(), catalogue, 1));
  }();
  return defs;
}

EventRecorder::EventRecorder(EventManager& events) {
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const StorageChangeEvent&)>(&EventRecorder::On)>(this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const OnGetItemEvent&)>(&EventRecorder::On)>(this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const PlayerInventoryItemAddEvent&)>(&EventRecorder::On)>(
          this));
  events.SubscribeTo(BindEventHandler<static_cast<void (EventRecorder::*)(const PlayerInventoryItemRemovedEvent&)>(
                         &EventRecorder::On)>(this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const PlayerStorageChangedEvent&)>(&EventRecorder::On)>(
          this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const OnAddToPlayerInventoryEvent&)>(&EventRecorder::On)>(
          this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const StorageRemoveEvent&)>(&EventRecorder::On)>(this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const RenameStorageEvent&)>(&EventRecorder::On)>(this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const EquipmentChangeEvent&)>(&EventRecorder::On)>(this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const FastUsageSlotChangeEvent&)>(&EventRecorder::On)>(
          this));
  events.SubscribeTo(
      BindEventHandler<static_cast<void (EventRecorder::*)(const RegisterSessionStartEvent&)>(&EventRecorder::On)>(
          this));
}

const CodeLibrary& ItemsLibrary() {
  static const CodeLibrary library = MakeLibrary();
  return library;
}

ItemsCore::ItemsCore(std::optional<ModuleStateList> save) : ItemsCore(ItemsLibrary(), SharedDefs(), std::move(save)) {}

ItemsCore::ItemsCore(const CodeLibrary& library, std::shared_ptr<Definitions> defs,
                     std::optional<ModuleStateList> save) {
  HashMaps = std::make_shared<SharedLogicHashMaps>(library);
  Serializer = std::make_shared<SharedLogicSerializer>(*HashMaps);
  auto settings =
      std::make_shared<SharedLogicSettings>(Serializer, testsupport::MakeCapturingLoggerFactory(Log), std::move(defs),
                                            HashMaps, std::make_shared<NullAnalytics>(), std::move(save), Timer);
  Core = std::make_unique<SharedLogicCore>(settings);
  Recorder = std::make_unique<EventRecorder>(Events());
}

}  // namespace cairn::items_test
