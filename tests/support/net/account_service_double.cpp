/*
 * Runs a cpp-httplib server on its own thread and answers GET and POST from a table of canned
 * replies keyed by exact path. One handler decodes the request, records it, copies the reply and
 * then sends it. The request log and the reply table are shared between server and test threads
 * under one mutex. The constructor binds, fills the table and only then starts the thread; the
 * destructor stops the listener and joins it.
 */
#include "support/net/account_service_double.h"

#include <httplib.h>

#include <stdexcept>

namespace cairn::test {

// Defined here so that the header needs no httplib include.
struct AccountServiceDouble::Server {
  httplib::Server Http;
};

namespace {

// A missing key and a key with an empty value both come back as an empty string; look at the map
// itself to tell them apart.
std::string First(const std::multimap<std::string, std::string>& values, std::string_view key) {
  const auto found = values.find(std::string(key));
  return found == values.end() ? std::string() : found->second;
}

}  // namespace

std::string AccountServiceDouble::Request::QueryValue(std::string_view key) const { return First(Query, key); }
std::string AccountServiceDouble::Request::FormValue(std::string_view key) const { return First(Form, key); }

AccountServiceDouble::AccountServiceDouble() : server_(std::make_unique<Server>()) {
  const auto handle = [this](const httplib::Request& in, httplib::Response& out) {
    Request request;
    request.Method = in.method;
    request.Path = in.path;
    request.Body = in.body;
    request.Authorization = in.get_header_value("Authorization");
    request.ContentType = in.get_header_value("Content-Type");
    // The query is parsed from the raw target and the form from the body, so a value sent in the
    // wrong place does not show up in the other map.
    if (const auto query = in.target.find('?'); query != std::string::npos) {
      httplib::Params params;
      httplib::detail::parse_query_text(in.target.substr(query + 1), params);
      request.Query.insert(params.begin(), params.end());
    }
    // A prefix test, because the header may go on with parameters such as a charset.
    if (request.ContentType.starts_with("application/x-www-form-urlencoded")) {
      httplib::Params params;
      httplib::detail::parse_query_text(in.body, params);
      request.Form.insert(params.begin(), params.end());
    }
    Reply reply;
    {
      // The lock covers recording and copying the reply but not the delay below, so one slow path
      // does not hold up other requests or a test calling SetReply.
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      const auto found = replies_.find(in.path);
      // A path without an entry gets a 404 with an empty body, and the request is still recorded.
      reply = found == replies_.end() ? Reply{404, "", "text/plain", {}} : found->second;
    }
    if (reply.Delay.count() > 0) std::this_thread::sleep_for(reply.Delay);
    out.status = reply.Status;
    out.set_content(reply.Body, reply.ContentType.c_str());
  };
  server_->Http.Get(".*", handle);
  server_->Http.Post(".*", handle);
  port_ = server_->Http.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("The account service double could not bind.");

  // The port is known only after binding, and the discovery document below embeds it. Filling the
  // table needs no lock, as the listening thread has not started yet.
  const std::string base = BaseUrl();
  replies_ = {
      {"/account/InternalSigIn", {200, "", "text/plain", {}}},
      {"/account/ExternalSigIn", {200, R"({"access_token":"social-token-1","token_type":"Bearer"})", "application/json", {}}},
      {"/.well-known/openid-configuration",
       {200, R"({"issuer":")" + base + R"(","token_endpoint":")" + base + R"(/connect/token"})", "application/json", {}}},
      {"/connect/token", {200, R"({"access_token":"device-token-1","token_type":"Bearer","expires_in":3600})", "application/json", {}}},
      {"/connect/introspect", {200, R"({"active":true,"sub":"user-42"})", "application/json", {}}},
      {"/PlayerInfo/State", {200, "[]", "application/json", {}}},
      {"/PlayerInfo/ExecuteCommands", {200, "", "text/plain", {}}},
      {"/NickName/Get", {200, "Wanderer", "text/plain", {}}},
      {"/NickName/Set/", {200, "", "text/plain", {}}},
      {"/NickName/GetUniqueNicknames/", {200, R"(["Wanderer7","Wanderer8"])", "application/json", {}}},
      {"/AbTesting/Configuration", {200, R"({"bundle":"bundle_b","Definition":"defs.7.3"})", "application/json", {}}},
      {"/AbTesting/History", {200, R"({"history":["a","b"],"current":"b"})", "application/json", {}}},
      {"/Analytics/CreateMarker/", {200, "", "text/plain", {}}},
  };
  thread_ = std::thread([this] { server_->Http.listen_after_bind(); });
  // Bounded: the listener is ready once it runs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Returning earlier would let the destructor call stop() before the listener is up. When the
  // deadline passes, construction still completes without an error.
  while (!server_->Http.is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

AccountServiceDouble::~AccountServiceDouble() {
  // stop() makes listen_after_bind return, which lets the join finish. Handlers use this object's
  // members, so the thread has to end before they are destroyed.
  server_->Http.stop();
  if (thread_.joinable()) thread_.join();
}

std::string AccountServiceDouble::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void AccountServiceDouble::SetReply(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  // Replaces the whole entry, including status, content type and delay. A request that already
  // copied its reply keeps the old one.
  replies_[path] = std::move(reply);
}

std::vector<AccountServiceDouble::Request> AccountServiceDouble::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Matches the whole path without its query, so "/NickName/Get" does not pick up
// "/NickName/GetUniqueNicknames/".
std::vector<AccountServiceDouble::Request> AccountServiceDouble::RequestsTo(std::string_view path) const {
  std::lock_guard lock(mutex_);
  std::vector<Request> out;
  for (const auto& request : requests_)
    if (request.Path == path) out.push_back(request);
  return out;
}

auth::AccountConfig AccountServiceDouble::Config() const {
  auth::AccountConfig config;
  config.AuthServerUrl = BaseUrl();
  config.IdentityUrl = BaseUrl();
  config.Scope = "game offline_access";
  config.Secrets = {std::string(ClientSecret), std::string(MobileClientSecret), std::string(IntrospectionSecret)};
  config.IntrospectionEnabled = true;
  config.DeviceUniqueIdentifier = std::string(DeviceId);
  config.GameVersion = "1.4.2";
  return config;
}

}  // namespace cairn::test
