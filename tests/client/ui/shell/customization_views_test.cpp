// The gender and appearance windows through taps on the bundled game: the free first choice
// with its exit action, the paid change and its confirmation, the rows stepping round their
// choices, the beard row of a female avatar, and leaving with and without saving.

#include "client/ui/shell/customization_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/character/animation/animation_presets.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/core/game_core.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/shell_install.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/shop/shop_pop_ups.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// Listens to the open and close events of the customization window. Each close adds one entry to
// saved, in the order the windows were left, so a test can check the whole sequence at once: false
// for leaving without saving, true for leaving through the save button.
struct ClosedHeard {
  void On(const CustomizationViewClosed& e) { saved.push_back(e.IsSaved); }
  void OnOpen(const CustomizationViewOpen&) { ++opened; }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<bool> saved;
  int opened = 0;
  Lifetime lifetime;
};

class CustomizationViewsTest : public testsupport::UiTest {
 protected:
  // The language documents are added before the language is chosen, and the three installs come
  // before any test shows a window. The handlers are bound to the address of heard, a member of
  // this fixture, so it has to stay in place while events can arrive.
  CustomizationViewsTest() {
    test::AddBuiltInLanguageDocuments(world);
    GameLocalization::Of(world).ChangeLanguage(GameLocalization::LanguageType::en);
    InstallShell(world);
    InstallShop(world);
    InstallCustomizationViews(world);
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&ClosedHeard::On>(&heard));
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&ClosedHeard::OnOpen>(&heard));
  }
  // The returned handle is used in two ways: the arrow reads the state, as in GetGender(), while
  // the dot issues a command, as in ChangeGender(1).
  CustomizationModuleCmd& Looks() { return MemberOf<CustomizationModuleCmd>(game.Facade()); }
  int64_t Money() { return MemberOf<MoneyModuleCmd>(game.Facade())->GetMoneyAmount(); }
  // Presses at the place of the component's rectangle, as a player would, and does not call the
  // button directly. The two frames afterwards let the window react before the test reads it.
  void Tap(engine::Component& on) {
    TapOn(*on.GetComponent<engine::RectTransform>());
    StepFrames(2);
  }
  ChangeGenderView& OpenGender() {
    auto& view = Windows().Show<ChangeGenderView>();
    StepFrames(2);
    return view;
  }
  CustomizationView& OpenLooks() {
    auto& view = Windows().Show<CustomizationView>();
    StepFrames(2);
    return view;
  }

  ClosedHeard heard;
};

TEST_F(CustomizationViewsTest, TheFirstChoiceIsFreePreselectsMaleAndRunsTheExitActionOnTheSamePress) {
  // A stored gender of 0 means that none was chosen yet, which is what makes the change free.
  // After a choice the value is 1 for male or 2 for female.
  ASSERT_EQ(Looks()->GetGender(), 0);
  ChangeGenderView& view = OpenGender();
  int exits = 0;
  view.AddExitAction([&] { ++exits; });
  EXPECT_EQ(view.CurrentSelectedGender(), Gender::Male);
  EXPECT_TRUE(view._selectedMale->Enabled());
  EXPECT_FALSE(view._selectedFemale->Enabled());
  EXPECT_TRUE(view._freeChange->GetGameObject().ActiveSelf());
  EXPECT_FALSE(view._notFreeChange->GetGameObject().ActiveSelf());
  EXPECT_FALSE(view._changed->ActiveSelf());
  Tap(*view._renderSetterFemale);
  EXPECT_EQ(view.CurrentSelectedGender(), Gender::Female);
  SavePicture("change_gender_first_choice");
  // Read just before the press, so that the comparison below shows that the free choice costs
  // nothing.
  const int64_t money = Money();
  Tap(*view._freeChange);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(Looks()->GetGender(), 2);
  EXPECT_EQ(Money(), money);
  EXPECT_EQ(Windows().Get<ChangeGenderView>(), nullptr);
}

TEST_F(CustomizationViewsTest, ALaterChangeIsPaidAfterTheConfirmationAndRefusedWithoutTheCoins) {
  // Uses up the free choice by command, without the window. The window then opens with male as the
  // stored gender, and from here a change has to be paid for.
  ASSERT_TRUE(Looks().ChangeGender(1));
  ChangeGenderView& view = OpenGender();
  EXPECT_EQ(view.CurrentSelectedGender(), Gender::Male);
  EXPECT_TRUE(view._changed->ActiveSelf());
  EXPECT_FALSE(view._notFreeChange->GetGameObject().ActiveSelf());
  EXPECT_FALSE(view._freeChange->GetGameObject().ActiveSelf());
  Tap(*view._renderSetterFemale);
  // The paid button appears only while the selection differs from the stored gender. When the two
  // are equal, the "changed" mark takes its place, as the tap back to male shows.
  EXPECT_TRUE(view._notFreeChange->GetGameObject().ActiveSelf());
  EXPECT_FALSE(view._changed->ActiveSelf());
  EXPECT_EQ(view._notFreeChange->GetComponentInChildren<engine::Text>()->GetText(), "Change 100");
  Tap(*view._renderSetterMale);
  EXPECT_FALSE(view._notFreeChange->GetGameObject().ActiveSelf());
  EXPECT_TRUE(view._changed->ActiveSelf());

  Tap(*view._renderSetterFemale);
  const int64_t money = Money();
  // The purchase needs 100 coins. With fewer in the starting profile the payment below would be
  // refused, so the test stops here instead of failing later on the gender.
  ASSERT_GE(money, 100);
  Tap(*view._notFreeChange);
  auto* confirm = Windows().Get<ConfirmBuyForInternalUiWithoutIcon>();
  ASSERT_NE(confirm, nullptr);
  StepFrames(20);
  EXPECT_EQ(confirm->_itemPrice->GetText(), "100");
  Tap(*confirm->_okButton);
  EXPECT_EQ(Looks()->GetGender(), 2);
  EXPECT_EQ(Money(), money - 100);
  // The window stays open after a paid change, unlike after the free one. Female is now the stored
  // gender, so selection and store agree again and the mark replaces the button.
  EXPECT_TRUE(view._changed->ActiveSelf());
  EXPECT_FALSE(view._notFreeChange->GetGameObject().ActiveSelf());
  EXPECT_TRUE(view._closeButton->GetGameObject().ActiveSelf());

  // Back to male without the coins: refused, the window stays as it was.
  if (Money() > 0) MemberOf<MoneyModuleCmd>(game.Facade()).SpendMoney(static_cast<uint32_t>(Money()));
  StepFrames(40);
  Tap(*view._renderSetterMale);
  Tap(*view._notFreeChange);
  StepFrames(20);
  Tap(*confirm->_okButton);
  EXPECT_EQ(Looks()->GetGender(), 2);
  EXPECT_TRUE(view._notFreeChange->GetGameObject().ActiveSelf());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(CustomizationViewsTest, RowsStepRoundTheirChoicesAndOnlySavingStoresThem) {
  const std::string storedHair = Looks()->GetCustomization(CustomizationType::Hair);
  std::vector<std::string> hairs;
  // The ids are kept in the order the module lists them, which is also the order the row steps
  // through. The first and last entries are therefore the two ends where stepping has to wrap.
  for (const Customization* hair : Looks()->GetByType(CustomizationType::Hair)) hairs.push_back(hair->Id);
  ASSERT_GE(hairs.size(), 2u);
  CustomizationView& view = OpenLooks();
  EXPECT_EQ(heard.opened, 1);
  // The row is held by pointer and its Value changes with each tap, so the loops below read
  // Value->Id afresh every time.
  const CustomizationUnit* hair = view.Row(CustomizationType::Hair);
  ASSERT_NE(hair, nullptr);
  ASSERT_NE(hair->Value, nullptr);
  EXPECT_EQ(hair->Value->Id, storedHair);
  // Next from the last is the first; previous from the first is the last.
  while (hair->Value->Id != hairs.back()) Tap(*hair->_nextBtn);
  Tap(*hair->_nextBtn);
  EXPECT_EQ(hair->Value->Id, hairs.front());
  Tap(*hair->_prevBtn);
  EXPECT_EQ(hair->Value->Id, hairs.back());
  SavePicture("customization_view");

  // Closing keeps the stored looks.
  const std::string chosen = hair->Value->Id;
  Tap(*view._closeBtn);
  EXPECT_EQ(Windows().Get<CustomizationView>(), nullptr);
  EXPECT_EQ(Looks()->GetCustomization(CustomizationType::Hair), storedHair);

  CustomizationView& again = OpenLooks();
  const CustomizationUnit* hairAgain = again.Row(CustomizationType::Hair);
  while (hairAgain->Value->Id != chosen) Tap(*hairAgain->_nextBtn);
  Tap(*again._saveBtn);
  EXPECT_EQ(Looks()->GetCustomization(CustomizationType::Hair), chosen);
  EXPECT_FALSE(Looks()->NeedShowOnStart());
  // The first window was left through its close button and the second through save, hence false
  // and then true.
  EXPECT_EQ(heard.saved, (std::vector<bool>{false, true}));

  // The back key leaves without saving.
  CustomizationView& third = OpenLooks();
  // Moves the row off the stored hair first, so that the back key has an unsaved choice to drop.
  Tap(*third.Row(CustomizationType::Hair)->_nextBtn);
  PressBack();
  StepFrames(2);
  EXPECT_EQ(Windows().Get<CustomizationView>(), nullptr);
  EXPECT_EQ(Looks()->GetCustomization(CustomizationType::Hair), chosen);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(CustomizationViewsTest, AFemaleAvatarDimsTheBeardRowWhoseButtonsDoNotReactAndAnUnknownStoredIdShowsTheFirst) {
  ASSERT_TRUE(Looks().ChangeGender(2));
  // The command stores an id that no hair has. The row cannot find it among its choices and falls
  // back to the first one, which the last line of the test checks.
  Looks().SetCustomization(CustomizationType::Hair, "no_such_hair");
  CustomizationView& view = OpenLooks();
  const CustomizationUnit* beard = view.Row(CustomizationType::Beard);
  ASSERT_NE(beard, nullptr);
  EXPECT_FLOAT_EQ(beard->_image->GetColor().a, 0.5f);
  EXPECT_FALSE(beard->_nextBtn->Enabled());
  const Customization* before = beard->Value;
  // The tap goes to a place on the screen, so with the button disabled it could land on something
  // else, such as a button that closes the window. The next check rules that out before the row is
  // read again.
  Tap(*beard->_nextBtn);
  ASSERT_EQ(Windows().Get<CustomizationView>(), &view) << "the tap reached another button";
  EXPECT_EQ(beard->Value, before);
  EXPECT_FLOAT_EQ(view.Row(CustomizationType::Hair)->_image->GetColor().a, 1.0f);
  ASSERT_NE(view.Row(CustomizationType::Hair)->Value, nullptr);
  EXPECT_EQ(view.Row(CustomizationType::Hair)->Value->Id, Looks()->GetByType(CustomizationType::Hair).front()->Id);
}

}  // namespace
}  // namespace cairn::ui
