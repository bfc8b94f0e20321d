// The reward cell: the more-rewards text alone, the count background, the rarity background,
// the lock, and the count animation that restores its scales and colour on every restart.

#include "client/ui/quests/reward_element.h"

#include <gtest/gtest.h>

#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class RewardElementTest : public testsupport::UiTest {
 protected:
  // The canvas is a default member initializer, so it exists before this body runs and can parent
  // the cell. The pointers to the cell's parts stay null until they are copied here from its
  // private references, so a test reads them after construction.
  RewardElementTest() : UiTest(testsupport::ItemUiDefinitions()) {
    testsupport::AddItemIcons(world, *testsupport::ItemUiDefinitions());
    element = &MakeRewardElement(canvas.Rect(), "Reward");
    rarity = element->_rarityImage.Get();
    icon = element->_itemImg.Get();
    countBg = element->_countBg.Get();
    count = element->_countLabel.Get();
    more = element->_moreRewardText.Get();
    lock = element->_lockIcon.Get();
  }
  // The lookup result is dereferenced unchecked, so the id must be one that ItemUiDefinitions
  // holds.
  const GameItemDef& Item(const char* id) const {
    return *GameCore::Instance(world)->GetDefinitions()->Get<GameItemDef>(std::string_view(id));
  }

  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
  engine::Image *rarity = nullptr, *icon = nullptr, *countBg = nullptr, *lock = nullptr;
  engine::RichText *count = nullptr, *more = nullptr;
  RewardElement* element = nullptr;
};

TEST_F(RewardElementTest, TheOverloadsDrawIconCountLockAndRarity) {
  // This overload takes the count as text, and an empty string means no count.
  element->SetReward(Item("reed_helm"), "", 1.0f, true);
  EXPECT_FALSE(countBg->GetGameObject().ActiveSelf()) << "an empty count hides its background";
  EXPECT_TRUE(lock->GetGameObject().ActiveSelf());
  EXPECT_TRUE(rarity->GetGameObject().ActiveSelf()) << "the helm is common";
  EXPECT_NE(icon->GetSprite(), nullptr);

  // The overload with a number has no lock argument, so the lock switched on by the previous call
  // has to survive. Its 0.5 goes to the alpha of both the icon and the count.
  element->SetReward(Item("wood"), 7, 0.5f);
  EXPECT_EQ(count->GetText(), "7");
  EXPECT_TRUE(countBg->GetGameObject().ActiveSelf());
  EXPECT_TRUE(lock->GetGameObject().ActiveSelf()) << "left as it was";
  EXPECT_FALSE(rarity->GetGameObject().ActiveSelf()) << "wood has no rarity";
  EXPECT_FLOAT_EQ(icon->GetColor().a, 0.5f);
  EXPECT_FLOAT_EQ(count->GetColor().a, 0.5f);

  // The icon and the count are hidden through alpha 0 here, so the next SetReward has to bring
  // their alpha back.
  element->SetMoreReward(3);
  EXPECT_EQ(more->GetText(), "+3");
  EXPECT_FLOAT_EQ(icon->GetColor().a, 0.0f);
  EXPECT_FLOAT_EQ(count->GetColor().a, 0.0f);
  // A null item is accepted, and the other arguments still apply: the lock goes off and the text
  // is cleared.
  element->SetReward(nullptr, "2", 1.0f, false);
  EXPECT_EQ(more->GetText(), "") << "a new reward clears it";
  EXPECT_FALSE(lock->GetGameObject().ActiveSelf());
}

TEST_F(RewardElementTest, ARestartedCountAnimationRestoresScaleAndColourAndEndsOnTheNewCount) {
  element->SetReward(Item("wood"), 5, 1.0f);
  element->PlayAddCountAnimation(5, 12);
  // At 0.3 s the first run is still in its icon pulse, so the restart below catches the scale away
  // from 1. Without the restore, the second run would take the enlarged scale as its base.
  RunFor(0.3f);
  EXPECT_GT(icon->GetTransform().LocalScale().x, 1.0f) << "the icon pulses first";
  element->PlayAddCountAnimation(5, 12);
  EXPECT_FLOAT_EQ(icon->GetTransform().LocalScale().x, 1.0f) << "restored at the restart";
  // By 0.6 s after the restart the number has left its starting 5, and by 2.1 s the whole
  // animation has ended.
  RunFor(0.6f);
  EXPECT_NE(count->GetText(), "5");
  RunFor(1.5f);
  EXPECT_EQ(count->GetText(), "12");
  EXPECT_NEAR(icon->GetTransform().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(count->GetTransform().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(count->GetColor().g, 1.0f, 1e-4f);
  EXPECT_NEAR(count->GetColor().r, 1.0f, 1e-4f) << "the flash is back to white";
}

}  // namespace
}  // namespace cairn::ui
