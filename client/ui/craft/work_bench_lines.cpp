/*
 * Switches the connection lines of a work bench panel and the glow lines to its result slots on
 * and off. The first controller of a kind builds that kind's lines object from its template and
 * puts it in the world's statics, where later controllers find it. On the refinery side Setup must
 * come first, since it gives the bench id and the fuel flag; after that, craft events and changes
 * of the slots' pictures run the whole calculation again. The glow side starts by itself and
 * follows each result slot's callback. Both paths end in WorkBenchLine::Refresh, where IsLit
 * decides.
 */
#include "client/ui/craft/work_bench_lines.h"

#include <string>

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/craft/work_bench_slot.h"
#include "client/ui/time_format.h"
#include "core/events/event_handler.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/render/material.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/work_bench_events.h"

namespace cairn::ui {
namespace {

// The shared lines objects, one of each kind per world.
struct SharedLines {
  // Empty until a controller builds the object, and empty again once that object has gone with its
  // panel, so the next set-up builds a new one.
  engine::Ref<LinesRendererReferences> refinery;
  engine::Ref<LinesGlowRendererReferences> glow;
};

SharedLines& Lines(engine::World& world) { return world.Statics().Get<SharedLines>(); }

// In pixels. At four bytes a pixel in ARGB32 one texture takes 512 * 256 * 4 = 524288 bytes.
constexpr int kTextureWidth = 512;
constexpr int kTextureHeight = 256;

// Made from its template, kept across scene loads, destroyed with the mirroring object and shown
// only while it is; its texture goes to the raw image.
template <class TReferences>
TReferences* MakeShared(engine::World& world, const char* path, ActiveStateCopy* activeCopy, engine::RawImage* renderTo) {
  auto* made = world.App().Resources().Load<engine::GameObject>(path);
  // With no template nothing is created and the shared reference stays empty, so a later set-up
  // tries again.
  if (made == nullptr) {
    world.Log().LogError(std::string("the work bench lines have no template ") + path);
    return nullptr;
  }
  engine::GameObject& lines = world.Instantiate(*made);
  world.KeepAcrossSceneLoads(lines);
  // A colour texture of its own: the lines need no depth and no platform's preference.
  if (renderTo != nullptr) {
    renderTo->SetRenderTexture(std::make_shared<engine::RenderTexture>("WorkBenchLines", kTextureWidth, kTextureHeight, 0,
                                                                       engine::RenderTextureFormat::ARGB32));
  }
  if (activeCopy != nullptr) {
    // The object survives scene loads, so this link is what ends its life together with the panel.
    DestroyLink::Of(activeCopy->GetGameObject()).destroyOnDestroy.emplace_back(lines);
    // The list is read, extended and set back as a whole, so that objects already mirroring the
    // panel's state stay in it.
    std::vector<engine::Ref<engine::GameObject>> copyTo = activeCopy->CopyTo();
    copyTo.emplace_back(lines);
    activeCopy->SetCopyTo(std::move(copyTo));
  }
  return lines.GetComponent<TReferences>();
}

}  // namespace

// ---------------------------------------------------------------- one line

bool WorkBenchLine::IsLit(RenderMode mode, bool lineNeedsFuel, bool needsFuel, bool allSlotsActive, bool isActive,
                          bool leftSlotCurrect, bool rightSlotCurrect) {
  // Past this test needsFuel also equals the line's own layout flag, so the modes below need not
  // look at lineNeedsFuel.
  if (!isActive || lineNeedsFuel != needsFuel) return false;
  switch (mode) {
    case RenderMode::OnlyOneSlotActive: return !allSlotsActive;
    case RenderMode::OnlyBothSlotActive: return allSlotsActive;
    // With a single slot in use this mode lights only without fuel: left correct, allSlotsActive
    // false and needsFuel false give true, while needsFuel true gives false and leaves that bench
    // to its OnlyOneSlotActive line.
    case RenderMode::LeftSlotCurrect: return leftSlotCurrect && (allSlotsActive || !needsFuel);
    case RenderMode::RightSlotCurrect: return rightSlotCurrect && allSlotsActive;
    case RenderMode::BothSlotCurrect: return leftSlotCurrect && rightSlotCurrect;
    case RenderMode::Always: return true;
  }
  // Reached only by a value outside the enum; such a line stays dark.
  return false;
}

void WorkBenchLine::Refresh(bool needsFuel, bool allSlotsActive, bool isActive, bool leftSlotCurrect, bool rightSlotCurrect) {
  GetGameObject().SetActive(IsLit(_renderMode, _needsFuel, needsFuel, allSlotsActive, isActive, leftSlotCurrect, rightSlotCurrect));
}

// ---------------------------------------------------------------- the refinery lines

WorkBenchLinesRendererController::WorkBenchLinesRendererController(const WorkBenchLinesRendererController& original)
    : engine::Behaviour(original),
      ActiveCopy(original.ActiveCopy),
      renderTo(original.renderTo),
      fuelTouchHandler(original.fuelTouchHandler),
      leftSlotTouchHandler(original.leftSlotTouchHandler),
      rightSlotTouchHandler(original.rightSlotTouchHandler),
      _fuelLines(original._fuelLines) {}

LinesRendererReferences* WorkBenchLinesRendererController::Shared(engine::World& world) { return Lines(world).refinery.Get(); }

// None before Setup, while the id is still -1, or when there is no command facade. Callers must
// test the result.
const WorkBenchStateWrapper* WorkBenchLinesRendererController::Bench() const {
  Commands* commands = reach::Facade(const_cast<WorkBenchLinesRendererController*>(this)->GetWorld());
  return commands == nullptr || _factoryId < 0 ? nullptr : MemberOf<WorkBenchesModuleCmd>(*commands)->GetInfo(_factoryId);
}

// The order matters: both refreshes read the two fields, and UpdateLinesEnable does nothing until
// Instantiate has provided the lines object. It may be called again to move the panel to another
// bench.
void WorkBenchLinesRendererController::Setup(bool needFuel, int32_t factoryId) {
  _needFuel = needFuel;
  _factoryId = factoryId;
  Instantiate();
  RefreshLines();
  UpdateLinesEnable();
}

void WorkBenchLinesRendererController::Instantiate() {
  engine::World& world = GetWorld();
  // Leaving here while the object lives also keeps a repeated Setup from adding the slot listeners
  // a second time.
  if (Lines(world).refinery) return;
  LinesRendererReferences* lines = MakeShared<LinesRendererReferences>(world, kLinesTemplate, ActiveCopy.Get(), renderTo.Get());
  if (lines == nullptr) return;
  Lines(world).refinery = lines;
  // Only the controller that made the shared object follows its slots' pictures.
  for (const engine::Ref<RefineryItemTouchHandler>* slot : {&fuelTouchHandler, &leftSlotTouchHandler, &rightSlotTouchHandler}) {
    // The passed value is dropped; one slot's change can affect several groups of lines, so
    // everything is worked out again.
    if (*slot) (*slot)->SameActiveObjectsEnabledChanged.AddListener([this](bool value) { UpdateLinesEnableBool(value); });
  }
}

bool WorkBenchLinesRendererController::AllSlotActive() const {
  // A missing ingredient slot counts as not active, so a panel with one slot gives false. The fuel
  // slot plays no part.
  return leftSlotTouchHandler && rightSlotTouchHandler && leftSlotTouchHandler->IsActive() && rightSlotTouchHandler->IsActive();
}

// Passes true for the running craft and for both slots' contents, so the panel's own lines depend
// only on the fuel layout and the number of slots in use.
void WorkBenchLinesRendererController::RefreshLines() {
  const bool all = AllSlotActive();
  for (const engine::Ref<WorkBenchLine>& line : _fuelLines) {
    if (line) line->Refresh(_needFuel, all, true, true, true);
  }
}

void WorkBenchLinesRendererController::UpdateLinesEnable() {
  const WorkBenchStateWrapper* bench = Bench();
  LinesRendererReferences* lines = Shared(GetWorld());
  // Without a bench or a lines object the lines keep the state they last had.
  if (bench == nullptr || lines == nullptr) return;
  const bool active = bench->IsRecipeInProgress();
  const bool leftShown = leftSlotTouchHandler && leftSlotTouchHandler->SameActiveObjectEnabled();
  const bool rightShown = rightSlotTouchHandler && rightSlotTouchHandler->SameActiveObjectEnabled();
  bool leftCorrect = false;
  bool rightCorrect = false;
  // A slot is correct when its item's id is among the requirements, whatever the count and
  // whichever side it is on. For a recipe needing a and b, left holding b and right holding a
  // makes both correct. An empty slot, or an item without an id, fails the cast and stays
  // incorrect.
  if (const RecipeDef* recipe = bench->RecipeDef(); recipe != nullptr && leftSlotTouchHandler) {
    for (const auto& [id, count] : recipe->Requirements) {
      const auto* left = dynamic_cast<const WithIdItemDef*>(leftSlotTouchHandler->Item());
      if (left != nullptr && left->Id == id) leftCorrect = true;
      const auto* right = rightSlotTouchHandler ? dynamic_cast<const WithIdItemDef*>(rightSlotTouchHandler->Item()) : nullptr;
      if (right != nullptr && right->Id == id) rightCorrect = true;
    }
  }
  const bool all = AllSlotActive();
  for (const engine::Ref<WorkBenchLine>& line : lines->fuelLines) {
    if (line) line->Refresh(_needFuel, all, active, leftCorrect, rightCorrect);
  }
  for (const engine::Ref<WorkBenchLine>& line : lines->leftSlotLines) {
    if (line) line->Refresh(_needFuel, all, active && leftShown, leftCorrect, rightCorrect);
  }
  for (const engine::Ref<WorkBenchLine>& line : lines->rightSlotLines) {
    // Either picture is enough here, because this group also holds lines that concern both slots.
    // With a craft running, both slots active and only the left picture shown, active && (false ||
    // true) is true, so the OnlyBothSlotActive line lights.
    if (line) line->Refresh(_needFuel, all, active && (rightShown || leftShown), leftCorrect, rightCorrect);
  }
}

void WorkBenchLinesRendererController::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  // The flag keeps a repeated enable from subscribing twice. Without a core it stays false, so the
  // next enable tries again.
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&WorkBenchLinesRendererController::OnTake>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&WorkBenchLinesRendererController::OnComplete>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&WorkBenchLinesRendererController::OnStart>(this));
  subscribed_ = true;
}

// Must name the same three methods as OnEnable; a handler added only there would stay bound to
// this object.
void WorkBenchLinesRendererController::OnDisable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !subscribed_) return;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&WorkBenchLinesRendererController::OnTake>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&WorkBenchLinesRendererController::OnComplete>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&WorkBenchLinesRendererController::OnStart>(this));
  subscribed_ = false;
}

// These events arrive for every bench, so each handler first compares the id with the one from
// Setup.
void WorkBenchLinesRendererController::OnTake(const work_bench_events::TakeCraftResultEvent& event) {
  if (event.FactoryId == _factoryId) UpdateLinesEnable();
}

void WorkBenchLinesRendererController::OnComplete(const work_bench_events::CraftCompleteEvent& event) {
  if (event.Factory == _factoryId) UpdateLinesEnable();
}

void WorkBenchLinesRendererController::OnStart(const work_bench_events::CraftStartEvent& event) {
  if (event.Factory == _factoryId) UpdateLinesEnable();
}

// ---------------------------------------------------------------- the result glow

LinesGlowRendererController::LinesGlowRendererController(const LinesGlowRendererController& original)
    : engine::Behaviour(original), _activeCopy(original._activeCopy), _renderTo(original._renderTo), _resultSlots(original._resultSlots) {}

LinesGlowRendererReferences* LinesGlowRendererController::Shared(engine::World& world) { return Lines(world).glow.Get(); }

void LinesGlowRendererController::Start() {
  engine::World& world = GetWorld();
  if (!Lines(world).glow) {
    Lines(world).glow = MakeShared<LinesGlowRendererReferences>(world, kGlowTemplate, _activeCopy.Get(), _renderTo.Get());
  }
  for (std::size_t i = 0; i < _resultSlots.size(); ++i) {
    RefineryItemTouchHandler* slot = _resultSlots[i].Get();
    // Skipped slots still use up their index, which keeps line i paired with result slot i.
    if (slot == nullptr) continue;
    // The slot has room for one callback, so the earlier one is kept and called first; plain
    // assignment would silence it.
    std::function<void()> previous = slot->OnChangeRecipeInProcessEvent;
    slot->OnChangeRecipeInProcessEvent = [previous, this, i] {
      if (previous) previous();
      RefreshLine(i);
    };
    // The callback reports only changes, so the state at the start has to be drawn here.
    RefreshLine(i);
  }
}

void LinesGlowRendererController::RefreshLine(std::size_t index) {
  LinesGlowRendererReferences* lines = Shared(GetWorld());
  RefineryItemTouchHandler* slot = index < _resultSlots.size() ? _resultSlots[index].Get() : nullptr;
  // Slots beyond the last line are passed over: with four lines, a slot of index 4 changes
  // nothing.
  if (lines == nullptr || slot == nullptr || index >= lines->Lines().size() || !lines->Lines()[index]) return;
  // The glow lines are built without fuel and with mode Always, so the first false matches their
  // layout and the slot's state alone decides.
  lines->Lines()[index]->Refresh(false, false, slot->IsRecipeInProcessToSlot(), true, true);
}

}  // namespace cairn::ui
