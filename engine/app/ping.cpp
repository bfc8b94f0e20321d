/*
 * Times how long a host takes to answer a TCP connect, without ever blocking the caller. The
 * constructor starts the connect and may already settle the result; otherwise repeated IsDone
 * calls poll the socket until it answers or the limit passes. Finish records the outcome and
 * closes the socket, so a finished ping holds no descriptor.
 */
#include "engine/app/ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace cairn::engine {
namespace {

// Its state never changes, so a ping made with done false stays pending and reads -1.
class FixedPing final : public Ping {
 public:
  FixedPing(bool done, int time) : done_(done), time_(time) {}
  bool IsDone() override { return done_; }
  int Time() const override { return done_ ? time_ : -1; }

 private:
  bool done_;
  int time_;
};

class TcpPingImpl final : public Ping {
 public:
  TcpPingImpl(std::string_view address, unsigned short port, std::chrono::milliseconds limit)
      : started_(std::chrono::steady_clock::now()), limit_(limit) {
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string text(address);
    sockaddr_storage storage{};
    socklen_t length = 0;
    int family = AF_INET;
    if (auto* v4 = reinterpret_cast<sockaddr_in*>(&storage); inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
      v4->sin_family = AF_INET;
      v4->sin_port = htons(port);
      length = sizeof(sockaddr_in);
    } else if (auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
               inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
      v6->sin6_family = AF_INET6;
      v6->sin6_port = htons(port);
      length = sizeof(sockaddr_in6);
      family = AF_INET6;
    } else {
      Finish(false);
      return;
    }
    // SOCK_NONBLOCK makes connect return at once, usually with EINPROGRESS, which leaves the ping
    // pending.
    fd_ = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
      Finish(false);
      return;
    }
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&storage), length) == 0) {
      Finish(true);
    } else if (errno == ECONNREFUSED) {
      Finish(true);
    } else if (errno != EINPROGRESS) {
      Finish(false);
    }
  }
  ~TcpPingImpl() override { Close(); }

  bool IsDone() override {
    if (done_) return true;
    pollfd entry{fd_, POLLOUT, 0};
    // A timeout of 0 only looks. A failed connect also wakes poll, so SO_ERROR has to tell an
    // answer from an error.
    if (::poll(&entry, 1, 0) > 0) {
      int error = 0;
      socklen_t size = sizeof error;
      ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
      // A refusal is an answer of the host as good as an accepted connection.
      Finish(error == 0 || error == ECONNREFUSED);
    } else if (std::chrono::steady_clock::now() - started_ >= limit_) {
      // Reached when the limit has passed and poll still reports nothing.
      Finish(false);
    }
    return done_;
  }
  int Time() const override { return time_; }

 private:
  // The clock is read here, not when the answer arrived: a reply after 20 ms that is first polled
  // at 33 ms reads 33.
  void Finish(bool answered) {
    done_ = true;
    time_ = answered ? static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - started_)
                                            .count())
                     : -1;
    Close();
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    // Resetting to -1 keeps the destructor from closing the same number again, which might by then
    // belong to another file.
    fd_ = -1;
  }

  std::chrono::steady_clock::time_point started_;
  std::chrono::milliseconds limit_;
  int fd_ = -1;
  bool done_ = false;
  int time_ = -1;
};

}  // namespace

std::shared_ptr<Ping> StartTcpPing(std::string_view address, unsigned short port, std::chrono::milliseconds limit) {
  return std::make_shared<TcpPingImpl>(address, port, limit);
}

std::shared_ptr<Ping> DonePing(int timeMs) { return std::make_shared<FixedPing>(true, timeMs); }
std::shared_ptr<Ping> SilentPing() { return std::make_shared<FixedPing>(false, -1); }

}  // namespace cairn::engine
