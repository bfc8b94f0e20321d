// The addresses the shell hands to the system: the mail escaping, and the refusal of web and
// mail addresses of other kinds, which a replaced language document could carry.

#include "client/ui/shell/outside_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

TEST(EscapeForMailTest, SpacesBecomePercentTwentyAndTheRestIsFormEncoded) {
  EXPECT_EQ(EscapeForMail("Cairn Survival help request from Player1"), "Cairn%20Survival%20help%20request%20from%20Player1");
  EXPECT_EQ(EscapeForMail("Cairn Survival help request from Ann"), "Cairn%20Survival%20help%20request%20from%20Ann");
  // A real plus must become %2B before spaces are dealt with. Form encoding writes a space as a
  // plus, which a mail address would show as a plus, so spaces end up as %20.
  EXPECT_EQ(EscapeForMail("a+b & c"), "a%2Bb%20%26%20c");
}

class OutsideLinksTest : public engine::test::EngineTest {};

TEST_F(OutsideLinksTest, OnlyHttpsPagesAndPlainMailAddressesAreOpened) {
  struct Case {
    std::string url;
    bool opened;
  };
  // The refused rows differ in kind: another scheme, a scheme with no host after it, a space
  // inside the address, and nothing at all.
  const std::vector<Case> pages = {
      {"https://cairn.example.com/privacy", true},
      {"http://cairn.example.com/privacy", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"intent://scan/#Intent;end", false},
      {"https://", false},
      {"https://cairn.example.com/a b", false},
      {"", false},
  };
  for (const Case& c : pages) {
    // Cleared for each row, so the count below is this row's alone: one address when opened, none
    // when refused.
    host.OpenedUrls.clear();
    EXPECT_EQ(OpenWebPage(world, c.url, "the test"), c.opened) << c.url;
    EXPECT_EQ(host.OpenedUrls.size(), c.opened ? 1u : 0u) << c.url;
    // A refusal leaves exactly one error, and taking it here keeps it out of the next row's count.
    EXPECT_EQ(TakeErrors().size(), c.opened ? 0u : 1u) << c.url;
  }
  // A question mark or ampersand in the address would begin mail fields of its own, such as a copy
  // to others, so both are refused, as are a second at sign and a host without a dot.
  const std::vector<Case> mails = {
      {"help@cairn.example.com", true},
      {"help@cairn.example.com?cc=all@example.com", false},
      {"help@cairn.example.com&body=x", false},
      {"help", false},
      {"a@b@c.com", false},
      {"help@localhost", false},
      {"he lp@cairn.example.com", false},
  };
  for (const Case& c : mails) {
    host.OpenedUrls.clear();
    EXPECT_EQ(OpenMail(world, c.url, "Hi there", "Body", "the test"), c.opened) << c.url;
    EXPECT_EQ(TakeErrors().size(), c.opened ? 0u : 1u) << c.url;
  }
  host.OpenedUrls.clear();
  // The address stays as it is, while subject and body are escaped separately, so the separators
  // between them remain plain.
  OpenMail(world, "help@cairn.example.com", "Cairn Survival help request from Player1", "Describe your problem here.", "the test");
  EXPECT_EQ(host.OpenedUrls, (std::vector<std::string>{
                                 "mailto:help@cairn.example.com?subject=Cairn%20Survival%20help%20request%20from%20Player1"
                                 "&body=Describe%20your%20problem%20here."}));
}

}  // namespace
}  // namespace cairn::ui
