// The road through the shop: opened from the HUD, a tab picked by what its toggle reads, an
// entry picked by the name its cell reads, bought with coins in its window, the coins its coin
// panel shows read before and after; or an entry that pays for a rewarded advert watched.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/bot/bot_road.h"
#include "client/ui/window_keys.h"
#include "engine/math/vector.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/math/shapes.h"
#include "engine/ui/rect_transform.h"

namespace cairn::bot {
namespace {

// Frames a window or a redrawn list gets to stand up before the bot reads it.
constexpr int kShopSettleFrames = 20;
// Frames a coin count must read the same before it counts as settled (the panel counts over a
// moment).
constexpr int kSteadyFrames = 40;
// What a shop entry paid for by an advert reads while one is ready to watch.
constexpr const char* kAdvertReady = "Watch";
// Drags of the list before an entry that never comes into view fails.
constexpr int kMostDrags = 6;
// Frames a HUD button's window gets to show before the button is tapped again, and the taps
// before it counts as opening nothing.
constexpr int kRetapFrames = 120;
constexpr int kMostTaps = 3;

// The standing element of that name in the window whose text reads shown.
engine::GameObject* Reading(BotContext& c, std::string_view windowKey, const std::string& elementName, const std::string& shown) {
  for (engine::GameObject* element : c.ElementsIn(windowKey, elementName)) {
    if (c.Reads(BotContext::TextOf(*element), shown)) return element;
  }
  return nullptr;
}

// The shop's tab whose label reads shown (the tabs are toggles named "Tab_<key>").
engine::GameObject* Tab(BotContext& c, const std::string& shown) {
  for (engine::GameObject* tabs : c.ElementsIn(ui::window_keys::kShopUI, "Tabs")) {
    for (engine::RectTransform* rect : tabs->GetComponentsInChildren<engine::RectTransform>()) {
      engine::GameObject& tab = rect->GetGameObject();
      if (tab.Name().rfind("Tab_", 0) == 0 && c.Reads(BotContext::TextOf(tab), shown)) return &tab;
    }
  }
  return nullptr;
}

// In the open shop: the tab whose toggle reads shown tapped, the step then at phase next.
StepOutcome TapTheTab(BotContext& c, const std::string& shown, int next) {
  if (!c.Shows(ui::window_keys::kShopUI)) return StepOutcome::Fail("the shop is not open");
  engine::GameObject* tab = Tab(c, shown);
  if (tab == nullptr) return StepOutcome::Fail("the shop shows no tab that reads \"" + shown + "\"");
  c.Tell("the tab \"" + shown + "\"");
  c.TapOn(*tab);
  c.SetPhase(next);
  return StepOutcome::Going();
}

// The buy button of the cell whose name reads shown.
engine::GameObject* BuyButtonOf(BotContext& c, const std::string& shown) {
  engine::GameObject* name = Reading(c, ui::window_keys::kShopUI, "Name", shown);
  const engine::Transform* cell = name == nullptr ? nullptr : name->GetTransform().Parent();
  if (cell == nullptr) return nullptr;
  for (engine::RectTransform* rect : cell->GetGameObject().GetComponentsInChildren<engine::RectTransform>()) {
    if (rect->GetGameObject().Name() == "BuyButton") return &rect->GetGameObject();
  }
  return nullptr;
}

// The shop's list as it stands on the screen.
engine::RectTransform* ShopList(BotContext& c) {
  engine::GameObject* list = c.ElementIn(ui::window_keys::kShopUI, "List");
  return list == nullptr ? nullptr : list->GetComponent<engine::RectTransform>();
}

// What the window's coin panel reads and for how many frames it has read so.
struct CoinReading {
  std::string Text;
  int64_t Since = 0;
  bool Read(BotContext& c, std::string_view windowKey) {
    engine::GameObject* panel = c.ElementIn(windowKey, "MoneyPanel");
    const std::string now = panel == nullptr ? std::string() : BotContext::TextOf(*panel);
    if (now != Text) {
      Text = now;
      Since = c.FramesInStep();
    }
    return !Text.empty() && c.FramesInStep() - Since >= kSteadyFrames;
  }
};

}  // namespace

std::optional<StepOutcome> OpenFromTheHud(BotContext& c, const std::string& button, std::string_view window,
                                          int settleFrames) {
  if (c.Phase() == 0) {
    engine::GameObject* tapped = c.ButtonIn(ui::window_keys::kHUDView, button);
    if (tapped == nullptr) return StepOutcome::Going();
    c.Tell("the HUD's " + button + " tapped");
    c.TapOn(*tapped);
    c.SetPhase(1);
    return StepOutcome::Going();
  }
  if (c.Shows(window)) return c.FramesInPhase() > settleFrames ? std::nullopt : std::optional(StepOutcome::Going());
  if (c.FramesInPhase() <= kRetapFrames) return StepOutcome::Going();
  if (c.FramesInStep() > kRetapFrames * kMostTaps) return StepOutcome::Fail("the HUD's " + button + " opened no " + std::string(window));
  // A tap lost to something passing over the button: tapped again.
  c.SetPhase(0);
  return StepOutcome::Going();
}

BotStep OpenTheShop() {
  return {"open the shop", 900, [](BotContext& c) {
            if (auto waiting = OpenFromTheHud(c, "ShopButton", ui::window_keys::kShopUI, kShopSettleFrames)) return *waiting;
            return StepOutcome::Done();
          }};
}

BotStep BuyForCoins(const std::string& tabShown, const std::string& entryShown, std::string_view windowKey) {
  struct Memory {
    int Drags = 0;
    CoinReading Coins;
    std::string Before;
    bool Panel = false;
  };
  auto memory = std::make_shared<Memory>();
  enum Phase { PickTab = 0, FindEntry = 1, EntryWindow = 2, Bought = 3, Closing = 4 };
  return {"buy " + entryShown + " for coins", 3000, [memory, tabShown, entryShown, windowKey = std::string(windowKey)](BotContext& c) {
            switch (c.Phase()) {
              case PickTab:
                return TapTheTab(c, tabShown, FindEntry);
              case FindEntry: {
                if (c.FramesInPhase() < kShopSettleFrames) return StepOutcome::Going();
                engine::GameObject* buy = BuyButtonOf(c, entryShown);
                engine::RectTransform* list = ShopList(c);
                if (buy == nullptr || list == nullptr) {
                  return StepOutcome::Fail("the tab \"" + tabShown + "\" shows no entry that reads \"" + entryShown + "\"");
                }
                // Below the list's visible part: the list dragged up until it shows the entry.
                const auto* rect = buy->GetComponent<engine::RectTransform>();
                const engine::Rect shown = list->WorldRect();
                if (rect->WorldRect().Center().y < shown.YMin() || c.OverElement(*buy) != nullptr) {
                  if (++memory->Drags > kMostDrags) return StepOutcome::Fail("the entry \"" + entryShown + "\" never came into view");
                  const engine::Vector2 middle = shown.Center();
                  c.Drag({middle.x, middle.y - shown.height * 0.3f}, {middle.x, middle.y + shown.height * 0.3f}, 20);
                  c.SetPhase(FindEntry);
                  return StepOutcome::Going();
                }
                c.Tell("the entry \"" + entryShown + "\" reads its price " + BotContext::TextOf(*buy));
                c.TapOn(*buy);
                c.SetPhase(EntryWindow);
                return StepOutcome::Going();
              }
              case EntryWindow: {
                if (!c.Shows(windowKey)) {
                  return c.FramesInPhase() > 300 ? StepOutcome::Fail("the entry's tap opened no " + windowKey) : StepOutcome::Going();
                }
                // A window with a coin panel is read once its count holds still.
                memory->Panel = c.ElementIn(windowKey, "MoneyPanel") != nullptr;
                if (memory->Panel ? !memory->Coins.Read(c, windowKey) : c.FramesInPhase() < kShopSettleFrames) return StepOutcome::Going();
                engine::GameObject* buy = c.ButtonIn(windowKey, "BuyButton");
                if (buy == nullptr) return StepOutcome::Going();
                memory->Before = memory->Coins.Text;
                c.Tell(memory->Panel ? "the coins read " + memory->Before + " before; bought" : std::string("bought"));
                c.TapOn(*buy);
                c.SetPhase(Bought);
                return StepOutcome::Going();
              }
              case Bought: {
                if (!memory->Panel) {
                  if (c.FramesInPhase() < kShopSettleFrames) return StepOutcome::Going();
                  // A window that closes with its purchase leaves the shop in front.
                  if (!c.Shows(windowKey)) return StepOutcome::Done();
                } else {
                  if (!memory->Coins.Read(c, windowKey) || memory->Coins.Text == memory->Before) return StepOutcome::Going();
                  c.Tell("the coins read " + memory->Coins.Text + " after");
                  c.Milestone("shop");
                }
                engine::GameObject* close = c.ButtonIn(windowKey, "CrossButton");
                if (close == nullptr) close = c.ButtonIn(windowKey, "CloseButton");
                if (close != nullptr) c.TapOn(*close);
                else c.PressBack();
                c.SetPhase(Closing);
                return StepOutcome::Going();
              }
              default:
                if (c.Shows(windowKey)) return c.FramesInPhase() > 300 ? StepOutcome::Fail(windowKey + " stays open") : StepOutcome::Going();
                return StepOutcome::Done();
            }
          }};
}

BotStep WatchAnAdvert(const std::string& tabShown, const std::string& entryShown) {
  struct Memory {
    size_t CommandsBefore = 0;
    bool ToldWaiting = false;
  };
  auto memory = std::make_shared<Memory>();
  enum Phase { PickTab = 0, FindEntry = 1, Watching = 2, Paid = 3 };
  return {"watch an advert for " + entryShown, 3000, [memory, tabShown, entryShown](BotContext& c) {
            switch (c.Phase()) {
              case PickTab:
                return TapTheTab(c, tabShown, FindEntry);
              case FindEntry: {
                if (c.FramesInPhase() < kShopSettleFrames) return StepOutcome::Going();
                engine::GameObject* watch = BuyButtonOf(c, entryShown);
                if (watch == nullptr) {
                  return StepOutcome::Fail("the tab \"" + tabShown + "\" shows no entry that reads \"" + entryShown + "\"");
                }
                // Until an advert has loaded the entry offers none: a person waits for it.
                const std::string reads = BotContext::TextOf(*watch);
                if (!c.Reads(reads, kAdvertReady)) {
                  if (!memory->ToldWaiting) c.Tell("the entry \"" + entryShown + "\" reads " + reads + "; waiting");
                  memory->ToldWaiting = true;
                  return StepOutcome::Going();
                }
                c.Tell("the entry \"" + entryShown + "\" reads " + reads + ": tapped");
                memory->CommandsBefore = c.CommandsHeard().size();
                c.TapOn(*watch);
                c.SetPhase(Watching);
                return StepOutcome::Going();
              }
              case Watching: {
                // The advert plays over the game; its reward is the shop's command once it ended
                // (another screen's may come between: the quest tracker marking a quest seen).
                const std::string* paid = c.HeardFrom(memory->CommandsBefore, "ShopModule");
                if (paid == nullptr) return StepOutcome::Going();
                c.Tell("the advert watched to its end pays: " + *paid);
                c.SetPhase(Paid);
                return StepOutcome::Going();
              }
              default: {
                engine::GameObject* entry = BuyButtonOf(c, entryShown);
                if (entry == nullptr) return StepOutcome::Fail("the entry \"" + entryShown + "\" went from the shop");
                const std::string reads = BotContext::TextOf(*entry);
                if (reads == kAdvertReady) return StepOutcome::Going();
                c.Tell("the entry \"" + entryShown + "\" reads " + reads + " until its next advert");
                return StepOutcome::Done();
              }
            }
          }};
}

BotRoad AdvertStretch() {
  return {OpenTheShop(), WatchAnAdvert("Special", "Free stones"), TakeFromTheMail("Stone", "advert"),
          ClearTheScreen("close the mail and the shop")};
}

BotRoad ShopStretch() {
  return {OpenTheShop(), BuyForCoins("Resources", "Castaway chest", ui::window_keys::kLootboxWindow),
          ClearTheScreen("close the shop")};
}

}  // namespace cairn::bot
