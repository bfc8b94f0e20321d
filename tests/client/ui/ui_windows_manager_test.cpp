/*
 * Drives the windows manager through its public calls and checks which window is visible, in
 * front, made anew or given the back key. The fixture below registers a template per class, and
 * the manager builds a window from its template when a call first needs it. Results are read from
 * the window objects, from windowEvents, which collects the open and close events in order, and
 * from the logged errors. Because the events pile up over a test, the order of its calls is part
 * of what it checks.
 */
#include "client/ui/ui_windows_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "client/ui/yes_no_dialog.h"
#include "engine/scene/transform.h"
#include "tests/client/ui/test_windows.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using test::CraftScreen;
using test::FlashOverlay;
using test::HUDView;
using test::InventoryScreen;
using test::InventoryTab;
using test::MapScreen;
using Events = std::vector<std::string>;

class UiWindowsManagerTest : public testsupport::UiTest {
 protected:
  UiWindowsManagerTest() {
    test::AddWindowTemplate<HUDView>(world, {0.2f, 0.4f, 0.3f, 1});
    test::AddWindowTemplate<InventoryScreen>(world, {0.5f, 0.35f, 0.2f, 1});
    test::AddWindowTemplate<CraftScreen>(world, {0.3f, 0.3f, 0.5f, 1});
    test::AddWindowTemplate<MapScreen>(world, {0.2f, 0.45f, 0.6f, 1});
    test::AddWindowTemplate<FlashOverlay>(world, {0.8f, 0.1f, 0.1f, 0.3f});
    // The template helper leaves the component out for this class, so the path exists but its
    // panel carries no window.
    test::AddWindowTemplate<test::NotAWindow>(world, {1, 1, 1, 1});
  }
};

TEST_F(UiWindowsManagerTest, EveryShowPushesOpenAndBringsTheWindowToTheFrontAndOnlyAVisibleWindowCloses) {
  std::vector<std::string> raised;
  // The listener goes in before the first Show, or the first raise would be missed.
  Windows().OnSetAsLastSibling().Add([&](WindowType type) { raised.push_back(type.Name()); });
  CraftScreen& craft = Windows().Show<CraftScreen>();
  InventoryScreen& inventory = Windows().Show<InventoryScreen>();
  EXPECT_TRUE(craft.Woken);
  EXPECT_FALSE(Windows().IsLastActiveSibling<CraftScreen>());
  Windows().Show<CraftScreen>();  // already visible: to the front again, the event again
  EXPECT_TRUE(Windows().IsLastActiveSibling<CraftScreen>());
  // Among children of one parent the higher index is drawn later and so lies in front. The
  // comparison only means something because the windows share a parent, which the last check
  // confirms for the craft screen.
  EXPECT_GT(craft.GetTransform().GetSiblingIndex(), inventory.GetTransform().GetSiblingIndex());
  Windows().Hide<InventoryScreen>();
  Windows().Hide<InventoryScreen>();  // hidden already: no event
  Windows().Hide<MapScreen>();        // never made
  // Three calls to Show give three open events, the repeated one included, but three calls to Hide
  // give a single close.
  EXPECT_EQ(windowEvents, (Events{"open CraftScreen", "open InventoryScreen", "open CraftScreen", "close InventoryScreen"}));
  EXPECT_EQ(raised, (std::vector<std::string>{"CraftScreen", "InventoryScreen", "CraftScreen"}));
  EXPECT_TRUE(Windows().IsActive<CraftScreen>());
  EXPECT_FALSE(Windows().IsActive(WindowType::Of<InventoryScreen>()));
  // Hiding a window that was never made must not create it either.
  EXPECT_EQ(Windows().Get<MapScreen>(), nullptr);
  EXPECT_EQ(craft.GetTransform().Parent(), &Windows().SafeTransform().GetTransform());
}

TEST_F(UiWindowsManagerTest, AParameterShowSetsParametersOnAWokenWindowUnlessItIsVisibleAndNotToBeRewritten) {
  // This makes the window without showing it, hence no open event for it in the list below. The
  // next call still sets "bag" despite the false, because the flag only protects a window that is
  // visible.
  Windows().GetOrCreate<InventoryScreen>();
  Windows().Show(InventoryTab{"bag"}, false);
  Windows().Show<CraftScreen>();
  Windows().Show(InventoryTab{"pockets"}, false);  // visible: nothing at all
  EXPECT_FALSE(Windows().IsLastActiveSibling<InventoryScreen>());
  Windows().Show(InventoryTab{"chest"}, true);
  // "pockets" is missing because the window was visible and the flag false; "chest" got through
  // with true. An entry starting with "asleep " would mean that parameters arrived before Awake
  // had run.
  EXPECT_EQ(Windows().Get<InventoryScreen>()->Parameters, (std::vector<std::string>{"bag", "chest"}));
  EXPECT_TRUE(Windows().IsLastActiveSibling<InventoryScreen>());
  EXPECT_EQ(windowEvents, (Events{"open InventoryScreen", "open CraftScreen", "open InventoryScreen"}));
}

TEST_F(UiWindowsManagerTest, TypesThatAreNoWindowsOrHaveNoTemplateAreRefusedAndATemplateWithoutTheComponentShowsNothing) {
  try {
    // A template is registered for this class, so the refusal comes from the type check and not
    // from a missing path. The try block is there to compare the message, and ADD_FAILURE reports
    // the case where nothing is thrown.
    Windows().Show(WindowType::Of<test::NotAWindow>());
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Try to show not assignable from IUiwindow window NotAWindow");
  }
  // The path exists, but its component is a CraftScreen, while a MapScreen is asked for below.
  world.App().Resources().AddTemplate("UI/Elsewhere", [](engine::GameObject& root) { root.AddComponent<CraftScreen>(); });
  class Unregistered final : public UiWindow<Unregistered> {};
  try {
    Windows().Show<Unregistered>();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "There is not ui prefab in path \"UI/Unregistered\"");
  }
  // Unlike Show, ShowInstance does not throw: it returns null and logs an error, so its callers
  // have to check the pointer.
  EXPECT_EQ(Windows().ShowInstance<MapScreen>("Elsewhere"), nullptr);
  EXPECT_EQ(Windows().ShowInstance<MapScreen>("Nowhere"), nullptr);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"[UiWindowsManager] Component \"MapScreen\" not found on \"UI/Elsewhere\"",
                                                    "[UiWindowsManager] Prefab not found at \"UI/Nowhere\""}));
  // HasPrefab looks at the path alone, so it says yes even to the template that has just failed
  // for want of the right component.
  EXPECT_TRUE(Windows().HasPrefab("Elsewhere"));
  EXPECT_FALSE(Windows().HasPrefab("Nowhere"));
  EXPECT_TRUE(windowEvents.empty());
}

TEST_F(UiWindowsManagerTest, AWindowDestroyedFromOutsideIsMadeAgainAndItsOldEntryNeverTakesTheBackKey) {
  CraftScreen& first = Windows().Show<CraftScreen>();
  // The reference must be taken while the window lives: after the destruction `first` dangles and
  // may no longer be touched, whereas the Ref can still be asked and tests false.
  engine::Ref<CraftScreen> firstRef(&first);
  world.DestroyImmediate(first.GetGameObject());
  EXPECT_FALSE(Windows().IsActive<CraftScreen>());
  Windows().HandleButtonBack();  // nothing live: nothing happens
  CraftScreen& second = Windows().Show<CraftScreen>();
  EXPECT_FALSE(firstRef);
  EXPECT_TRUE(second.GetGameObject().ActiveInHierarchy());
  Windows().Destroy<CraftScreen>();
  StepFrames(1);
  EXPECT_EQ(Windows().Get<CraftScreen>(), nullptr);
}

TEST_F(UiWindowsManagerTest, ANamedInstanceReplacesTheWindowOfItsClass) {
  // A second template for the same class under another path. ShowInstance puts "UI/" before the
  // name it is given, so it is asked for "MapScreenSmall" alone.
  test::AddWindowTemplate<MapScreen>(world, {0.6f, 0.6f, 0.2f, 1}, {540, 960}, {600, 600}, "UI/MapScreenSmall");
  engine::Ref<MapScreen> big(&Windows().Show<MapScreen>());
  MapScreen* small = Windows().ShowInstance<MapScreen>("MapScreenSmall");
  ASSERT_NE(small, nullptr);
  // The old window is checked after a frame, so the test does not depend on its being gone at
  // once.
  StepFrames(1);
  EXPECT_EQ(Windows().Get<MapScreen>(), small);
  EXPECT_FALSE(big);
}

TEST_F(UiWindowsManagerTest, HideAllClosesTheVisibleWindowsLastRegisteredFirst) {
  Windows().Show<HUDView>();
  // Made but never shown, so HideAll must send no close event for it. The other two close in
  // reverse order of their making.
  Windows().GetOrCreate<CraftScreen>();
  Windows().Show<InventoryScreen>();
  windowEvents.clear();
  Windows().HideAll();
  EXPECT_EQ(windowEvents, (Events{"close InventoryScreen", "close HUDView"}));
}

TEST_F(UiWindowsManagerTest, TheBackKeyGoesToTheFrontMostWindowThatCountsAsSibling) {
  Windows().Show<FlashOverlay>();
  Windows().HandleButtonBack();  // only an overlay: nothing
  EXPECT_TRUE(Windows().IsActive<FlashOverlay>());

  Windows().Show<HUDView>();
  MapScreen& map = Windows().Show<MapScreen>();
  // The overlay is already visible from the start of the test; showing it again brings it in front
  // of the map.
  Windows().Show<FlashOverlay>();
  EXPECT_TRUE(Windows().IsLastActiveSibling<MapScreen>());  // the overlay in front does not count
  Windows().HandleButtonBack();
  EXPECT_EQ(map.BackPresses, 1);  // its own handler, not hidden
  EXPECT_TRUE(Windows().IsActive<MapScreen>());

  Windows().Show<CraftScreen>();
  Windows().HandleButtonBack();
  // The craft screen has no back handler of its own, so the manager hides it; the overlay, passed
  // over, stays open.
  EXPECT_FALSE(Windows().IsActive<CraftScreen>());
  EXPECT_TRUE(Windows().IsActive<FlashOverlay>());
}

TEST_F(UiWindowsManagerTest, NoWindowIsFrontMostWhileAQuestionIsOpen) {
  Windows().Show<HUDView>();
  EXPECT_TRUE(Windows().IsLastActiveSibling<HUDView>());
  YesNoDialog::Show(world, "Title", "Text", "OK");
  // The HUD is still visible and the only window shown, so it is the open dialog alone that makes
  // the answer false. Removing the dialog gives the front place back without another Show.
  EXPECT_FALSE(Windows().IsLastActiveSibling<HUDView>());
  YesNoDialog::DestroyCurrent(world);
  EXPECT_TRUE(Windows().IsLastActiveSibling<HUDView>());
}

}  // namespace
}  // namespace cairn::ui
