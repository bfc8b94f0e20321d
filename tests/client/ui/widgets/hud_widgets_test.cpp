// The small HUD and view widgets, on a locally booted game: the experience bar from real
// experience commands (full for a level that leaves nothing to fill), the fuel flash and its restart, the battery and network warnings, the
// damage flash's timing, the motorcycle exit button and the labelled switch through taps, the
// drop-down list opened at its selected option, the turntable's braking and the material
// parameter animator.

#include "client/ui/widgets/hud_widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/character/input/character_object.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/widgets/hud_widget_builders.h"
#include "client/ui/widgets/view_helpers.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/survival/experience_module.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn {
namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;

// Counts the exit events that reach it. The tests bind it by address, so it has to stay in place
// while events can still arrive.
struct ExitRecorder {
  void OnExit(const MotorcycleGetOutButtonClickEvent&) { ++Heard; }
  const Lifetime& GetLifetime() const { return lifetime; }
  int Heard = 0;
  Lifetime lifetime;
};

class HudWidgetsTest : public testsupport::UiTest {
 protected:
  // The definitions are a parameter so that a derived fixture can boot the game on altered ones.
  explicit HudWidgetsTest(std::shared_ptr<Definitions> definitions = testsupport::BundledGameDefinitions())
      : UiTest(std::move(definitions)) {
    // The label checks compare literal English texts such as "LVL 1", so the texts are set before
    // a test body runs.
    testsupport::UseEnglishTextsWith(world);
  }
  RectTransform& Root() { return canvas.Rect(); }
  Image& Box(const std::string& name, engine::Vector2 at = {0, 0}, engine::Vector2 size = {100, 100}) {
    return engine::test::Box(Root(), name, at, size);
  }

  // An experience bar with both fillers empty, drawn once it is next enabled.
  XPIndicator& ExperienceBar() {
    // The component joins an active object and gets its references only afterwards. Callers
    // therefore switch the object off and on, which makes the bar draw with everything wired.
    Image& frame = Box("XP");
    XPIndicator& bar = frame.GetGameObject().AddComponent<XPIndicator>();
    bar._levelLabel = &engine::test::Label(frame.Rect(), "");
    bar._expLabel = &engine::test::Label(Box("XP text").Rect(), "");
    // One image serves as both the filler and the target of its colour, so the fill and colour
    // checks read the same object.
    bar._mainFiller = bar._mainFillerColor = &Box("Main");
    bar._secondFiller = bar._secondFillerColor = &Box("Second");
    bar._mainFiller->SetType(Image::Type::Filled);
    bar._secondFiller->SetType(Image::Type::Filled);
    // Starting from 0 means that a fill read later was put there by the bar.
    bar._mainFiller->SetFillAmount(0.0f);
    bar._secondFiller->SetFillAmount(0.0f);
    return bar;
  }

  // Initialised after the base class, which supplies the world, and before the constructor body
  // runs.
  engine::Canvas& canvas = engine::ui::CreateCanvas(world, "HUD canvas");
};

TEST_F(HudWidgetsTest, TheExperienceBarShowsTheLevelAndFillsTowardsTheNextOverASecond) {
  auto& experience = MemberOf<ExperienceModuleCmd>(game.Facade());
  // Both figures are totals counted from the start of the game, so the room within level 1 is
  // their difference. The label and the fill are measured against that difference.
  const int levelStart = experience->XpForLevel(1);
  const int needed = experience->ExpToNextLvl() - levelStart;
  // With at least 5 to gain, the half awarded below is at least 2 and still short of the next
  // level, so the bar moves without a level-up.
  ASSERT_GT(needed, 4);

  XPIndicator& bar = ExperienceBar();
  engine::GameObject& frame = bar.GetGameObject();
  // Set before the object is switched on again, because that draw is the one whose colour is
  // checked.
  bar._defaultColors = {Color{0.2f, 0.8f, 0.3f, 1}, Color{0.9f, 0.9f, 0.2f, 1}};
  // Enabling drew it once; the first frame shows it.
  frame.SetActive(false);
  frame.SetActive(true);
  StepFrames(1);
  EXPECT_EQ(bar._levelLabel->GetText(), "LVL 1");
  EXPECT_EQ(bar._expLabel->GetText(), "XP 0 / " + std::to_string(needed) + " ");
  EXPECT_EQ(bar._mainFillerColor->GetColor(), bar._defaultColors.FirstFillerColor);

  // Integer division rounds down: 9 needed would give 4 gained and a target of 4/9. The casts
  // below keep that target from being cut to 0.
  const int gained = needed / 2;
  experience.AddExp(gained, ExperienceModule::XPReason::Kill);
  const float target = static_cast<float>(gained) / static_cast<float>(needed);
  StepFrames(1);
  EXPECT_EQ(bar._expLabel->GetText(), "XP " + std::to_string(gained) + " / " + std::to_string(needed) + " ");
  // The second filler reaches the target after a fifth of a second, the main one after the whole.
  engine.driver.RunFor(0.25f);
  EXPECT_NEAR(bar._secondFiller->GetFillAmount(), target, 1e-4f);
  // About a quarter of the way through its second, an even rise stands near a quarter of the
  // target, well under the half allowed here.
  EXPECT_LT(bar._mainFiller->GetFillAmount(), target * 0.5f);
  // Together with the 0.25 above this makes 1.15 seconds, past the end of the main filler's run.
  engine.driver.RunFor(0.9f);
  EXPECT_NEAR(bar._mainFiller->GetFillAmount(), target, 1e-4f);
  EXPECT_TRUE(game.CoresAgree());
  // A change of language redraws both labels at once, the count kept.
  ui::GameLocalization::Of(world).SetTexts(ui::GameLocalization::LanguageType::ru,
                                           {{"hud_level_key", "УР. {0}"}, {"hud_experience_key", "Опыт {0} / {1}"}});
  StepFrames(1);
  EXPECT_EQ(bar._levelLabel->GetText(), "УР. 1");
  // The trailing space is expected although the Russian text just set ends at {1}, so it does not
  // belong to the localised text.
  EXPECT_EQ(bar._expLabel->GetText(), "Опыт " + std::to_string(gained) + " / " + std::to_string(needed) + " ");
  // English has to be back before the "MAX LVL" comparison below.
  ui::GameLocalization::Of(world).ChangeLanguage(ui::GameLocalization::LanguageType::en);

  // At the maximum level: "MAX LVL" and a full bar, once it is shown again.
  experience.AddExp(100'000'000, ExperienceModule::XPReason::Kill);
  // The checks below hold only at the last level, so a level table that asks for more experience
  // than this award stops the test here.
  ASSERT_TRUE(experience->IsMaxLvl());
  frame.SetActive(false);
  frame.SetActive(true);
  // Long enough for the one-second fill to finish after the bar is shown again.
  engine.driver.RunFor(1.1f);
  EXPECT_EQ(bar._expLabel->GetText(), "MAX LVL");
  EXPECT_NEAR(bar._mainFiller->GetFillAmount(), 1.0f, 1e-4f);
  EXPECT_NEAR(bar._secondFiller->GetFillAmount(), 1.0f, 1e-4f);
}

// The bundled levels with the first one's total as high as the second's: a new game stands at
// the first level, below its total.
class FlatLevelsTest : public HudWidgetsTest {
 protected:
  // FlatLevels runs before the base class exists, to supply its argument, and so has to be static.
  FlatLevelsTest() : HudWidgetsTest(FlatLevels()) {}
  static std::shared_ptr<Definitions> FlatLevels() {
    std::string text = testsupport::BundledDefinitionsText();
    // Matched character by character, spaces included, so a change in how the bundled text is laid
    // out counts as not found.
    const std::string first = R"({"lvl": "1", "xpAbs": "0"})";
    const std::size_t at = text.find(first);
    // Throwing here keeps the test from running on unaltered levels and checking something else.
    if (at == std::string::npos) throw std::logic_error("the bundled definitions have no first level of 0");
    text.replace(at, first.size(), R"({"lvl": "1", "xpAbs": "5"})");
    return testsupport::GameDefinitionsFromText(text);
  }
};

// A level whose next total is not above its own leaves nothing to fill: the bar shows full, never
// a fraction of nothing.
TEST_F(FlatLevelsTest, ALevelWhoseNextTotalIsNotAboveItsOwnShowsAFullBar) {
  auto& experience = MemberOf<ExperienceModuleCmd>(game.Facade());
  ASSERT_EQ(experience->GetLvl(), 1);
  // The room in the level is 5 - 5 = 0 while a new game's experience is still below 5. Dividing
  // one by the other would give negative infinity instead of a usable fill.
  ASSERT_EQ(experience->ExpToNextLvl(), experience->XpForLevel(1)) << "both 5";
  XPIndicator& bar = ExperienceBar();
  engine::GameObject& frame = bar.GetGameObject();
  frame.SetActive(false);
  frame.SetActive(true);
  engine.driver.RunFor(1.1f);
  EXPECT_EQ(bar._levelLabel->GetText(), "LVL 1");
  EXPECT_EQ(bar._mainFiller->GetFillAmount(), 1.0f);
  EXPECT_EQ(bar._secondFiller->GetFillAmount(), 1.0f);
}

TEST_F(HudWidgetsTest, EachFuelWarningRestartsTheFlashFromTheInactiveColour) {
  Image& image = Box("Fuel");
  FuelIndicator& fuel = image.GetGameObject().AddComponent<FuelIndicator>();
  fuel._indicator = &image;
  // With black as the inactive colour and white as the active one, the red channel read below is
  // the blend itself, from 0 to 1.
  fuel._inactiveColor = Color{0, 0, 0, 1};
  fuel._activeColor = Color{1, 1, 1, 1};
  // One second covers the way up and the way down, so each half lasts 0.5 seconds and a step of
  // 0.125 moves its phase by 0.125 / 0.5 = 0.25.
  fuel._seconds = 1.0f;
  image.SetColor(fuel._inactiveColor);
  InGameEventManager& events = game.Root().GameEvents();

  // Steps whose phase sums are exact: each frame moves a half's phase by 0.25.
  const float step = 0.125f;
  std::vector<float> seen;
  events.PushEvent(NeedFuelEvent{});
  for (int i = 0; i < 12; ++i) {
    StepFrames(1, step);
    seen.push_back(image.GetColor().r);
  }
  // Up to the active colour, back down, then still.
  const std::vector<float> expected = {0, 0.25f, 0.5f, 0.75f, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0, 0};
  // Each half takes five frames, phases 0 to 1 inclusive. The peak therefore appears twice: once
  // as the end of the rise and once as the start of the fall.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << i;
  EXPECT_FALSE(fuel._process);

  // A second warning midway starts again at phase 0, filling.
  events.PushEvent(NeedFuelEvent{});
  // Four frames show phases 0, 0.25, 0.5 and 0.75, which leaves the flash partway up.
  StepFrames(4, step);
  EXPECT_NEAR(image.GetColor().r, 0.75f, 1e-5f);
  events.PushEvent(NeedFuelEvent{});
  StepFrames(1, step);
  EXPECT_NEAR(image.GetColor().r, 0.0f, 1e-5f);
  // The inactive colour alone could also be the end of a fall; the flag shows that the flash is on
  // its way up.
  EXPECT_TRUE(fuel._filling);
}

TEST_F(HudWidgetsTest, TheBatteryWarnsBelowATenthAndNeverOfAnUnknownLevel) {
  Image& holder = Box("Status");
  BatteryAndNetwork& status = holder.GetGameObject().AddComponent<BatteryAndNetwork>();
  status._batteryStatus = &Box("Battery").GetGameObject();
  status._networkStatus = &Box("Network").GetGameObject();
  struct Case {
    float level;
    bool warns;
  };
  // One widget goes through all the cases, so the order matters: the unknown level follows a
  // warning and has to clear it, and 0 has to bring it back. Exactly 0.1 does not warn, so the
  // limit itself is excluded.
  for (const Case c : {Case{0.05f, true}, Case{-1.0f, false}, Case{0.5f, false}, Case{0.0f, true}, Case{0.1f, false}}) {
    SCOPED_TRACE(c.level);
    engine.host->Battery = c.level;
    // Checked once a second.
    engine.driver.RunFor(1.05f);
    EXPECT_EQ(status._batteryStatus->ActiveSelf(), c.warns);
    // Local play is always connected.
    EXPECT_FALSE(status._networkStatus->ActiveSelf());
  }
}

TEST_F(HudWidgetsTest, TheDamageFlashComesToTheFrontOpaqueAndClearsInAQuarterSecond) {
  Image& flash = Box("Flash");
  // Gives the flash something to be moved in front of; as the last child already, it would pass
  // the index check without moving.
  Box("Later sibling");
  ShowDamageUI& damage = flash.GetGameObject().AddComponent<ShowDamageUI>();
  damage._showImage = &flash;
  flash.GetGameObject().SetActive(false);

  damage.Show();
  EXPECT_TRUE(flash.GetGameObject().ActiveSelf());
  EXPECT_EQ(flash.GetTransform().GetSiblingIndex(), static_cast<int>(Root().GetTransform().ChildCount()) - 1);
  // Show leaves the image clear; the first frame after it makes it opaque.
  EXPECT_EQ(flash.GetColor().a, 0.0f);
  StepFrames(1);
  EXPECT_NEAR(flash.GetColor().a, 1.0f, 1e-4f);
  // With the frame above this makes 15 frames, 15 / 60 = 0.25 seconds at sixty a second. The
  // object is still active on that frame and is switched off on the next.
  StepFrames(14);  // a quarter second in: nearly clear
  EXPECT_TRUE(flash.GetGameObject().ActiveSelf());
  EXPECT_LT(flash.GetColor().a, 0.2f);
  StepFrames(1);
  EXPECT_FALSE(flash.GetGameObject().ActiveSelf());
}

TEST_F(HudWidgetsTest, TappingTheExitButtonAsksToGetOffTheMotorcycle) {
  ExitRecorder recorder;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&ExitRecorder::OnExit>(&recorder));
  // Set up inactive, as a template is, and woken with its object.
  Image& face = Box("Get off", {400, 400}, {200, 120});
  face.GetGameObject().SetActive(false);
  engine::Button& button = face.GetGameObject().AddComponent<engine::Button>();
  int templateClicks = 0;
  // Stands for a listener left on the template's button. Its count has to stay 0, which shows that
  // the widget's own handler took its place.
  button.OnClick().AddListener([&] { ++templateClicks; });
  // The button reference is set while the object is inactive, so it is there when the component
  // wakes.
  face.GetGameObject().AddComponent<MotorcycleGetOutButton>()._button = &button;
  face.GetGameObject().SetActive(true);
  TapOn(face.Rect());
  EXPECT_EQ(recorder.Heard, 1);
  EXPECT_EQ(templateClicks, 0);
}

TEST_F(HudWidgetsTest, TheLabelledSwitchSendsItsClicksToItsOwnEventAndMovesItsKnob) {
  Image& face = Box("Switch", {100, 100}, {300, 100});
  engine::Button& button = face.GetGameObject().AddComponent<engine::Button>();
  button.OnClick().AddListener([] { ADD_FAILURE() << "the template's listener was kept"; });
  RectTransform& track = engine::test::Placed(face.Rect(), "Track", {0, 0}, {300, 100});
  // The knob starts as child 0 of the track, with the background and the mark after it. Its place
  // among them is what SetValue changes.
  RectTransform& knob = engine::test::Placed(track, "Knob", {0, 0}, {100, 100});
  engine::test::Placed(track, "Background", {0, 0}, {300, 100});
  engine::test::Placed(track, "Mark", {0, 0}, {10, 10});
  ToggleLogging& toggle = face.GetGameObject().AddComponent<ToggleLogging>();
  toggle._button = &button;
  toggle._circle = &knob;
  toggle._value = &engine::test::Label(face.Rect(), "");
  int clicks = 0;
  // Callers listen on the switch's own event rather than on the button, whose listeners do not
  // survive Start.
  toggle.onClick.AddListener([&] { ++clicks; });
  StepFrames(1);  // Start replaces the button's listeners
  TapOn(face.Rect());
  EXPECT_EQ(clicks, 1);
  toggle.SetValue("60 Fps", true);
  // On puts the knob at index 1, between the background and the mark; off returns it to index 0,
  // behind both.
  EXPECT_EQ(knob.GetTransform().GetSiblingIndex(), 1);
  EXPECT_EQ(toggle._value->GetText(), "60 Fps");
  toggle.SetValue("30 Fps", false);
  EXPECT_EQ(knob.GetTransform().GetSiblingIndex(), 0);
}

TEST_F(HudWidgetsTest, ADropDownListOpensScrolledToTheSelectedOption) {
  struct Case {
    int options;
    int selected;
    float position;  // after opening; 1 is the top
  };
  // Without options the list stays where it opened (the empty content's 0).
  for (const Case c : {Case{10, 6, 0.4f}, Case{0, 0, 0.0f}}) {
    SCOPED_TRACE(c.options);
    engine::test::DropdownWidget d = engine::test::MakeDropdown(Root(), {300, 1200}, {400, 80}, 4);
    std::vector<std::string> names;
    for (int i = 0; i < c.options; ++i) names.push_back("Option " + std::to_string(i));
    d.Widget->AddOptions(names);
    // Selected before the list opens, because the scroll position is taken from the selection at
    // opening.
    d.Widget->SetValueWithoutNotify(c.selected);
    // Added to the template ahead of the tap so that the list that opens carries a mover.
    d.TemplateRect->GetGameObject().AddComponent<ScrollRectMover>();
    d.TemplateRect->GetGameObject().SetActive(false);
    TapOn(*d.Widget->GetComponent<RectTransform>());
    StepFrames(2);
    ScrollRectMover* mover = d.Widget->GetComponentInChildren<ScrollRectMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->_maxValue, c.options);
    ASSERT_NE(mover->_scrollRect.Get(), nullptr);
    // Option 6 of 10 gives 1 - 6 / 10 = 0.4. The divisor is the number of options, not the last
    // index, which would give about 0.33. With no options that division would be 0 / 0, so the
    // position is left alone.
    EXPECT_NEAR(mover->_scrollRect->VerticalNormalizedPosition(), c.position, 1e-3f);
    // The next case puts its drop-down in the same spot, so this list is closed first to keep it
    // out of the way of that tap.
    d.Widget->Hide();
    StepFrames(1);
  }
}

TEST_F(HudWidgetsTest, TheTurntableBrakesHarderAboveItsMaximumSpeed) {
  engine::GameObject& model = world.CreateObject("Preview");
  rotateAroundY& turntable = model.AddComponent<rotateAroundY>();
  turntable.SetRotateSpeed(-150.0f);  // a drag to the left, at sensitivity 0.2
  // The drag is scaled by the sensitivity: -150 x 0.2 = -30, which is beyond the maximum of 20.
  EXPECT_FLOAT_EQ(turntable._rotateSpeed, -30.0f);
  const float dt = 0.01f;
  StepFrames(1, dt);
  // 3 x (30 - 20) x dt lost; the model turned by the new speed.
  EXPECT_NEAR(turntable._rotateSpeed, -29.7f, 1e-4f);
  // The speed is applied as degrees per frame, not multiplied by dt, which would turn the model by
  // only 0.297. Euler angles read from 0 to 360, so -29.7 shows as 330.3.
  EXPECT_NEAR(model.GetTransform().EulerAngles().y, 360.0f - 29.7f, 1e-2f);
  turntable._rotateSpeed = 20.5f;
  StepFrames(1, dt);
  // Only 0.5 above the maximum, yet the loss is 3 x dt = 0.03 and not 3 x 0.5 x dt = 0.015: a
  // small excess does not weaken the braking below its basic rate.
  EXPECT_NEAR(turntable._rotateSpeed, 20.5f - 3.0f * dt, 1e-4f);
  // The basic loss of 0.03 is more than the speed left, so braking has to stop at exactly 0
  // instead of reversing the turn to -0.02.
  turntable._rotateSpeed = 0.01f;
  StepFrames(1, dt);
  EXPECT_EQ(turntable._rotateSpeed, 0.0f);
}

TEST_F(HudWidgetsTest, TheCameraDrawsIntoANewTextureThatTheRawImageShows) {
  engine::Camera& camera = world.CreateObject("Preview camera").AddComponent<engine::Camera>();
  engine::RawImage& image = engine::test::Placed(Root(), "Preview", {0, 0}, {300, 150}).GetGameObject().AddComponent<engine::RawImage>();
  engine::GameObject& holder = world.CreateObject("Preview");
  // Kept inactive until the fields are filled in, since onStart makes the component render as soon
  // as it starts.
  holder.SetActive(false);
  RenderTextureToImage& preview = holder.AddComponent<RenderTextureToImage>();
  preview.onStart = true;
  preview.camera = &camera;
  preview.renderTo = &image;
  preview.width = 300;
  preview.height = 150;
  holder.SetActive(true);
  StepFrames(1);
  const auto first = camera.TargetTexture();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 300);
  EXPECT_EQ(first->Height(), 150);
  EXPECT_EQ(first->DepthBits(), 0);
  // The aspect follows the new texture: 300 / 150 = 2.
  EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
  EXPECT_EQ(image.GetRenderTexture(), first);
  // Each call makes a new texture.
  preview.RenderToImage();
  EXPECT_NE(camera.TargetTexture(), first);
  EXPECT_EQ(image.GetRenderTexture(), camera.TargetTexture());
  // This desktop platform is none the texture maker knows; it says so on each.
  EXPECT_EQ(engine.TakeErrors().size(), 2u);
}

TEST_F(HudWidgetsTest, TheSoundSourceRisesToTheCamerasDefaultHeight) {
  auto settings = std::make_shared<CharacterObject>();
  for (const bool onlyY : {false, true}) {
    // A fresh object for each mode, so the second offset is not added on top of the first.
    engine::GameObject& source = world.CreateObject("Sound");
    source.GetTransform().SetPosition({1, 2, 3});
    auto& adjuster = source.AddComponent<SoundSourcePositionAdjuster>();
    // Set after the component is added and still in time, because the move happens with the first
    // frame.
    adjuster._data = settings;
    adjuster._useOnlyYAxis = onlyY;
    StepFrames(1);
    const engine::Vector3 offset = settings->TopDownCamera.CamOffsetDefault;
    const engine::Vector3 expected = onlyY ? engine::Vector3{1, 2 + offset.y, 3} : engine::Vector3{1 + offset.x, 2 + offset.y, 3 + offset.z};
    EXPECT_EQ(source.GetTransform().Position(), expected);
  }
}

TEST_F(HudWidgetsTest, TheTextureAnimatorRunsBothParametersOfTheSharedMaterial) {
  engine::GameObject& object = world.CreateObject("Door");
  engine::MeshRenderer& renderer = object.AddComponent<engine::MeshRenderer>();
  auto material = std::make_shared<engine::Material>("Dissolve");
  // A value that is neither end of the 0 to 10 range, so an animator that wrote either end before
  // a run would be noticed.
  material->SetFloat("_Cut", 7.0f);
  // The renderer shares this material, so the values the animator writes can be read back through
  // the test's own pointer.
  renderer.SetSharedMaterial(material);
  MoveVertexTex& animator = object.AddComponent<MoveVertexTex>();
  animator._meshRenderer = &renderer;
  animator._fieldName = "_Cut";
  animator._fieldName2 = "_Glow";
  animator._minimumValue = 0;
  animator._maximumValue = 10;
  animator._time = 2.0f;
  StepFrames(3);
  EXPECT_EQ(material->GetFloat("_Cut"), 7.0f);  // untouched before a run

  animator.GoForward();
  StepFrames(2, 0.25f);
  // Two steps make 0.5 of the 2 seconds, a quarter of the run: 10 x 0.25 = 2.5. The second
  // parameter runs the other way from 1 to 0 whatever the range, so it stands at 1 - 0.25 = 0.75.
  EXPECT_NEAR(material->GetFloat("_Cut"), 2.5f, 1e-4f);
  EXPECT_NEAR(material->GetFloat("_Glow"), 0.75f, 1e-4f);
  // Brings the total to 2.5 seconds, past the 2-second run, so both parameters have to hold at
  // their ends instead of overshooting.
  StepFrames(8, 0.25f);
  EXPECT_NEAR(material->GetFloat("_Cut"), 10.0f, 1e-4f);
  EXPECT_NEAR(material->GetFloat("_Glow"), 0.0f, 1e-4f);
  animator.GoBack();
  // One second back out of two puts both parameters at their midpoints.
  StepFrames(4, 0.25f);
  EXPECT_NEAR(material->GetFloat("_Cut"), 5.0f, 1e-4f);
  EXPECT_NEAR(material->GetFloat("_Glow"), 0.5f, 1e-4f);
}

// The widgets as the HUD's template builds them: wired, drawn, and the exit button tapped.
TEST_F(HudWidgetsTest, TheBuiltWidgetsWorkInTheirPlaces) {
  ExitRecorder recorder;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&ExitRecorder::OnExit>(&recorder));
  RectTransform& level = engine::test::Placed(Root(), "LevelIndicator", {40, 1700}, {500, 110});
  RectTransform& indicators = engine::test::Placed(Root(), "Indicators", {40, 1600}, {300, 60});
  RectTransform& vehicle = engine::test::Placed(Root(), "VehicleIndicators", {880, 300}, {150, 150});
  XPIndicator& bar = BuildXpBar(level);
  BatteryAndNetwork& status = BuildStatusWarnings(indicators);
  FuelIndicator& fuel = BuildFuelWarning(indicators);
  BuildMotorcycleGetOutButton(vehicle);
  ShowDamageUI& flash = BuildDamageFlash(Root());

  // The battery level, the experience and the fuel warning are all set before any frame runs, so
  // the same frames serve all three widgets.
  engine.host->Battery = 0.05f;
  MemberOf<ExperienceModuleCmd>(game.Facade()).AddExp(2, ExperienceModule::XPReason::Kill);
  game.Root().GameEvents().PushEvent(NeedFuelEvent{});
  // A third of a second at sixty frames a second: the main filler is still rising and the fuel
  // flash is under way. The battery warning is expected already, without waiting out a full
  // second.
  StepFrames(20);
  EXPECT_EQ(bar._levelLabel->GetText(), "LVL 1");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the level's total open.
  EXPECT_EQ(bar._expLabel->GetText().rfind("XP 2 / ", 0), 0u);
  EXPECT_GT(bar._mainFiller->GetFillAmount(), 0.0f);
  EXPECT_TRUE(status._batteryStatus->ActiveSelf());
  EXPECT_FALSE(status._networkStatus->ActiveSelf());
  EXPECT_GT(fuel._indicator->GetColor().a, 0.0f);
  EXPECT_FALSE(flash.GetGameObject().ActiveSelf());
  SavePicture("hud_small_widgets");
  // The tap is aimed at the container, not at the button, so it also checks that the built button
  // lies where the container is hit.
  TapOn(vehicle);
  EXPECT_EQ(recorder.Heard, 1);
}

}  // namespace
}  // namespace cairn
