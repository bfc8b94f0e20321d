#include "platform/json/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

namespace cairn {
namespace {

// What a refusal says, or "" when the text reads.
std::string Refusal(const std::string& text) {
  try {
    (void)ParseBoundedJsonOfUniqueMembers(text, std::size_t{1} << 20, 8);
  } catch (const BoundedJsonError& e) {
    return e.what();
  }
  return {};
}

// Mended: the parser's message quoted the token it had read whole, which may be the rest of the
// document and hold any byte (100 KB of an unclosed text made an error line of 100 KB). Every
// quote of the text is cut and escaped; the message around it stays as the parser put it.
TEST(BoundedJson, ARefusalQuotesTheTextItReadCutAndEscaped) {
  const std::string x(100000, 'x');
  struct Case {
    const char* name;
    std::string text;
    std::string quote;  // the text's quote in the message
  };
  const Case cases[] = {
      {"an unclosed text", "[\"" + x, "; last read: '\"" + std::string(119, 'x') + "...' (100001 bytes)"},
      {"a number too large", "[1e" + std::string(100000, '9') + "]",
       "number overflow parsing '1e" + std::string(118, '9') + "...' (100002 bytes)"},
      {"bytes that are no text", "[\"\x7f\xff\"]", "; last read: '\"\\u007f\\xff'"},
      {"a literal cut short where a colon goes", "{\"a\" tru", "; last read: '\"a\" tru'; expected ':'"},
      {"a text that holds the words the parser puts after a quote", "[\"abc'; expected " + x + "\x01",
       "; last read: '\"abc\\'; expected " + std::string(104, 'x') + "...' (100024 bytes)"},
      {"a member given twice", "{\"" + x + "\": 1, \"" + x + "\": 2}",
       "member \"" + std::string(120, 'x') + "...\" (100000 bytes) given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string refusal = Refusal(c.text);
    EXPECT_NE(refusal.find(c.quote), std::string::npos) << refusal;
    EXPECT_LT(refusal.size(), 400u) << refusal;
    for (const char ch : refusal) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << refusal;
  }
}

}  // namespace
}  // namespace cairn
