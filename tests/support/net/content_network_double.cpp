/*
 * Serves in-memory files over a local cpp-httplib server and bends the answers by per-path
 * scripts. The handler records the request, waits out a scripted delay, then picks a scripted
 * status, a 404, a 416, or a full or partial file. Files, scripts and the request log sit behind
 * one mutex, and one condition variable serves both test threads waiting for requests and handlers
 * sitting in a delay. Bodies are streamed after the lock is gone, from a shared pointer that keeps
 * the bytes alive.
 */
#include "support/net/content_network_double.h"

#include <httplib.h>

#include <algorithm>
#include <stdexcept>

#include "platform/compression/gzip.h"
#include "platform/text/ascii.h"

namespace cairn::test {
namespace {

// Upper bound for one write to the connection; longer bodies go out over several provider calls.
constexpr std::size_t kChunk = 64 * 1024;

struct ByteRange {
  std::size_t First = 0;
  std::optional<std::size_t> Last;  // inclusive; none: to the end
};

// "bytes=a-b" or "bytes=a-"; anything else (several ranges, a suffix range) reads as none.
std::optional<ByteRange> ParseRange(const std::string& header) {
  if (!header.starts_with("bytes=")) return std::nullopt;
  const std::string spec = header.substr(6);
  const auto dash = spec.find('-');
  if (dash == std::string::npos || dash == 0 || spec.find(',') != std::string::npos) return std::nullopt;
  try {
    std::size_t used = 0;
    ByteRange range;
    range.First = std::stoull(spec.substr(0, dash), &used);
    // stoull stops at the first non-digit, so used shows whether the whole number was read. For
    // "bytes=1x-5" the dash is at 2 but used is 1, and the header reads as no range.
    if (used != dash) return std::nullopt;
    if (dash + 1 < spec.size()) {
      const std::string last = spec.substr(dash + 1);
      range.Last = std::stoull(last, &used);
      if (used != last.size() || *range.Last < range.First) return std::nullopt;
    }
    return range;
  } catch (const std::exception&) {
    // stoull throws when there are no digits or the number is too large. Either way the caller
    // sees no range and sends the full file.
    return std::nullopt;
  }
}

}  // namespace

struct ContentNetworkDouble::Server {
  httplib::Server Http;
};

std::string ContentNetworkDouble::Request::QueryValue(std::string_view key) const {
  const auto found = Query.find(std::string(key));
  return found == Query.end() ? std::string() : found->second;
}

std::string ContentNetworkDouble::Request::Header(std::string_view name) const {
  for (const auto& [key, value] : Headers)
    if (ascii::EqualsIgnoringCase(key, name)) return value;
  return {};
}

ContentNetworkDouble::ContentNetworkDouble() : server_(std::make_unique<Server>()) {
  const auto handle = [this](const httplib::Request& in, httplib::Response& out) {
    // The leading slash is dropped so that paths compare equal to the names given to AddFile and
    // SetScript, such as "GameVersions.json".
    Request request{in.method, in.path.substr(in.path.starts_with('/') ? 1 : 0), in.target, {}, {}, in.body};
    if (const auto query = in.target.find('?'); query != std::string::npos) {
      httplib::Params params;
      httplib::detail::parse_query_text(in.target.substr(query + 1), params);
      request.Query.insert(params.begin(), params.end());
    }
    request.Headers.assign(in.headers.begin(), in.headers.end());
    const std::string path = request.Path;
    Script script;
    std::shared_ptr<const std::string> file;
    {
      std::unique_lock lock(mutex_);
      // Recorded before the delay, so WaitForRequests can see a request whose answer is still
      // being held back.
      requests_.push_back(std::move(request));
      changed_.notify_all();
      if (const auto found = scripts_.find(path); found != scripts_.end()) script = found->second;
      if (const auto found = files_.find(path); found != files_.end()) file = found->second;
      // Waiting releases the mutex, so other requests proceed meanwhile. Each new request also
      // notifies changed_, but the predicate sends the wait back to sleep until the delay ends or
      // the double is stopping, which is answered with 503.
      if (script.Delay.count() > 0 && changed_.wait_for(lock, script.Delay, [this] { return stopping_; })) {
        out.status = 503;
        return;
      }
    }
    // cpp-httplib would cut the body to the asked range itself, yet keep a 200; the double
    // answers ranges on its own terms.
    const_cast<httplib::Request&>(in).ranges.clear();
    // Comes before the file check, so a status can be scripted for a path that has no file.
    if (script.Status) {
      out.status = *script.Status;
      out.set_content(script.Body, "text/plain");
      return;
    }
    if (!file) {
      out.status = 404;
      out.set_content("not found", "text/plain");
      return;
    }
    std::size_t first = 0, length = file->size();
    out.status = 200;
    if (const auto range = ParseRange(in.get_header_value("Range")); range && !script.IgnoreRange) {
      // Also protects the size() - 1 below: for an empty file each start is at or past the end, so
      // the subtraction never runs on zero.
      if (range->First >= file->size()) {
        out.status = 416;
        out.set_header("Content-Range", "bytes */" + std::to_string(file->size()));
        return;
      }
      // The end is clamped to the file. With 1000 bytes, "bytes=900-1999" gives last 999, length
      // 100 and the header "bytes 900-999/1000".
      const std::size_t last = std::min(range->Last.value_or(file->size() - 1), file->size() - 1);
      first = range->First;
      length = last - first + 1;
      out.status = 206;
      out.set_header("Content-Range",
                     "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(file->size()));
    }
    // Counted from the start of the answered range, not of the file: a cut after 10 on a range
    // starting at 900 sends bytes 900 to 909. The full length is still announced, so the client
    // can tell that the body is short. Dropping wins over a cut.
    const std::size_t limit = script.DropConnection ? 0 : script.CutAfter.value_or(length);
    out.set_content_provider(length, "application/octet-stream",
                             [file, first, limit](std::size_t offset, std::size_t want, httplib::DataSink& sink) {
                               // Returning false closes the connection mid-body.
                               if (offset >= limit) return false;
                               // offset is relative to the answered body, hence first is added
                               // when indexing into the file.
                               const std::size_t n = std::min({want, kChunk, limit - offset});
                               return sink.write(file->data() + first + offset, n);
                             });
  };
  server_->Http.Get(".*", handle);
  server_->Http.Post(".*", handle);
  port_ = server_->Http.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("The content network double could not bind.");
  thread_ = std::thread([this] { server_->Http.listen_after_bind(); });
  // Bounded: the listener is ready once it runs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!server_->Http.is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ContentNetworkDouble::~ContentNetworkDouble() {
  {
    // The flag is set under the mutex so that a handler between its predicate check and its sleep
    // cannot miss it. Waking delayed handlers first keeps the shutdown below from waiting out
    // their delays.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  server_->Http.stop();
  if (thread_.joinable()) thread_.join();
}

std::string ContentNetworkDouble::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void ContentNetworkDouble::AddFile(const std::string& path, std::string bytes) {
  // Compression runs before bytes is moved from and outside the lock. Both forms are then stored
  // under one lock, so no request finds a new file beside an old ".gz".
  auto zipped = std::make_shared<const std::string>(gzip::Compress(bytes));
  std::lock_guard lock(mutex_);
  files_[path] = std::make_shared<const std::string>(std::move(bytes));
  files_[path + ".gz"] = std::move(zipped);
}

// Keyed by exact path, so a script for "a.json" leaves "a.json.gz" alone. It stays in force until
// replaced; a default Script brings back plain serving.
void ContentNetworkDouble::SetScript(const std::string& path, Script script) {
  std::lock_guard lock(mutex_);
  scripts_[path] = std::move(script);
}

std::vector<ContentNetworkDouble::Request> ContentNetworkDouble::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<ContentNetworkDouble::Request> ContentNetworkDouble::RequestsTo(std::string_view path) const {
  std::lock_guard lock(mutex_);
  std::vector<Request> out;
  for (const auto& request : requests_)
    if (request.Path == path) out.push_back(request);
  return out;
}

// Counts from the start of the log, not from this call, so requests that came earlier satisfy it
// at once. Returns false if the limit passes first.
bool ContentNetworkDouble::WaitForRequests(std::string_view path, std::size_t count,
                                           std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] {
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                  [&](const Request& r) { return r.Path == path; })) >= count;
  });
}

}  // namespace cairn::test
