#include "net/auth/http_client.h"

#include <cctype>
#include <map>
#include <memory>

#include "platform/http/curl_setup.h"

namespace cairn::auth {
namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// Keeps the reason phrase of the last status line (a redirect or 100 may come first).
size_t ReadHeader(char* data, size_t size, size_t count, void* target) {
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    auto& reason = *static_cast<std::string*>(target);
    reason.clear();
    const auto first = line.find(' ');
    const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second != std::string_view::npos) {
      auto rest = line.substr(second + 1);
      while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
      reason = std::string(rest);
    }
  }
  return size * count;
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += Hex[b >> 4];
      out += Hex[b & 15];
    }
  }
  return out;
}

std::string FormEncode(const FormFields& fields) {
  std::string out;
  for (const auto& [key, value] : fields) {
    if (!out.empty()) out += '&';
    out += PercentEncode(key);
    out += '=';
    out += PercentEncode(value);
  }
  return out;
}

std::string StatusName(long status) {
  static const std::map<long, std::string> Names{
      {200, "OK"},           {201, "Created"},        {202, "Accepted"},          {204, "NoContent"},
      {400, "BadRequest"},   {401, "Unauthorized"},   {403, "Forbidden"},         {404, "NotFound"},
      {405, "MethodNotAllowed"}, {408, "RequestTimeout"}, {409, "Conflict"},      {429, "TooManyRequests"},
      {500, "InternalServerError"}, {501, "NotImplemented"}, {502, "BadGateway"},
      {503, "ServiceUnavailable"}, {504, "GatewayTimeout"}};
  const auto found = Names.find(status);
  return found == Names.end() ? std::to_string(status) : found->second;
}

HttpReply HttpClient::Get(std::string_view url) const { return Send("GET", url, {}, {}); }

HttpReply HttpClient::Post(std::string_view url, std::string_view body, std::string_view contentType) const {
  return Send("POST", url, body, contentType);
}

HttpReply HttpClient::PostForm(std::string_view url, const FormFields& fields) const {
  return Send("POST", url, FormEncode(fields), "application/x-www-form-urlencoded");
}

HttpReply HttpClient::Send(std::string_view method, std::string_view url, std::string_view body,
                           std::string_view contentType) const {
  if (disposed_) throw HttpError("The HTTP client has been released.");
  // The address is never put in the error: it may carry a query built from player input.
  if (!http::IsAllowedUrl(url)) throw HttpError("Refused to send over plain HTTP to a remote host.");
  http::InitCurl();
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) throw HttpError("Could not start an HTTP exchange.");
  const std::string address(url);
  HttpReply reply;
  curl_slist* headers = nullptr;
  const auto addHeader = [&headers](const std::string& header) {
    if (auto* grown = curl_slist_append(headers, header.c_str())) headers = grown;
  };
  if (!bearer_.empty()) addHeader("Authorization: Bearer " + bearer_);
  // An empty content type is sent as none at all (curl would otherwise pick a form type).
  addHeader(contentType.empty() ? std::string("Content-Type:") : "Content-Type: " + std::string(contentType));
  addHeader("Expect:");
  curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
  http::ExchangeLimits limits;
  limits.Timeout = timeout_;
  http::ApplyExchangeSettings(curl.get(), limits);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply.Body);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, &ReadHeader);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &reply.Reason);
  if (method == "POST") {
    curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    // Never a null body: curl would read the body from stdin then.
    static const char Empty[] = "";
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.empty() ? Empty : body.data());
  }
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
  const CURLcode code = curl_easy_perform(curl.get());
  curl_slist_free_all(headers);
  if (code != CURLE_OK) throw HttpError(std::string("HTTP exchange failed: ") + curl_easy_strerror(code));
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reply.Status);
  return reply;
}

}  // namespace cairn::auth
