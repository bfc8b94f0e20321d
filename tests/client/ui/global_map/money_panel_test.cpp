// The coin panel over a locally booted game: it shows the whole balance as it becomes active,
// counts a change over its add time to the exact new balance (past what 32 bits hold), swells and
// tints the label green for a gain and red for a loss, waits with the count while a question
// dialog is open, and a second change counts on from the first one's balance.

#include "client/ui/global_map/money_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "client/ui/template_parts.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commerce/money_module.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class MoneyPanelTest : public testsupport::UiTest {
 protected:
  MoneyPanel& Panel() {
    engine::Canvas& canvas = engine::ui::CreateCanvas(world, "Screen");
    engine::RectTransform& coins = Anchored(canvas.Rect(), "Coins", {0.5f, 0.5f}, {0, 0}, {320, 90});
    coins.GetGameObject().SetActive(false);
    auto& panel = coins.GetGameObject().AddComponent<MoneyPanel>();
    panel._countLabel = &Label(coins, "Count", 34, engine::TextAnchor::MiddleCenter);
    panel._countLabel->SetColor(kOwn);
    engine::Text* plus = nullptr;
    panel._plusButton = &TextButton(coins, "Plus", {1, 0.5f}, {-45, 0}, {70, 70}, {0.2f, 0.6f, 0.3f, 1}, plus);
    coins.GetGameObject().SetActive(true);
    return panel;
  }
  MoneyModuleCmd& Money() { return MemberOf<MoneyModuleCmd>(game.Facade()); }
  std::string Shown(MoneyPanel& panel) { return panel._countLabel->GetText(); }

  static constexpr engine::Color kOwn{1.0f, 0.85f, 0.3f, 1.0f};
};

TEST_F(MoneyPanelTest, AGainCountsUpToTheWholeBalanceAndFlashesGreenThenBackToItsOwnLook) {
  const int64_t start = Money()->GetMoneyAmount();
  Money().AddMoney(4'000'000'000u);
  MoneyPanel& panel = Panel();
  StepFrames(1);
  EXPECT_EQ(Shown(panel), std::to_string(start + 4'000'000'000));
  Money().AddMoney(4'000'000'000u);
  StepFrames(6);  // the 50 ms pause and a little of the count
  const std::string midway = Shown(panel);
  EXPECT_NE(midway, std::to_string(start + 4'000'000'000));
  EXPECT_NE(midway, std::to_string(start + 8'000'000'000));
  RunFor(0.4f);
  EXPECT_EQ(Shown(panel), std::to_string(start + 8'000'000'000)) << "past 32 bits, to the unit";
  RunFor(0.15f);
  const engine::Color tinted = panel._countLabel->GetColor();
  EXPECT_GT(tinted.g, tinted.r) << "towards green";
  EXPECT_GT(panel._countLabel->GetTransform().LocalScale().x, 1.0f);
  RunFor(0.7f);
  EXPECT_EQ(panel._countLabel->GetColor(), kOwn);
  EXPECT_FLOAT_EQ(panel._countLabel->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(MoneyPanelTest, ALossTintsRedAndTheCountWaitsWhileAQuestionDialogIsOpen) {
  Money().AddMoney(500u);
  const int64_t had = Money()->GetMoneyAmount();
  MoneyPanel& panel = Panel();
  StepFrames(1);
  YesNoDialog::Show(world, "Title", "Question", "Yes");
  StepFrames(2);
  ASSERT_TRUE(YesNoDialog::IsActive(world));
  ASSERT_TRUE(Money().SpendMoney(200u));
  RunFor(1.0f);
  EXPECT_EQ(Shown(panel), std::to_string(had)) << "not while the dialog is open";
  EXPECT_TRUE(panel.IsCountPending());
  YesNoDialog::DestroyCurrent(world);
  RunFor(0.6f);
  EXPECT_EQ(Shown(panel), std::to_string(had - 200));
  const engine::Color tinted = panel._countLabel->GetColor();
  EXPECT_GT(tinted.r, tinted.g) << "towards red";
}

TEST_F(MoneyPanelTest, ASecondChangeCountsOnFromTheFirstOnesBalance) {
  MoneyPanel& panel = Panel();
  StepFrames(1);
  EXPECT_EQ(Shown(panel), std::to_string(Money()->GetMoneyAmount()));
  const int64_t start = Money()->GetMoneyAmount();
  Money().AddMoney(100u);
  StepFrames(8);
  Money().AddMoney(50u);
  EXPECT_EQ(panel.LastAmount(), start + 150);
  RunFor(1.5f);
  EXPECT_EQ(Shown(panel), std::to_string(start + 150));
  EXPECT_EQ(panel._countLabel->GetColor(), kOwn);
}

}  // namespace
}  // namespace cairn::ui
