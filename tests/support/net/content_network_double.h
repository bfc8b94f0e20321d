#pragma once
// The content network the download tests talk to: an HTTP server on 127.0.0.1 and a free port,
// serving named files from memory (each also as "<name>.gz", its gzip form) to GET and POST
// alike, and answering a Range request with 206 and Content-Range. Per path a script can change the answer: another
// status, a delay before it, the body cut after some bytes, the range ignored (a full 200), or
// the connection dropped before any byte of the body. Every request is recorded with its query
// and headers.
//
// Every wait is bounded: a delay ends when the double goes, and WaitForRequests gives up at its
// limit.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace cairn::test {

class ContentNetworkDouble {
 public:
  struct Script {
    std::optional<int> Status;             // answered instead of the file (with Body)
    std::string Body;                      // the body of a scripted status
    std::chrono::milliseconds Delay{0};    // before the answer begins
    std::optional<std::size_t> CutAfter;   // the connection closes after this many body bytes
    bool IgnoreRange = false;              // a full 200 whatever Range asks
    bool DropConnection = false;           // the connection closes once the head is out

    static Script Answer(int status, std::string body) {
      Script s;
      s.Status = status;
      s.Body = std::move(body);
      return s;
    }
    static Script Delayed(std::chrono::milliseconds delay) {
      Script s;
      s.Delay = delay;
      return s;
    }
    static Script Cut(std::size_t afterBytes) {
      Script s;
      s.CutAfter = afterBytes;
      return s;
    }
    static Script RangeIgnored() {
      Script s;
      s.IgnoreRange = true;
      return s;
    }
    static Script Dropped() {
      Script s;
      s.DropConnection = true;
      return s;
    }
  };
  struct Request {
    std::string Method;
    std::string Path;
    std::string Target;  // path and query as sent
    std::multimap<std::string, std::string> Query;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    // The first value of a query key or header (names without regard to case), or empty.
    std::string QueryValue(std::string_view key) const;
    std::string Header(std::string_view name) const;
  };

  ContentNetworkDouble();
  ~ContentNetworkDouble();
  ContentNetworkDouble(const ContentNetworkDouble&) = delete;
  ContentNetworkDouble& operator=(const ContentNetworkDouble&) = delete;

  // "http://127.0.0.1:<port>/".
  std::string BaseUrl() const;
  std::string UrlOf(std::string_view path) const { return BaseUrl() + std::string(path); }

  // Serves bytes at path ("GameVersions.json", "Android/ab.5.bundle") and at path + ".gz".
  void AddFile(const std::string& path, std::string bytes);
  void SetScript(const std::string& path, Script script);

  std::vector<Request> Requests() const;
  std::vector<Request> RequestsTo(std::string_view path) const;
  // Waits (in real time, at most limit) until count requests to path have come.
  bool WaitForRequests(std::string_view path, std::size_t count, std::chrono::milliseconds limit) const;

 private:
  struct Server;
  struct File;

  std::unique_ptr<Server> server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::map<std::string, std::shared_ptr<const std::string>> files_;
  std::map<std::string, Script> scripts_;
  std::vector<Request> requests_;
};

}  // namespace cairn::test
