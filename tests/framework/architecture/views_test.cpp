// The view layer and the UI manager, over a window tree built in code and registered among the
// resources: injection of managers, controllers and parents, the states reported at the start,
// UI events (pushed from a tap in the HUD), the switching and lookup operations, the editor's
// maintenance, the fade, view components and a second scene's root.
//
// The tree (panels of a parent are its children unless noted):
//   Root (RootView)
//     Hud (HudView, fades; a "Shop" button)             on
//     Menu (MenuView)                                    off
//       Settings (SettingsView)                          on
//         Audio, Video, Controls (AudioView, VideoView, ControlsView)   Audio on
//       Shop (ShopView: IControllerHandler<ShopController>)             off
//       Tabs (TabsView; a child of Menu, not a panel)    on
//         Badge (BadgeView)                              on

#include "framework/architecture/views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_picture.h"
#include "tests/framework/architecture/test_architecture.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn::architecture {
namespace {

class ShopModel final : public Model {
 public:
  CAIRN_TYPE(ShopModel, "Tests.Views.ShopModel", types::Base<Model>);
};
class ShopController final : public Controller<ShopModel> {
 public:
  CAIRN_TYPE(ShopController, "Tests.Views.ShopController", types::Interfaces<IController<>>);
};
class MissingController final : public Controller<ShopModel> {
 public:
  CAIRN_TYPE(MissingController, "Tests.Views.MissingController", types::Interfaces<IController<>>);
};

#define CAIRN_TEST_VIEW(Name, BaseClass)                                            \
  class Name : public BaseClass {                                                   \
   public:                                                                          \
    CAIRN_TYPE(Name, "Tests.Views." #Name, types::Base<BaseClass>);                  \
  }
CAIRN_TEST_VIEW(RootView, UIControllerParent);
CAIRN_TEST_VIEW(HudView, UIController);
CAIRN_TEST_VIEW(MenuView, UIControllerParent);
CAIRN_TEST_VIEW(SettingsView, UIControllerParent);
CAIRN_TEST_VIEW(AudioView, UIController);
CAIRN_TEST_VIEW(VideoView, AudioView);  // a kind of audio view, for the lookups by class
CAIRN_TEST_VIEW(ControlsView, UIController);
CAIRN_TEST_VIEW(TabsView, UIControllerParent);
CAIRN_TEST_VIEW(BadgeView, UIController);
#undef CAIRN_TEST_VIEW

class ShopView final : public UIController, public IControllerHandler<ShopController> {
 public:
  CAIRN_TYPE(ShopView, "Tests.Views.ShopView", types::Base<UIController>,
             types::Interfaces<IControllerHandler<ShopController>>);
  ShopController* GetController() const override { return controller_.Get(); }
  void SetController(ShopController* controller) override { controller_ = controller; }

 private:
  Weak<ShopController> controller_;
};
class WantingView final : public UIController, public IControllerHandler<MissingController> {
 public:
  CAIRN_TYPE(WantingView, "Tests.Views.WantingView", types::Base<UIController>,
             types::Interfaces<IControllerHandler<MissingController>>);
  MissingController* GetController() const override { return nullptr; }
  void SetController(MissingController* controller) override { Given = controller != nullptr ? 1 : 0; }
  int Given = -1;
};

// A view component over the shop controller.
class ShopBadge final : public ViewComponent<ShopController> {
 public:
  using ViewComponent::GetController;
};

void DeclareViewTypes(types::AssemblyBuilder& assembly) {
  assembly.Add<ShopModel>()
      .Add<ShopController>()
      .Add<MissingController>()
      .Add<RootView>()
      .Add<HudView>()
      .Add<MenuView>()
      .Add<SettingsView>()
      .Add<AudioView>()
      .Add<VideoView>()
      .Add<ControlsView>()
      .Add<TabsView>()
      .Add<BadgeView>()
      .Add<ShopView>()
      .Add<WantingView>();
}

constexpr engine::Color kRoot{0.20f, 0.22f, 0.26f, 1};
constexpr engine::Color kHud{0.20f, 0.40f, 0.80f, 1};
constexpr engine::Color kMenu{0.45f, 0.35f, 0.25f, 1};
constexpr engine::Color kSettings{0.25f, 0.60f, 0.30f, 1};
constexpr engine::Color kShop{0.90f, 0.55f, 0.15f, 1};
constexpr engine::Color kTabs{0.60f, 0.30f, 0.60f, 1};

// An element at a place in its parent (lower-left corner and size, in canvas units), with a
// coloured box and a label.
engine::RectTransform& Box(engine::RectTransform& parent, const std::string& name, engine::Rect place,
                           engine::Color color) {
  engine::RectTransform& rect = engine::ui::CreateElement(parent, name);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  rect.SetPivot({0, 0});
  rect.SetAnchoredPosition({place.x, place.y});
  rect.SetSizeDelta({place.width, place.height});
  rect.GetGameObject().AddComponent<engine::Image>().SetColor(color);
  engine::RectTransform& label = engine::ui::CreateElement(rect, "Label");
  label.SetAnchorMin({0, 1});
  label.SetAnchorMax({1, 1});
  label.SetPivot({0, 1});
  label.SetSizeDelta({-20, 50});
  label.SetAnchoredPosition({10, -5});
  engine::Text& text = label.GetGameObject().AddComponent<engine::Text>();
  text.SetText(name);
  text.SetFontSize(32);
  text.SetColor(engine::Color::White());
  text.SetRaycastTarget(false);
  return rect;
}

template <class View>
View& ViewOn(engine::RectTransform& rect, bool on = true) {
  View& view = rect.GetGameObject().AddComponent<View>();
  view.Reset();
  rect.GetGameObject().SetActive(on);
  return view;
}

// The window tree, as its builder registered among the resources makes it.
void BuildWindows(engine::GameObject& top) {
  engine::RectTransform& canvas = top.AddComponent<engine::RectTransform>();
  top.AddComponent<engine::Canvas>();
  engine::RectTransform& rootRect = Box(canvas, "Root", {0, 0, 1080, 1920}, kRoot);
  engine::RectTransform& hud = Box(rootRect, "Hud", {40, 1480, 1000, 380}, kHud);
  engine::RectTransform& button = Box(hud, "ShopButton", {40, 40, 300, 120}, engine::Color{0.95f, 0.80f, 0.30f, 1});
  button.GetGameObject().AddComponent<engine::Button>();
  hud.GetGameObject().AddComponent<FadeActivateAnimation>();
  engine::RectTransform& menu = Box(rootRect, "Menu", {40, 80, 1000, 1360}, kMenu);
  engine::RectTransform& settings = Box(menu, "Settings", {40, 500, 920, 640}, kSettings);
  engine::RectTransform& audio = Box(settings, "Audio", {20, 20, 280, 540}, engine::Color{0.30f, 0.70f, 0.70f, 1});
  engine::RectTransform& video = Box(settings, "Video", {320, 20, 280, 540}, engine::Color{0.70f, 0.70f, 0.30f, 1});
  engine::RectTransform& controls = Box(settings, "Controls", {620, 20, 280, 540}, engine::Color{0.70f, 0.30f, 0.30f, 1});
  engine::RectTransform& shop = Box(menu, "Shop", {40, 20, 920, 460}, kShop);
  engine::RectTransform& tabs = Box(menu, "Tabs", {40, 1160, 920, 120}, kTabs);
  engine::RectTransform& badge = Box(tabs, "Badge", {740, 20, 160, 80}, engine::Color{0.95f, 0.95f, 0.95f, 1});

  ViewOn<HudView>(hud);
  ViewOn<AudioView>(audio);
  ViewOn<VideoView>(video, false);
  ViewOn<ControlsView>(controls, false);
  ViewOn<ShopView>(shop, false);
  ViewOn<BadgeView>(badge);
  ViewOn<TabsView>(tabs);
  ViewOn<SettingsView>(settings);
  auto& menuView = ViewOn<MenuView>(menu, false);
  auto& root = ViewOn<RootView>(rootRect);  // collects the children all the way down
  root.CopyToPanels();
  menuView.SetPanels({menuView.GetController<SettingsView>(), menuView.GetController<ShopView>()});
  top.AddComponent<UIComponentAssetsCollection>().SetRoot(&root);
}

bool Near(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

class ViewsTest : public engine::test::EngineTest {
 protected:
  static void SetUpTestSuite() {
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Views", &DeclareViewTypes);
  }
  void SetUp() override {
    architecture = &test::MakeArchitecture(world);
    shopController = architecture->GetControllersManager()->CreateController<ShopController>();
    app.Resources().AddTemplate("UI/Windows", &BuildWindows);
    UIController::OnActivateHandler(world).Add(HandlerList<UIController*, bool>::HandlerType::Of(
        [this](UIController* view, bool on) { reported.push_back(view->Name() + (on ? "+" : "-")); }));
  }

  // A copy of the window tree in the scene, started.
  RootView& OpenWindows() {
    engine::GameObject& windows = world.Instantiate(*app.Resources().Load<engine::GameObject>("UI/Windows"));
    Step();
    return dynamic_cast<RootView&>(*windows.GetComponent<UIComponentAssetsCollection>()->Root());
  }
  template <class T>
  T& Find(UIControllerParent& root) {
    return *root.GetControllerRecursive<T>();
  }
  static bool On(UIController& view) { return view.IsActive(); }

  AbstractArchitectureManager* architecture = nullptr;
  std::shared_ptr<ShopController> shopController;
  std::vector<std::string> reported;
};

TEST_F(ViewsTest, TheTreeIsInjectedWithManagersControllersAndParentsAndReportsItsStates) {
  RootView& root = OpenWindows();
  MenuView& menu = *root.GetController<MenuView>();
  SettingsView& settings = *menu.GetController<SettingsView>();
  TabsView& tabs = *menu.GetController<TabsView>();

  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_EQ(root.GetController<HudView>()->Parent(), &root);
  EXPECT_EQ(menu.Parent(), &root);
  EXPECT_EQ(settings.Parent(), &menu);
  EXPECT_EQ(settings.GetController<AudioView>()->Parent(), &settings);
  EXPECT_EQ(tabs.GetController<BadgeView>()->Parent(), &tabs);
  EXPECT_EQ(Find<ShopView>(root).GetController(), shopController.get());
  EXPECT_EQ(architecture->GetUIManager()->Root(), &root);

  // At the start every view reports its state: on where it is active in the hierarchy.
  const std::vector<std::string> started(reported.end() - 10, reported.end());
  EXPECT_EQ(started, (std::vector<std::string>{"Hud+", "Audio-", "Video-", "Controls-", "Settings-", "Shop-", "Badge-",
                                               "Tabs-", "Menu-", "Root+"}));
}

TEST_F(ViewsTest, AUiEventShowsItsControllerAndEachParentAmongTheirSiblingsButNotTheRoot) {
  RootView& root = OpenWindows();
  HudView& hud = Find<HudView>(root);
  MenuView& menu = Find<MenuView>(root);
  ShopView& shop = Find<ShopView>(root);
  SettingsView& settings = Find<SettingsView>(root);
  engine::ui::SaveUiPicture(world, testsupport::BuildDir() / "ui_pictures" / "view_tree_hud.png");

  // The HUD's shop button pushes the event on the framework's event manager.
  hud.GetComponentInChildren<engine::Button>()->OnClick().AddListener(
      [this] { architecture->GetEventManager()->PushEvent(UIEvent<ShopView>(true)); });
  engine::test::Tap(world, engine.driver, {80 + 150, 1480 + 40 + 60});
  EXPECT_TRUE(On(menu));
  EXPECT_TRUE(On(shop));
  EXPECT_FALSE(settings.GetGameObject().ActiveSelf());
  EXPECT_TRUE(root.GetGameObject().ActiveSelf());
  // The HUD fades out before it goes.
  EXPECT_TRUE(On(hud));
  RunFor(0.3f);
  EXPECT_FALSE(On(hud));

  const std::filesystem::path path = testsupport::BuildDir() / "ui_pictures" / "view_tree_shop.png";
  const engine::ui::UiPicture picture = engine::ui::DrawUiPicture(world);
  picture.SavePng(path);
  std::cout << "UI picture: " << path.string() << "\n";
  const auto at = [&](float x, float y) { return picture.At(static_cast<int>(x), picture.Height - 1 - static_cast<int>(y)); };
  EXPECT_TRUE(Near(at(540, 1900), kRoot));     // where the HUD was
  EXPECT_TRUE(Near(at(540, 300), kShop));      // the shop, in the menu
  EXPECT_TRUE(Near(at(540, 900), kMenu));      // the settings are off
  EXPECT_TRUE(Near(at(700, 1300), kTabs));     // the tabs are no panel and stay
  EXPECT_TRUE(Near(at(60, 100), kMenu));

  // Asking again changes nothing; a class missing from the tree logs and switches nothing.
  architecture->GetEventManager()->PushEvent(UIEvent<ShopView>(false));
  EXPECT_TRUE(On(shop));
  architecture->GetEventManager()->PushEvent(UIEvent<>(types::TypeOf<WantingView>(), true));
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"No controller of class Tests.Views.WantingView in the view tree to show"});
  EXPECT_TRUE(On(shop));
  EXPECT_TRUE(On(menu));
  // Through the nested levels by class: the settings' video, its parents shown on the way.
  root.SetActiveControllerRecursive(types::TypeOf<VideoView>());
  EXPECT_TRUE(On(Find<VideoView>(root)));
  EXPECT_FALSE(Find<AudioView>(root).GetGameObject().ActiveSelf());
  EXPECT_TRUE(On(settings));
  EXPECT_FALSE(shop.GetGameObject().ActiveSelf());
}

TEST_F(ViewsTest, SwitchingOperationsTouchOnlyThePanelsTheyName) {
  RootView& root = OpenWindows();
  SettingsView& settings = Find<SettingsView>(root);
  AudioView& audio = *settings.GetController<AudioView>();
  VideoView& video = Find<VideoView>(root);
  ControlsView& controls = Find<ControlsView>(root);
  const auto states = [&] {
    return std::vector<bool>{audio.GetGameObject().ActiveSelf(), video.GetGameObject().ActiveSelf(),
                             controls.GetGameObject().ActiveSelf()};
  };

  settings.SetActivePanel(true, &controls.GetGameObject());
  EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
  settings.SetActivePanel(false, &controls.GetGameObject());
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(settings.SetActiveController(&video.GetGameObject()), &video);
  EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
  settings.SetActivePanel(0);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
  EXPECT_THROW(settings.SetActivePanel(3), std::out_of_range);
  EXPECT_EQ(settings.SetActiveController(static_cast<UIController*>(&root)), nullptr);  // not a panel: all off
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
  // A T panel and its subclasses are switched on, whatever the flag says.
  for (bool flag : {false, true}) {
    EXPECT_EQ(settings.SetActiveController<AudioView>(flag), &video);
    EXPECT_EQ(states(), (std::vector<bool>{true, true, false}));
  }
  EXPECT_FALSE(root.GetController<MenuView>()->GetGameObject().ActiveSelf());  // never switched

  // By class through the panels, by template through the children: the badge sits below the
  // tabs, a child of the menu that is no panel.
  EXPECT_EQ(root.GetControllerRecursive(types::TypeOf<BadgeView>()), nullptr);
  EXPECT_EQ(root.GetControllerRecursive<BadgeView>(), &Find<BadgeView>(root));
  EXPECT_EQ(root.GetControllerRecursive(types::TypeOf<ControlsView>()), &controls);
  EXPECT_EQ(root.GetParentOf(&controls), &settings);
  EXPECT_EQ(root.GetParentOf(&Find<BadgeView>(root)), nullptr);
  EXPECT_EQ(UIControllerExtensions::GetParentRoot(&settings), &root);

  // Exact class against derived classes.
  EXPECT_EQ(settings.GetController(types::TypeOf<AudioView>()), &audio);
  EXPECT_EQ(settings.GetController(types::TypeOf<VideoView>()), &video);
  EXPECT_EQ(settings.GetController<AudioView>(), &audio);
  settings.SetChildren({&video, &audio});
  EXPECT_EQ(settings.GetController<AudioView>(), &video);
  EXPECT_EQ(settings.GetController(types::TypeOf<AudioView>()), &audio);

  // A controller whose panel is gone switches its own object.
  engine::GameObject& stand = world.CreateObject("Stand");
  audio.SetPanel(&stand);
  audio.SetActive(false);
  EXPECT_FALSE(stand.ActiveSelf());
  EXPECT_TRUE(audio.GetGameObject().ActiveSelf());
  world.DestroyImmediate(stand);
  audio.SetActive(false);
  EXPECT_FALSE(audio.GetGameObject().ActiveSelf());
}

TEST_F(ViewsTest, ShowingWithParentsAndToTheTop) {
  RootView& root = OpenWindows();
  MenuView& menu = Find<MenuView>(root);
  BadgeView& badge = Find<BadgeView>(root);
  TabsView& tabs = Find<TabsView>(root);
  tabs.SetActive(false);
  root.SetActive(false);
  EXPECT_EQ(UIControllerExtensions::SetActiveWithParents(&badge), &badge);
  for (UIController* view : std::vector<UIController*>{&badge, &tabs, &menu, &root}) {
    EXPECT_TRUE(view->GetGameObject().ActiveSelf()) << view->Name();
  }

  // To the top through the children: the ancestors on, the badge and its siblings as they were.
  root.SetActive(true);
  menu.SetActive(false);
  badge.SetActive(false);
  EXPECT_EQ(root.SetActiveControllerRecursive<BadgeView>(), &badge);
  EXPECT_TRUE(menu.GetGameObject().ActiveSelf());
  EXPECT_FALSE(badge.GetGameObject().ActiveSelf());
  EXPECT_EQ(root.SetActiveControllerRecursive<WantingView>(), nullptr);
  EXPECT_EQ(TakeErrors(),
            std::vector<std::string>{"No controller of class Tests.Views.WantingView in the view tree of Root (Tests.Views.RootView)"});
}

TEST_F(ViewsTest, MissingControllersAndChildrenAreReportedAndPassedOver) {
  engine::RectTransform& canvas = engine::ui::CreateCanvas(world, "Canvas").Rect();
  canvas.GetGameObject().SetActive(false);
  engine::RectTransform& lonely = engine::ui::CreateElement(canvas, "Lonely");
  RootView& root = ViewOn<RootView>(lonely);
  WantingView& wanting = ViewOn<WantingView>(engine::ui::CreateElement(lonely, "Wanting"));
  root.SetChildren({nullptr, &wanting});
  canvas.GetGameObject().AddComponent<UIComponentAssetsCollection>().SetRoot(&root);
  canvas.GetGameObject().SetActive(true);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                              "Error: Null uiController in Lonely (Tests.Views.RootView) !",
                              "Controller Missing for WantingView_>Tests.Views.MissingController"}));
  EXPECT_EQ(wanting.Given, 0);
  EXPECT_EQ(wanting.Parent(), &root);
  Step();  // initialised past the missing child
}

TEST_F(ViewsTest, ARecursiveActivationThatComesBackToAParentEnds) {
  // Badge is listed below Tabs and below Inner, which it takes as its parent, and Badge and Inner
  // are of one class: the search for Inner's class finds the badge again, below Inner.
  engine::RectTransform& canvas = engine::ui::CreateCanvas(world, "Canvas").Rect();
  canvas.GetGameObject().SetActive(false);
  RootView& root = ViewOn<RootView>(engine::ui::CreateElement(canvas, "Root"));
  SettingsView& tabs = ViewOn<SettingsView>(engine::ui::CreateElement(*root.GetComponent<engine::RectTransform>(), "Tabs"));
  MenuView& menu = ViewOn<MenuView>(engine::ui::CreateElement(*root.GetComponent<engine::RectTransform>(), "Menu"));
  TabsView& inner = ViewOn<TabsView>(engine::ui::CreateElement(*menu.GetComponent<engine::RectTransform>(), "Inner"));
  TabsView& badge = ViewOn<TabsView>(engine::ui::CreateElement(*inner.GetComponent<engine::RectTransform>(), "Badge"));
  root.SetChildren({&tabs, &menu});
  root.SetPanels({&tabs, &menu});
  tabs.SetChildren({&badge});
  menu.SetChildren({&inner});
  menu.SetPanels({&inner});
  inner.SetChildren({&badge});
  inner.SetPanels({&badge});
  canvas.GetGameObject().AddComponent<UIComponentAssetsCollection>().SetRoot(&root);
  canvas.GetGameObject().SetActive(true);
  ASSERT_EQ(badge.Parent(), &inner);

  root.SetActiveControllerRecursive(types::TypeOf<TabsView>());  // returns
  EXPECT_TRUE(badge.GetGameObject().ActiveSelf());
}

TEST_F(ViewsTest, TheEditorsCommandsMaintainTheTree) {
  RootView& root = OpenWindows();
  MenuView& menu = Find<MenuView>(root);
  EXPECT_EQ(menu.Children().size(), 3u);
  EXPECT_EQ(menu.Panels().size(), 2u);
  menu.CopyToPanels();
  EXPECT_EQ(menu.Panels(), menu.Children());
  world.DestroyImmediate(Find<ShopView>(root).GetGameObject());
  menu.ClearNull();
  EXPECT_EQ(menu.Children().size(), 2u);
  EXPECT_EQ(menu.Panels().size(), 2u);
  // Collecting again finds the nearest controllers below, past plain objects.
  engine::RectTransform& holder = engine::ui::CreateElement(*menu.GetComponent<engine::RectTransform>(), "Holder");
  ViewOn<BadgeView>(engine::ui::CreateElement(holder, "Inner"));
  menu.CollectChildren();
  EXPECT_EQ(menu.Children().size(), 3u);
  EXPECT_EQ(menu.Children().back()->Name(), "Inner");
}

TEST_F(ViewsTest, TheFadeShowsAtOnceAndHidesOnceFaded) {
  RootView& root = OpenWindows();
  HudView& hud = Find<HudView>(root);
  hud.SetActive(false);
  engine::CanvasGroup& group = *hud.GetComponent<engine::CanvasGroup>();
  StepFrames(3);
  EXPECT_TRUE(On(hud));
  EXPECT_LT(group.GetAlpha(), 1.0f);
  RunFor(0.3f);
  EXPECT_FALSE(On(hud));
  EXPECT_FLOAT_EQ(group.GetAlpha(), 1.0f);

  hud.SetActive(true);
  EXPECT_TRUE(On(hud));
  EXPECT_FLOAT_EQ(group.GetAlpha(), 0.0f);
  // A hiding started and then taken back by a showing never switches it off.
  hud.SetActive(false);
  hud.SetActive(true);
  RunFor(0.3f);
  EXPECT_TRUE(On(hud));
  EXPECT_FLOAT_EQ(group.GetAlpha(), 1.0f);
}

TEST_F(ViewsTest, ASecondRootLeavesTheFirstAsRootAndAViewComponentFindsItsController) {
  RootView& first = OpenWindows();
  RootView& second = OpenWindows();
  UIManager& ui = *architecture->GetUIManager();
  EXPECT_EQ(ui.Root(), &first);
  EXPECT_EQ(ui.LastRoot(), &second);
  EXPECT_EQ(ui.Roots(), (std::vector<UIControllerParent*>{&first, &second}));

  ShopBadge& badge = world.CreateObject("Badge").AddComponent<ShopBadge>();
  EXPECT_EQ(badge.GetController(), shopController.get());
}

}  // namespace
}  // namespace cairn::architecture
