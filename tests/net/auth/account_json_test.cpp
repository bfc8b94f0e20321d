// The HTTP client's refusals and encodings, and the readers of the service's replies.

#include <gtest/gtest.h>

#include "net/auth/account_config.h"
#include "net/auth/account_json.h"
#include "net/auth/http_client.h"

namespace cairn::auth {
namespace {

TEST(HttpClientTest, APlainRemoteAddressIsRefusedBeforeSending) {
  HttpClient client;
  // The refusal is thrown from Get itself as an HttpError, so a caller meets it as an exception
  // and not as a status code.
  EXPECT_THROW(client.Get("http://auth.example.com/"), HttpError);
}

TEST(HttpClientTest, EncodingsAndStatusNames) {
  // The tilde passes through untouched, while space, ampersand, equals sign and slash become %20,
  // %26, %3D and %2F.
  EXPECT_EQ(PercentEncode("Ash & Moss=1/2~"), "Ash%20%26%20Moss%3D1%2F2~");
  // Keys are encoded as well as values, and a space becomes %20 instead of a plus sign, so the
  // pair "b c" and "&" turns into b%20c=%26.
  EXPECT_EQ(FormEncode({{"a", "1"}, {"b c", "&"}}), "a=1&b%20c=%26");
  EXPECT_EQ(StatusName(204), "NoContent");
  EXPECT_EQ(StatusName(500), "InternalServerError");
  // A code without a known name falls back to its digits.
  EXPECT_EQ(StatusName(299), "299");
}

TEST(AccountJsonTest, Discovery) {
  EXPECT_EQ(ParseDiscoveryTokenEndpoint(R"({"token_endpoint":"https://a.example/connect/token"})"),
            "https://a.example/connect/token");
  // The inputs fail for different reasons: no text, a root that is not an object, a missing key, a
  // value that is not a string, an empty address, and an address that is not HTTPS.
  for (const char* bad : {"", "[]", "{}", R"({"token_endpoint":7})", R"({"token_endpoint":""})",
                          R"({"token_endpoint":"http://a.example/t"})"})
    EXPECT_THROW(ParseDiscoveryTokenEndpoint(bad), std::invalid_argument) << bad;
}

TEST(AccountJsonTest, TokenReplies) {
  const auto ok = ParseTokenReply(R"({"access_token":"t1","expires_in":3600})");
  EXPECT_EQ(ok.AccessToken, std::optional<std::string>("t1"));
  EXPECT_FALSE(ok.Error);
  // A refusal by the service is ordinary data in Error with AccessToken left empty; the reader
  // throws only when the reply cannot be understood, as in the two cases below.
  const auto refused = ParseTokenReply(R"({"error":"invalid_grant","error_description":"x"})");
  EXPECT_FALSE(refused.AccessToken);
  EXPECT_EQ(refused.Error, std::optional<std::string>("invalid_grant"));
  EXPECT_THROW(ParseTokenReply("not json"), std::invalid_argument);
  EXPECT_THROW(ParseTokenReply(R"({"access_token":1})"), std::invalid_argument);
}

TEST(AccountJsonTest, SmallerRecords) {
  // One value that is not a string rejects the whole object; the good entry "a" is not returned on
  // its own.
  EXPECT_THROW(ParseStringObject(R"({"a":"1","b":2})"), std::invalid_argument);
  EXPECT_EQ(ParseIntrospectionSubject(R"({"active":true,"sub":"u1"})"), std::optional<std::string>("u1"));
  // The subject of an inactive token is withheld even though the reply carries one.
  EXPECT_FALSE(ParseIntrospectionSubject(R"({"active":false,"sub":"u1"})"));
  // An explicit null reads as an absent value, not as an error.
  const auto ab = ParseAbTestValues(R"({"BUNDLE":"b","definition":null})");
  EXPECT_EQ(ab.Bundle, std::optional<std::string>("b"));
  EXPECT_FALSE(ab.Definition);
  // A missing history is an empty list, but a history holding a non-string element is refused.
  const auto history = ParseAbTestHistory(R"({"current":"c"})");
  EXPECT_TRUE(history.History.empty());
  EXPECT_THROW(ParseAbTestHistory(R"({"history":[1]})"), std::invalid_argument);
  EXPECT_EQ(ParseStringArray(R"(["a","b"])"), (std::vector<std::string>{"a", "b"}));
  EXPECT_THROW(ParseStringArray("{}"), std::invalid_argument);
}

TEST(AccountSecretsTest, SecretsAreReadFromTheirOwnFileAndNeverQuoted) {
  // IntrospectionSecret may be missing and then reads as empty, while the input further down,
  // which lacks MobileClientSecret, is refused.
  const auto secrets = ParseAccountSecrets(R"({"ClientSecret":"c","MobileClientSecret":"m"})");
  EXPECT_EQ(secrets.ClientSecret, "c");
  EXPECT_EQ(secrets.MobileClientSecret, "m");
  EXPECT_EQ(secrets.IntrospectionSecret, "");
  try {
    ParseAccountSecrets(R"({"ClientSecret":"hunter2secret"})");
    FAIL();
  } catch (const std::invalid_argument& e) {
    // The exception text may end up in a log, so it must not repeat the value that was being read.
    EXPECT_EQ(std::string(e.what()).find("hunter2secret"), std::string::npos);
  }
  EXPECT_THROW(LoadAccountSecrets("/nonexistent/secrets.json"), std::invalid_argument);
}

}  // namespace
}  // namespace cairn::auth
