// The shop's shared rules that need no window: the tab enum against the logic's shop types, the
// order of the cells, the price before a discount and its strike-through.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/ui/shop/shop_ui_extensions.h"
#include "logic/commerce/shop_defs.h"

namespace cairn::ui {
namespace {

using Tab = Shop::ShopType;

TEST(ShopUIHelperTest, ConvertsByTheTableAndRejectsWhatHasNoCounterpartNamingShopType) {
  struct Row {
    ShopType Logic;
    Tab UiTab;
  };
  // Each row is checked in both directions, so a pair listed here must be a true inverse. A
  // mapping that holds one way only has to stay out of the table.
  const std::vector<Row> table = {{ShopType::Equip, Tab::Equip},       {ShopType::Resources, Tab::Resources},
                                  {ShopType::Imperials, Tab::Imperials}, {ShopType::Special, Tab::Special},
                                  {ShopType::Exp, Tab::Exp},           {ShopType::Transport, Tab::Transport},
                                  {ShopType::Free, Tab::Free},         {ShopType::Pets, Tab::Pets}};
  for (const Row& row : table) {
    EXPECT_EQ(ShopUIHelper::ToShopTypeFromCommonModules(row.Logic), row.UiTab);
    EXPECT_EQ(ShopUIHelper::ToCommonModulesShopType(row.UiTab), row.Logic);
  }
  // None converts one way only: it becomes SpecialOffer, yet converting SpecialOffer back throws,
  // as checked below.
  EXPECT_EQ(ShopUIHelper::ToShopTypeFromCommonModules(ShopType::None), Tab::SpecialOffer);
  // Gives true only for an out_of_range whose message contains "shopType". A call that returns
  // normally gives false, and an exception of another type escapes the lambda and fails the test.
  auto rejects = [](auto call) {
    try {
      call();
    } catch (const std::out_of_range& e) {
      return std::string(e.what()).find("shopType") != std::string::npos;
    }
    return false;
  };
  EXPECT_TRUE(rejects([] { ShopUIHelper::ToCommonModulesShopType(Tab::MailStorage); }));
  EXPECT_TRUE(rejects([] { ShopUIHelper::ToCommonModulesShopType(Tab::SpecialOffer); }));
  // Casts build values outside the table, showing that an unmapped number throws instead of
  // passing through as an enum value.
  EXPECT_TRUE(rejects([] { ShopUIHelper::ToCommonModulesShopType(static_cast<Tab>(10)); }));
  EXPECT_TRUE(rejects([] { ShopUIHelper::ToShopTypeFromCommonModules(static_cast<ShopType>(9)); }));
  EXPECT_TRUE(rejects([] { ShopUIHelper::ToShopTypeFromCommonModules(static_cast<ShopType>(-1)); }));
}

// Sets just the fields the ordering reads plus the id; the rest keep their ShopResource defaults,
// so a test that needs a price or a discount must set it itself.
ShopResource Entry(const std::string& id, int order, bool special = false, bool pack = false) {
  ShopResource entry;
  entry.Id = id;
  entry.ShopOrder = order;
  entry.IsSpecialOffer = special;
  entry.IsPack = pack;
  return entry;
}

TEST(ShopResourceComparerTest, OrdersByShopOrderThenPremiumSpecialOfferAndPackFirstAsAStrictWeakOrder) {
  // A special offer of order 5, a plain entry of order 1 and a premium entry of order 3 went in a
  // circle under the pairwise rules; by one key they are simply 1, 3, 5.
  const ShopResource special = Entry("special", 5, true);
  const ShopResource plain = Entry("plain", 1);
  PremiumShopResource premium;
  premium.Id = "premium";
  premium.ShopOrder = 3;
  const ShopResourceComparer less;
  EXPECT_TRUE(less(&plain, &premium));
  EXPECT_TRUE(less(&premium, &special));
  EXPECT_TRUE(less(&plain, &special));
  EXPECT_FALSE(less(&special, &plain));

  // Equal ShopOrder: premium, then special offer, then pack, then the rest.
  const ShopResource tieSpecial = Entry("tie_special", 2, true);
  const ShopResource tiePack = Entry("tie_pack", 2, false, true);
  const ShopResource tiePlain = Entry("tie_plain", 2);
  PremiumShopResource tiePremium;
  tiePremium.Id = "tie_premium";
  tiePremium.ShopOrder = 2;
  // Base pointers let premium and ordinary entries sort in one list. Sorting moves only the
  // pointers, so the entries above must outlive the vector.
  std::vector<const InappShopItem*> items = {&tiePlain, &special, &tiePack, &plain, &tieSpecial, &tiePremium, &premium};
  std::sort(items.begin(), items.end(), less);
  std::vector<std::string> ids;
  for (const InappShopItem* item : items) ids.push_back(item->Id);
  EXPECT_EQ(ids, (std::vector<std::string>{"plain", "tie_premium", "tie_special", "tie_pack", "tie_plain", "premium", "special"}));
  // Irreflexive and asymmetric over every pair.
  for (const InappShopItem* x : items) {
    // std::sort has undefined behaviour if an item compares less than itself or two items each
    // compare less than the other, so a change to the comparer must keep both checks passing.
    EXPECT_FALSE(less(x, x));
    for (const InappShopItem* y : items) EXPECT_FALSE(less(x, y) && less(y, x)) << x->Id << " " << y->Id;
  }
}

TEST(ShopOldPriceTest, DividesInSinglePrecisionRoundsHalvesToEvenAndShowsNothingForAWholeDiscount) {
  struct Row {
    uint32_t Price;
    int Discount;
    std::string Text;
  };
  // The texts follow price / (1 - discount / 100): 90 at 30 is 90 / 0.7 = 128.571, cut to two
  // decimals, while 100 at 20 is exactly 125 and gets no trailing zeros. At 100 the divisor would
  // be zero and at 150 negative, so both give an empty text.
  const std::vector<Row> table = {
      {90, 30, "128.57"}, {100, 20, "125"}, {10, 50, "20"}, {1, 99, "100"}, {100, 100, ""}, {100, 150, ""},
  };
  for (const Row& row : table) {
    EXPECT_EQ(ShopUiExtensions::PriceBeforeDiscount(row.Price, row.Discount), row.Text) << row.Price << " at " << row.Discount;
  }
  ShopResource entry = Entry("axe", 1);
  entry.IsInternal = true;
  // GetOldPrice takes its price from this field for an entry sold for coins, then appends the coin
  // sprite tag to the number.
  entry.InternalPrice = 90;
  EXPECT_EQ(ShopUiExtensions::GetOldPrice(entry, 30), "128.57 <sprite=\"CAIRN\" name=\"coin\">");
  // Without a discount there is no old price to show, so the result is empty rather than "90" with
  // a coin.
  EXPECT_EQ(ShopUiExtensions::GetOldPrice(entry, 0), "");
  EXPECT_EQ(ShopUiExtensions::GetOldPrice(entry, 100), "");
}

TEST(ShopOldPriceTest, TheStrikeThroughFollowsEveryCharacterWithTheLongStroke) {
  // CC B6 is the UTF-8 form of the combining stroke U+0336. The literal is split because a hex
  // escape takes in every hex digit that follows, so an unsplit "2" would become part of \xB6.
  EXPECT_EQ(ShopUiExtensions::StrikeThrough("12"), "1\xCC\xB6" "2\xCC\xB6");
  EXPECT_EQ(ShopUiExtensions::StrikeThrough("\xC3\xA9"), "\xC3\xA9\xCC\xB6");  // one stroke after a two-byte letter
  EXPECT_EQ(ShopUiExtensions::StrikeThrough(""), "");
}

TEST(ShopDiscountTest, OnlyAnOfferOrADiscountedEntryThatIsNotFreeHasOne) {
  SpecialOfferConfig offer;
  offer.Discount = 40;
  ShopResource entry = Entry("e", 1);
  entry.IsInternal = true;
  entry.InternalPrice = 10;
  // The offer's 40 is ignored because the entry is not marked as a special offer, and its own
  // discount is still 0.
  EXPECT_EQ(ShopUiExtensions::GetDiscount(entry, &offer), 0);
  entry.Discount = 15;
  EXPECT_EQ(ShopUiExtensions::GetDiscount(entry, &offer), 15);
  entry.IsSpecialOffer = true;
  // Once the entry is marked, the offer's 40 replaces the entry's own 15; with no offer passed,
  // the 15 applies again.
  EXPECT_EQ(ShopUiExtensions::GetDiscount(entry, &offer), 40);
  EXPECT_EQ(ShopUiExtensions::GetDiscount(entry, nullptr), 15);
  // A zero price overrides both sources: the entry is still marked and the offer still says 40,
  // yet the discount is 0.
  entry.InternalPrice = 0;
  EXPECT_EQ(ShopUiExtensions::GetDiscount(entry, &offer), 0);
}

}  // namespace
}  // namespace cairn::ui
