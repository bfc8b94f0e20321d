// The not-enough-coins, not-enough-energy and needs-connection dialogs, driven through the
// question dialog's real buttons and, for the energy dialog, a recording stand-in of it; and a
// picture of labels in four languages with a coin price and a timer, and of the coins question.

#include "client/ui/shell/common_dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "client/events/in_game_event_manager.h"
#include "client/core/game_core.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/shell_install.h"
#include "client/ui/shell/shell_links.h"
#include "client/ui/shell/waiting_pop_up.h"
#include "client/ui/yes_no_dialog.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commerce/shop_defs.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/client/ui/test_windows.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using Language = GameLocalization::LanguageType;

// The shop window as far as the dialogs open it.
class ShopUI final : public test::RecordingWindow<ShopUI>, public IShopWindow {
 public:
  // Opens nothing; the requested tab is written as its number into the window's recorded
  // parameters, where the coins test reads "tab 2".
  void OpenWithType(Shop::ShopType tab) override { Parameters.push_back("tab " + std::to_string(static_cast<int>(tab))); }
};

// The energy dialog, recording what it is given.
class RecordingEnergyDialog final : public INotEnoughEnergyDialog {
 public:
  // Declared because the copy constructor below would otherwise suppress it, and AddComponent
  // makes the dialog without arguments.
  RecordingEnergyDialog() = default;
  // Passes on the base part alone, so a copy starts with empty texts, no buttons and a Shown of 0,
  // whatever the original had recorded.
  RecordingEnergyDialog(const RecordingEnergyDialog& original) : INotEnoughEnergyDialog(original) {}
  // Keeps both buttons with their click handlers, so a test can run Yes.Click or No.Click itself
  // without a drawn button.
  void Setup(const std::string& title, const std::string& description, const std::string& titleIcon, Button yes,
             Button no) override {
    Title = title;
    Description = description;
    TitleIcon = titleIcon;
    Yes = std::move(yes);
    No = std::move(no);
  }
  void Show() override { ++Shown; }

  std::string Title, Description, TitleIcon;
  Button Yes, No;
  int Shown = 0;
};

// Writes down each request as the kind's number and the placement, as in "0 DefaultPlacement". No
// advert runs and no reward is granted, so a test sees the request by itself.
struct RecordingAdverts final : IAdvertisementManager {
  void ShowRewarded(VideoReward kind, const std::string& placementId) override {
    Shown.push_back(std::to_string(static_cast<int>(kind)) + " " + placementId);
  }
  std::vector<std::string> Shown;
};

// Turns each of the two energy events into one line of text, so a single comparison covers its
// fields and the order of the events. A flag is written as 0 or 1, and an empty location leaves
// nothing after its equals sign.
struct EnergyEvents {
  void OnShown(const ShowNotEnoughEnergyDialogueEvent& e) {
    Lines.push_back("shown travel=" + std::to_string(e.IsTravel) + " from=" + e.FromLocationID + " to=" + e.ToLocationID +
                    " energy=" + std::to_string(e.EnergyPlayer) + " need=" + std::to_string(e.EnergyNeed));
  }
  void OnRewarded(const ShowRewardedEnergy& e) {
    Lines.push_back("rewarded travel=" + std::to_string(e.IsTravel) + " from=" + e.FromLocationID + " to=" + e.ToLocationID);
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Lines;
  Lifetime lifetime;
};

class CommonDialogsTest : public testsupport::UiTest {
 protected:
  // Sets up what the dialogs reach for by name or type: English texts, a shop window registered
  // under its type, and the recording energy dialog under the resource path. The adverts and the
  // event listener are members, so they already exist when they are handed over here.
  CommonDialogsTest() {
    test::AddBuiltInLanguageDocuments(world);
    GameLocalization::Of(world).ChangeLanguage(Language::en);
    InstallShell(world);
    test::AddWindowTemplate<ShopUI>(world, {0.25f, 0.35f, 0.3f, 1});
    WindowTypes::Of(world).Register<ShopUI>();
    app.Resources().AddTemplate("UI/NotEnoughEnergyDialog",
                                [](engine::GameObject& root) { root.AddComponent<RecordingEnergyDialog>(); });
    // The test keeps its own shared pointer to the same object and reads the requests through it.
    SetAdvertisementManager(world, adverts);
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&EnergyEvents::OnShown>(&events));
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&EnergyEvents::OnRewarded>(&events));
  }

  // Returns the question that is already up; it does not open one. A missing dialog is reported by
  // the EXPECT and then dereferenced all the same, so a test calls Show first.
  YesNoDialog& OpenQuestion() {
    YesNoDialog* dialog = YesNoDialog::Instance(world);
    EXPECT_NE(dialog, nullptr);
    StepFrames(20);  // the slide in
    return *dialog;
  }
  // Steps no further frames after the tap, so a test that waits for the dialog to close runs the
  // time itself.
  void TapButton(const engine::Ref<engine::Button>& button) { TapOn(*button->GetComponent<engine::RectTransform>()); }
  // Takes the last dialog found, which must exist, since back() on an empty list is undefined.
  RecordingEnergyDialog& EnergyDialog() {
    std::vector<RecordingEnergyDialog*> all = world.FindObjectsOfType<RecordingEnergyDialog>();
    EXPECT_FALSE(all.empty());
    return *all.back();
  }
  Commands& Facade() { return game.Facade(); }
  // Through this reference a dot runs a command, as in Energy().SpendEnergy(5), while an arrow
  // reads the module's state, as in Energy()->GetCurrentEnergy().
  EnergyModuleCmd& Energy() { return MemberOf<EnergyModuleCmd>(Facade()); }

  std::shared_ptr<RecordingAdverts> adverts = std::make_shared<RecordingAdverts>();
  EnergyEvents events;
};

TEST_F(CommonDialogsTest, NotEnoughCoinsReplacesAnOpenQuestionAndItsYesOpensTheCoinsTab) {
  YesNoDialog::Show(world, "Travel?", "The raft is ready.", "Go");
  OpenQuestion();
  // Called while the travel question is open, and the texts below show that the new question took
  // its place. The connection dialog in the next test gives way instead.
  YesNoDialogNotEnoughMoney::ShowForNotEnoughInStore(world);
  YesNoDialog& dialog = OpenQuestion();
  EXPECT_EQ(dialog.GetParts().TitleText->GetText(), "Not enough coins");
  EXPECT_EQ(dialog.GetParts().DescriptionText->GetText(), "You need more coins for this. Get some in the shop?");
  EXPECT_EQ(dialog.GetParts().YesText->GetText(), "To the shop");
  EXPECT_EQ(dialog.GetParts().NoText->GetText(), "Cancel");
  SavePicture("not_enough_coins_question");

  TapButton(dialog.GetParts().YesButton);
  ShopUI* shop = Windows().Get<ShopUI>();
  ASSERT_NE(shop, nullptr);
  // The 2 is the number of the shop type that the dialog asked for.
  EXPECT_EQ(shop->Parameters, (std::vector<std::string>{"tab 2"}));

  // Lets the answered question finish closing before the next one is shown.
  RunFor(0.6f);
  YesNoDialogNotEnoughMoney::ShowForNotEnoughInStore(world);
  TapButton(OpenQuestion().GetParts().NoButton);
  RunFor(0.6f);
  EXPECT_FALSE(YesNoDialog::IsActive(world));
  EXPECT_EQ(shop->Parameters.size(), 1u) << "no only closes";
}

TEST_F(CommonDialogsTest, NeedsAConnectionHasOneOkAndIsDroppedWhileAQuestionIsOpen) {
  YesNoDialog::Show(world, "Travel?", "The raft is ready.", "Go");
  // Dropped, not queued: the travel question keeps its title, and once it is destroyed the
  // connection dialog has to be asked for again.
  YesNoDialogNeedConnection::Show(world);
  EXPECT_EQ(OpenQuestion().GetParts().TitleText->GetText(), "Travel?");
  YesNoDialog::DestroyCurrent(world);

  YesNoDialogNeedConnection::Show(world);
  YesNoDialog& dialog = OpenQuestion();
  EXPECT_EQ(dialog.GetParts().TitleText->GetText(), "No connection");
  EXPECT_EQ(dialog.GetParts().YesText->GetText(), "OK");
  EXPECT_FALSE(dialog.GetParts().NoButton->GetGameObject().ActiveSelf());
  TapButton(dialog.GetParts().YesButton);
  RunFor(0.6f);
  EXPECT_FALSE(YesNoDialog::IsActive(world));
}

TEST_F(CommonDialogsTest, TheEnergyOfferWithAdvertPointsRefillsForCoinsOrWatchesAnAdvert) {
  // The offer takes a different form without advert points, so the rest of this test depends on
  // them.
  ASSERT_TRUE(Energy()->HasAdRecoveryPoints()) << "a new game has advert points";
  // Leaves room below the maximum, so the refill at the end has something to restore. The energy
  // is read after this, because the event reports the amount at the time of the offer.
  Energy().SpendEnergy(5);
  const std::uint32_t energy = Energy()->GetCurrentEnergy();
  YesNoDialogNotEnoughMoney::ShowForNotEnoughEnergy(world, 12, "island_2");

  RecordingEnergyDialog& dialog = EnergyDialog();
  EXPECT_EQ(dialog.Shown, 1);
  EXPECT_EQ(dialog.Title, "Out of energy");
  EXPECT_EQ(dialog.Description, "Refill your energy to keep going.");
  EXPECT_EQ(dialog.TitleIcon, "uikit_Energy_Square_icon");
  EXPECT_EQ(dialog.Yes.LeftPart, "Refill");
  // The price and the advert's energy are read from the module, so the check does not depend on
  // the balance values in the data.
  EXPECT_EQ(dialog.Yes.RightPart, std::to_string(Energy()->GetFullRecoveryCost()));
  EXPECT_EQ(dialog.Yes.Icon, "uikit_IconCoin");
  EXPECT_EQ(dialog.No.LeftPart, "Watch");
  EXPECT_EQ(dialog.No.RightPart, std::to_string(Energy()->GetAdEnergyAmount()));
  EXPECT_EQ(dialog.No.Icon, "uikit_Energy_Square_icon");
  // No travel flag was passed, so it is 0, while the target given to the call is still reported.
  // The start comes from the travel module and not from the caller.
  EXPECT_EQ(events.Lines, (std::vector<std::string>{"shown travel=0 from=" +
                                                    MemberOf<GlobalMapTravelModuleCmd>(Facade())->GetFromTravel() +
                                                    " to=island_2 energy=" + std::to_string(energy) + " need=12"}));

  // The second button stands for the advert here: its click reports the event and then asks for a
  // rewarded advert. No energy comes from it, because the recorder grants nothing.
  dialog.No.Click();
  EXPECT_EQ(events.Lines.back(), "rewarded travel=0 from=" + MemberOf<GlobalMapTravelModuleCmd>(Facade())->GetFromTravel() +
                                     " to=island_2");
  EXPECT_EQ(adverts->Shown, (std::vector<std::string>{"0 DefaultPlacement"}));

  // Adds exactly the price of a refill, so it can be paid whatever the starting balance was.
  MemberOf<MoneyModuleCmd>(Facade()).AddMoney(Energy()->GetFullRecoveryCost());
  // Read after the coins were added, so the difference checked below is the refill's price alone.
  const std::int64_t coins = MemberOf<MoneyModuleCmd>(Facade())->GetMoneyAmount();
  dialog.Yes.Click();
  EXPECT_EQ(Energy()->GetCurrentEnergy(), Energy()->GetMaxEnergy());
  EXPECT_EQ(MemberOf<MoneyModuleCmd>(Facade())->GetMoneyAmount(), coins - Energy()->GetFullRecoveryCost());
  // The purchase went through a command, and both cores must have reached the same state from it.
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(CommonDialogsTest, WithoutAdvertPointsTheNoButtonShowsTheWaitAndOnlyCloses) {
  // Uses up the advert points through the real command. The limit of 100 keeps the loop from
  // running forever if they did not run out, and the ASSERT after it catches that case.
  for (int i = 0; i < 100 && Energy()->HasAdRecoveryPoints(); ++i) {
    Energy().AddEnergyByAd();
  }
  ASSERT_FALSE(Energy()->HasAdRecoveryPoints());
  YesNoDialogNotEnoughMoney::ShowForNotEnoughEnergy(world, 3);
  RecordingEnergyDialog& dialog = EnergyDialog();
  EXPECT_EQ(dialog.No.LeftPart, "");
  // Worked out after the dialog was set up but with no frame stepped between, so both texts
  // describe the same remaining time.
  const std::string wait = GameItemExtensions::GetTimerTextFromMsWithFormat(
      world, Energy()->GetTimeToRefreshAdRecoveryPoint());
  EXPECT_EQ(dialog.No.RightPart, "<color=#FF9E6D>" + wait + "</color>");
  EXPECT_EQ(dialog.No.Icon, "Inventory_Icons_WhiteTimer");
  ASSERT_EQ(events.Lines.size(), 1u);
  // The location is followed by a space and the energy field, so "to=" with a space right after it
  // means an empty location.
  EXPECT_NE(events.Lines[0].find(" to= "), std::string::npos) << "not travelling: the empty default";
  // With the wait on show this button has no advert to offer, so neither a rewarded event nor an
  // advert request may follow.
  dialog.No.Click();
  EXPECT_EQ(events.Lines.size(), 1u);
  EXPECT_TRUE(adverts->Shown.empty());
}

TEST_F(CommonDialogsTest, TheWaitingPopUpSpinsWithTheSineOfTimeThenItsResultsOkRunsTheLatestActionOnce) {
  WaitingPopUp& wait = Windows().GetOrCreate<WaitingPopUp>();
  wait.ShowAndWait();
  StepFrames(15);
  WaitingPopUp::Parts& parts = wait.GetParts();
  EXPECT_TRUE(wait.Waiting());
  EXPECT_FALSE(parts.OkButton->GetGameObject().ActiveSelf());
  EXPECT_EQ(parts.ResultTitle->GetText(), "Please wait");
  EXPECT_EQ(parts.ResultDescription->GetText(), "Talking to the server...");
  EXPECT_EQ(parts.ResultImage->GetSprite()->Name(), "wait-pb");
  // The fill follows |sin t| and turns anticlockwise once it shrinks.
  std::vector<bool> clockwise;
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    // Compared after the step, so the image and the test use the same world time.
    EXPECT_NEAR(parts.ResultImage->GetFillAmount(), std::fabs(std::sin(world.Time().Time())), 1e-5f);
    // Stores a direction when it differs from the last one, so the list holds one entry for each
    // run of frames turning the same way.
    if (clockwise.empty() || clockwise.back() != parts.ResultImage->FillClockwise()) {
      clockwise.push_back(parts.ResultImage->FillClockwise());
    }
  }
  // |sin t| changes between growing and shrinking every pi / 2, about 1.57 s. The 120 frames cover
  // about 2 s, so at least one change falls inside them wherever the time started.
  EXPECT_GE(clockwise.size(), 2u) << "two seconds hold a turn of the sine";

  int first = 0;
  int second = 0;
  // Two results arrive before OK is pressed. The second replaces the first one's texts, picture
  // and action, and does not add its action to the first.
  wait.NegativeResult("error_title_key", [&] { ++first; });
  wait.PositiveReslut("success_key", [&] { ++second; });
  StepFrames(2);
  EXPECT_FALSE(wait.Waiting());
  EXPECT_EQ(parts.ResultImage->GetFillAmount(), 1.0f);
  EXPECT_EQ(parts.ResultImage->GetSprite()->Name(), "green-ok-icon");
  EXPECT_EQ(parts.ResultTitle->GetText(), "Done!");
  EXPECT_EQ(parts.ResultDescription->GetText(), "Done!");
  SavePicture("waiting_pop_up_result");
  TapOn(*parts.OkButton->GetComponent<engine::RectTransform>());
  // A second tap, before the pop-up has had time to close, must not run the action again.
  TapOn(*parts.OkButton->GetComponent<engine::RectTransform>());
  RunFor(0.5f);
  EXPECT_EQ(first, 0) << "the earlier handlers are gone";
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(wait.GetGameObject().ActiveSelf());
}

// Labels in English, Russian, Japanese and Thai, each with a coin price and a timer as the shop
// and the map show them.
TEST_F(CommonDialogsTest, APictureOfPricesAndTimersInFourLanguages) {
  engine::RectTransform& rect = engine::ui::CreateElement(Windows().SafeTransform(), "Labels");
  // Anchors at opposite corners with zero offsets stretch the element over the whole safe area, so
  // the dark image becomes the background of the picture.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
  rect.GetGameObject().AddComponent<engine::Image>().SetColor(engine::Color{0.12f, 0.14f, 0.18f, 1});
  ShopResource price;
  price.IsInternal = true;
  price.InternalPrice = 150;
  // The internal price is left at its default, which the formatter shows as the word for free and
  // not as a number.
  ShopResource free;
  free.IsInternal = true;
  const std::int64_t timer = 3'723'000;  // 1 h 2 min 3 s
  GameLocalization& texts = GameLocalization::Of(world);
  std::vector<std::string> shown;
  int row = 0;
  for (Language language : {Language::en, Language::ru, Language::ja, Language::th}) {
    // The language is changed before the line is built, because the texts are looked up while it
    // is put together; a label already made keeps its old text.
    texts.ChangeLanguage(language);
    const std::string line = std::string(GameLocalization::LanguageName(language)) + ": " +
                             texts.Localize("go_to_shop_btn_key") + "  " +
                             GameItemExtensions::GetInternalPriceLocalizedWithIcon(world, price) + " " +
                             GameItemExtensions::GetRichTextSprite(YesNoDialogNotEnoughMoney::_coinIcon) + "  " +
                             GameItemExtensions::GetInternalPriceLocalizedWithIcon(world, free) + "  " +
                             GameItemExtensions::GetTimerText(world, timer);
    engine::RectTransform& labelRect = engine::ui::CreateElement(rect, "Row");
    labelRect.SetAnchorMin({0, 1});
    labelRect.SetAnchorMax({1, 1});
    labelRect.SetPivot({0.5f, 1});
    // The rows hang from the top edge: the first starts 200 below it, the next at 420, 640 and
    // 860. With a height of 160 this leaves 60 between them, and the width of -80 leaves 40 on
    // each side.
    labelRect.SetAnchoredPosition({0, -200.0f - 220.0f * static_cast<float>(row++)});
    labelRect.SetSizeDelta({-80, 160});
    auto& label = labelRect.GetGameObject().AddComponent<engine::RichText>();
    label.SetFontSize(44);
    label.SetColor(engine::Color{1, 1, 1, 1});
    label.SetText(line);
    // The parsed text has the sprite tags taken out but keeps the spaces around them, which is why
    // the expected lines have three spaces after 150: one before the coin and two after it.
    shown.push_back(label.GetParsedText());
    label.SetWordWrap(true);
    EXPECT_EQ(line.find('#'), std::string::npos) << line;
  }
  EXPECT_EQ(shown[0], "en: To the shop  150   Free  1h 2m 3s");
  EXPECT_EQ(shown[1], "ru: В магазин  150   Бесплатно  1 ч 2 мин 3 с");
  EXPECT_EQ(shown[2], "ja: ショップへ  150   無料  1時間2分3秒");
  EXPECT_EQ(shown[3], "th: ไปที่ร้านค้า  150   ฟรี  1 ชม. 2 นาที 3 วินาที");
  StepFrames(2);
  const std::string path = SavePicture("prices_and_timers_in_four_languages");
  // Checks that the picture was really written, since SavePicture gives back a path and not a
  // result.
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

}  // namespace
}  // namespace cairn::ui
