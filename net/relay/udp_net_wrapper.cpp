#include "net/relay/udp_net_wrapper.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "core/logging/message_template.h"

namespace cairn::relay {
namespace {

sockaddr_in ToAddress(const rpc::IpEndPoint& endPoint) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  std::memcpy(&a.sin_addr.s_addr, endPoint.Address.Bytes().data(), 4);
  a.sin_port = htons(endPoint.Port);
  return a;
}

sockaddr_in Loopback(uint16_t port) { return ToAddress({rpc::IpAddress::V4(127, 0, 0, 1), port}); }

std::string ErrorText() { return std::strerror(errno); }

void SetBuffers(int fd) {
  const int size = UdpNetWrapper::kBuffSize;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
}

uint16_t PortOf(int fd) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) return 0;
  return ntohs(a.sin_port);
}

bool SendAll(int fd, const std::byte* data, size_t size) {
  while (size > 0) {
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

}  // namespace

struct UdpNetWrapper::Link {
  explicit Link(size_t maxFrame) : Reader(maxFrame) {}
  int Tcp = -1;
  int Udp = -1;
  FrameReader Reader;
  // Where datagrams from TCP go, and the only sender whose datagrams are taken.
  sockaddr_in Peer{};
  std::byte Datagram[2 + kMaxDatagram + 1];
};

UdpNetWrapper::UdpNetWrapper(RelayClientSettings settings, std::shared_ptr<ILogger> logger)
    : server_(false), client_(std::move(settings)), logger_(std::move(logger)) {}

UdpNetWrapper::UdpNetWrapper(RelayServerSettings settings, std::shared_ptr<ILogger> logger)
    : server_(true), serverSettings_(std::move(settings)), logger_(std::move(logger)) {}

UdpNetWrapper::~UdpNetWrapper() { Close(); }

bool UdpNetWrapper::Start() {
  if (pipe2(wake_, O_CLOEXEC) != 0) {
    LogTemplate(*logger_, LogLevel::Error, "The relay could not start: {error}", {ErrorText()});
    return false;
  }
  if (server_) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    SetBuffers(listener_);
    const int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in a = ToAddress(serverSettings_.Listen);
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(listener_, 1000) != 0) {
      LogTemplate(*logger_, LogLevel::Error, "The relay could not listen on {endPoint}: {error}",
                  {serverSettings_.Listen.ToString(), ErrorText()});
      Close();
      return false;
    }
    boundPort_ = PortOf(listener_);
  } else {
    auto link = std::make_unique<Link>(client_.MaxFrame);
    link->Udp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    SetBuffers(link->Udp);
    const sockaddr_in a = Loopback(client_.ListenPort);
    if (bind(link->Udp, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
      LogTemplate(*logger_, LogLevel::Error, "The relay could not bind 127.0.0.1:{port}: {error}",
                  {std::to_string(client_.ListenPort), ErrorText()});
      close(link->Udp);
      Close();
      return false;
    }
    boundPort_ = PortOf(link->Udp);
    link->Peer = Loopback(client_.TransportPort);
    links_.push_back(std::move(link));
  }
  thread_ = std::thread([this] { Run(); });
  return true;
}

rpc::IpEndPoint UdpNetWrapper::ListenIPEndPoint() const { return {rpc::IpAddress::V4(127, 0, 0, 1), boundPort_}; }

uint16_t UdpNetWrapper::TcpPort() const { return boundPort_; }

void UdpNetWrapper::Close() {
  std::lock_guard lock(closeMutex_);
  if (thread_.joinable()) {
    const char stop = 1;
    (void)!write(wake_[1], &stop, 1);
    thread_.join();
  }
  for (auto& link : links_) {
    if (link->Tcp >= 0) close(link->Tcp);
    if (link->Udp >= 0) close(link->Udp);
  }
  links_.clear();
  if (listener_ >= 0) close(listener_);
  listener_ = -1;
  for (int& fd : wake_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

void UdpNetWrapper::CloseTcp(Link& link) {
  if (link.Tcp >= 0) close(link.Tcp);
  link.Tcp = -1;
  link.Reader.Reset();
}

bool UdpNetWrapper::ConnectTcp(Link& link) {
  link.Tcp = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  SetBuffers(link.Tcp);
  const sockaddr_in a = ToAddress(client_.Server);
  if (connect(link.Tcp, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    LogTemplate(*logger_, LogLevel::Error, "The relay could not reach {server}: {error}",
                {client_.Server.ToString(), ErrorText()});
    CloseTcp(link);
    return false;
  }
  return true;
}

void UdpNetWrapper::Accept() {
  const int tcp = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (tcp < 0) return;
  auto link = std::make_unique<Link>(serverSettings_.MaxFrame);
  link->Tcp = tcp;
  SetBuffers(tcp);
  link->Udp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  SetBuffers(link->Udp);
  const sockaddr_in a = Loopback(0);
  if (bind(link->Udp, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    LogTemplate(*logger_, LogLevel::Error, "The relay could not bind a datagram socket: {error}", {ErrorText()});
    close(tcp);
    close(link->Udp);
    return;
  }
  link->Peer = Loopback(serverSettings_.TargetPort);
  links_.push_back(std::move(link));
}

void UdpNetWrapper::OnDatagram(Link& link) {
  sockaddr_in from{};
  socklen_t fromSize = sizeof from;
  const ssize_t n = recvfrom(link.Udp, link.Datagram + 2, kMaxDatagram + 1, MSG_TRUNC,
                             reinterpret_cast<sockaddr*>(&from), &fromSize);
  if (n < 0) return;
  if (from.sin_port != link.Peer.sin_port || from.sin_addr.s_addr != link.Peer.sin_addr.s_addr) {
    LogTemplate(*logger_, LogLevel::Warning, "The relay dropped a datagram from port {port}: it takes only {expected}",
                {std::to_string(ntohs(from.sin_port)), std::to_string(ntohs(link.Peer.sin_port))});
    return;
  }
  if (static_cast<size_t>(n) > kMaxDatagram) {
    LogTemplate(*logger_, LogLevel::Warning, "The relay dropped a datagram of {size} bytes: over {max}",
                {std::to_string(n), std::to_string(kMaxDatagram)});
    return;
  }
  if (link.Tcp < 0 && (server_ || !ConnectTcp(link))) return;
  WriteFrameHeader(link.Datagram, static_cast<size_t>(n));
  if (!SendAll(link.Tcp, link.Datagram, static_cast<size_t>(n) + 2)) {
    LogTemplate(*logger_, LogLevel::Error, "The relay could not send to the server: {error}", {ErrorText()});
    CloseTcp(link);
  }
}

bool UdpNetWrapper::OnTcp(Link& link) {
  const std::span<std::byte> free = link.Reader.Free();
  const ssize_t n = recv(link.Tcp, free.data(), free.size(), 0);
  if (n <= 0) {
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n == 0) LogInformation(*logger_, "The relay's TCP connection was closed by the other end");
    else LogTemplate(*logger_, LogLevel::Error, "The relay's TCP connection failed: {error}", {ErrorText()});
    CloseTcp(link);
    return !server_;
  }
  const bool whole = link.Reader.Commit(static_cast<size_t>(n), [&](std::span<const std::byte> datagram) {
    sendto(link.Udp, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&link.Peer),
           sizeof link.Peer);
  });
  if (!whole) {
    LogTemplate(*logger_, LogLevel::Error, "The relay closed its TCP connection: a frame of {size} bytes is over the maximum of {max}",
                {std::to_string(link.Reader.RefusedLength()), std::to_string(link.Reader.MaxFrame())});
    CloseTcp(link);
    return !server_;
  }
  return true;
}

void UdpNetWrapper::Run() {
  while (true) {
    std::vector<pollfd> fds;
    fds.push_back({wake_[0], POLLIN, 0});
    if (listener_ >= 0) fds.push_back({listener_, POLLIN, 0});
    for (const auto& link : links_) {
      fds.push_back({link->Udp, POLLIN, 0});
      fds.push_back({link->Tcp, static_cast<short>(link->Tcp >= 0 ? POLLIN : 0), 0});
    }
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      LogTemplate(*logger_, LogLevel::Error, "The relay stopped: {error}", {ErrorText()});
      return;
    }
    if (fds[0].revents != 0) return;
    size_t i = 1;
    const bool incoming = listener_ >= 0 && (fds[i++].revents & POLLIN) != 0;
    std::vector<Link*> gone;
    // The links the poll covered; one accepted below joins at the next round.
    const size_t polled = (fds.size() - i) / 2;
    for (size_t l = 0; l < polled; ++l, i += 2) {
      Link& link = *links_[l];
      if ((fds[i].revents & POLLIN) != 0) OnDatagram(link);
      if (link.Tcp >= 0 && fds[i + 1].fd == link.Tcp && (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0 &&
          !OnTcp(link))
        gone.push_back(&link);
    }
    if (incoming) Accept();
    for (Link* link : gone) {
      close(link->Udp);
      std::erase_if(links_, [&](const auto& l) { return l.get() == link; });
    }
  }
}

}  // namespace cairn::relay
