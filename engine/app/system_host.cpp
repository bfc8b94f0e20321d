/*
 * Answers the application's questions about the machine from Linux sources: /proc, /sys, uname,
 * sysconf and the C library. Most lookups of device facts try the most descriptive source first
 * and fall back to a plainer one, so ReadSystemDevice can fill its record even when some are
 * absent. The installation identifier is the one value kept on disk; it is read back on later
 * runs, and an unusable file is set aside rather than overwritten. The SystemHost queries read the
 * current state on each call and cache nothing.
 */
#include "engine/app/system_host.h"

#include <ifaddrs.h>
#include <malloc.h>
#include <net/if.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "platform/fs/durable_file.h"
#include "platform/fs/keep_aside.h"
#include "platform/fs/read_file.h"

// Under the address and thread sanitizers their own allocator serves every allocation and the C
// library's counters stay at zero: the heap in use is then the sanitizer's figure.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CAIRN_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CAIRN_SANITIZER_ALLOCATOR 1
#endif
#endif
#ifdef CAIRN_SANITIZER_ALLOCATOR
// Declared only under a sanitizer, whose runtime supplies the symbol; an ordinary build would have
// nothing to link it to.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace cairn::engine {
namespace {

constexpr std::size_t kIdentifierDigits = 32;

// The value of "key<sep>value" on the first line of file that starts with key, trimmed.
std::optional<std::string> FieldOf(const std::filesystem::path& file, std::string_view key, char separator) {
  // A file that cannot be opened yields no lines, so the caller sees the same nullopt as for a
  // missing key.
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with(key)) continue;
    // The search starts after the key, so padding before the separator is allowed: "model name", a
    // tab, then ": X" gives "X".
    const std::size_t at = line.find(separator, key.size());
    if (at == std::string::npos) continue;
    std::string value = line.substr(at + 1);
    const std::size_t first = value.find_first_not_of(" \t\"");
    const std::size_t last = value.find_last_not_of(" \t\"\r");
    // A blank value ends the search; later lines with the same key are not tried.
    if (first == std::string::npos) return std::nullopt;
    return value.substr(first, last - first + 1);
  }
  return std::nullopt;
}

std::optional<std::string> FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  // A blank line counts as no answer, which lets Model fall back to the machine type.
  if (line.empty()) return std::nullopt;
  return line;
}

// Upper-case digits are refused, matching what NewIdentifier writes.
bool IsIdentifier(std::string_view text) {
  if (text.size() != kIdentifierDigits) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewIdentifier() {
  std::random_device source;
  constexpr char digits[] = "0123456789abcdef";
  std::string id;
  while (id.size() < kIdentifierDigits) {
    std::uint32_t bits = source();
    // Each 32-bit draw gives eight digits, lowest four bits first, so four draws fill the 32:
    // 0x1234abcd adds "dcba4321".
    for (int i = 0; i < 8 && id.size() < kIdentifierDigits; ++i, bits >>= 4) id.push_back(digits[bits & 0xF]);
  }
  return id;
}

std::string OperatingSystem() {
  utsname names{};
  const std::string kernel = ::uname(&names) == 0 ? std::string(names.sysname) + " " + names.release : "Linux";
  // The result reads as the distribution's name followed by the kernel in brackets, or the kernel
  // alone when os-release gives no name.
  if (auto pretty = FieldOf("/etc/os-release", "PRETTY_NAME", '=')) return *pretty + " (" + kernel + ")";
  return kernel;
}

std::string Model() {
  if (auto product = FirstLine("/sys/devices/virtual/dmi/id/product_name")) return *product;
  utsname names{};
  return ::uname(&names) == 0 ? std::string("PC (") + names.machine + ")" : "PC";
}

std::string Processor() {
  // Not every architecture writes a "model name" line; the machine type from uname then stands in.
  if (auto model = FieldOf("/proc/cpuinfo", "model name", ':')) return *model;
  utsname names{};
  return ::uname(&names) == 0 ? std::string(names.machine) : "unknown";
}

int SystemMemoryMb() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened to 64 bits before multiplying, since the byte count can exceed a 32-bit long: 4194304
  // pages of 4096 bytes give 16384.
  return static_cast<int>(static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024));
}

SystemLanguage LanguageOf(const EnvironmentLookup& environment) {
  // An empty variable counts as unset, as the C library reads the locale.
  for (std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // The first non-empty variable decides, even if its language is unknown: LC_ALL=C with
    // LANG=de_DE gives Unknown, not German.
    if (auto value = environment(name); value.has_value() && !value->empty()) return SystemLanguageFromLocale(*value);
  }
  return SystemLanguage::Unknown;
}

}  // namespace

std::optional<std::string> ProcessEnvironment(std::string_view name) {
  // The copy supplies the terminating zero that getenv needs and a string_view may lack.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// Returns a usable identifier even when it cannot be stored. With an empty folder nothing is read
// or written, so each call gives a different one.
std::string InstallationIdentifier(const std::filesystem::path& folder, EngineLog& log) {
  if (folder.empty()) return NewIdentifier();
  const std::filesystem::path file = folder / kDeviceIdFileName;
  std::error_code ec;
  // The limit of 34 bytes leaves room for the 32 digits and a two-character line end.
  FileRead read = ReadRegularFile(file, kIdentifierDigits + 2);
  if (!read.Missing) {
    std::string problem = std::move(read.Problem);
    if (std::optional<std::string>& text = read.Content) {
      while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
      if (IsIdentifier(*text)) return *text;
      problem = "it holds no identifier of 32 hexadecimal digits";
    }
    std::string error;
    // The old file must be out of the way before the write below, which uses the same path.
    const auto aside = KeepFileAside(file, error);
    if (!aside) {
      // Never write over it: it may be the only record of the identifier.
      log.LogError("The device identifier in " + file.string() + " cannot be used (" + problem + ") and " + error +
                   "; this run uses a new one");
      return NewIdentifier();
    }
    log.LogError("The device identifier in " + file.string() + " cannot be used (" + problem + "); kept as " +
                 aside->string() + ", a new one is made");
  }
  std::string id = NewIdentifier();
  try {
    // Passing ec keeps create_directories from throwing a filesystem_error, which the handler
    // below does not catch.
    std::filesystem::create_directories(folder, ec);
    WriteFileAtomically(file, id + "\n");
  } catch (const DurableWriteError& e) {
    log.LogWarning(std::string("The device identifier is not kept, so the next run gets another: ") + e.what());
  }
  return id;
}

DeviceInfo ReadSystemDevice(const std::filesystem::path& dataFolder, EngineLog& log,
                            const EnvironmentLookup& environment) {
  DeviceInfo device;
  device.Model = Model();
  device.OperatingSystem = OperatingSystem();
  device.ProcessorType = Processor();
  device.SystemMemoryMb = SystemMemoryMb();
  device.GraphicsShaderLevel = 0;  // headless: no graphics device
  device.ApiLevel = 0;
  device.Language = LanguageOf(environment);
  device.UniqueIdentifier = InstallationIdentifier(dataFolder, log);
  return device;
}

SystemHost::SystemHost(std::filesystem::path dataFolder, std::shared_ptr<EngineLog> log)
    : dataFolder_(std::move(dataFolder)), log_(std::move(log)) {}

void SystemHost::OpenUrl(std::string_view url) {
  log_->Log("Open " + std::string(url) + " (the headless game has nothing to open it with)");
}

// Looks only at local interfaces and contacts no host. One that is up, running, has an address and
// is not loopback is enough, and it is reported as a local area network whatever its kind.
NetworkReachability SystemHost::InternetReachability() const {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool reachable = false;
  // The loop stops through its condition instead of returning, so the list is always freed.
  for (const ifaddrs* item = list; item != nullptr && !reachable; item = item->ifa_next) {
    const unsigned flags = item->ifa_flags;
    reachable = item->ifa_addr != nullptr && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
                (flags & IFF_LOOPBACK) == 0;
  }
  ::freeifaddrs(list);
  return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::int64_t SystemHost::AvailableStorageBytes() const {
  struct statvfs stats {};
  // The folder has to exist, as statvfs fails on a missing path and that becomes an exception.
  const std::filesystem::path where = dataFolder_.empty() ? std::filesystem::path(".") : dataFolder_;
  if (::statvfs(where.c_str(), &stats) != 0) {
    throw std::runtime_error("the free space of " + where.string() + " cannot be read: " + std::strerror(errno));
  }
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize rather than
  // f_bsize.
  return static_cast<std::int64_t>(stats.f_bavail) * static_cast<std::int64_t>(stats.f_frsize);
}

std::int64_t SystemHost::AvailableMemoryBytes() const {
  if (auto available = FieldOf("/proc/meminfo", "MemAvailable", ':')) {
    // "12345678 kB"
    char* end = nullptr;
    const long long kilobytes = std::strtoll(available->c_str(), &end, 10);
    // strtoll stops at the blank before "kB", so the example gives 12345678 * 1024 = 12641974272
    // bytes. An unmoved end means there were no digits, and the sysconf figure is used.
    if (end != available->c_str() && kilobytes >= 0) return static_cast<std::int64_t>(kilobytes) * 1024;
  }
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  // Zero free pages is a valid answer here, so only a negative count is an error.
  if (pages < 0 || pageSize <= 0) throw std::runtime_error("the free memory cannot be read");
  return static_cast<std::int64_t>(pages) * pageSize;
}

std::int64_t SystemHost::AllocatedMemoryBytes() const {
#ifdef CAIRN_SANITIZER_ALLOCATOR
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = ::mallinfo2();
  // uordblks covers blocks in use inside the arenas and hblkhd those mapped on their own, so large
  // allocations need the second term.
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

float SystemHost::BatteryLevel() const {
  std::error_code ec;
  // Without this folder ec is set, the loop is skipped and the level is unknown.
  std::filesystem::directory_iterator it("/sys/class/power_supply", ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::ifstream type(it->path() / "type");
    std::string kind;
    // Mains adapters are listed here too, so the type has to be checked.
    if (!std::getline(type, kind) || kind != "Battery") continue;
    std::ifstream capacity(it->path() / "capacity");
    int percent = -1;
    // The first battery with a readable capacity from 0 to 100 wins, 87 giving 0.87; one without
    // it is passed over for the next.
    if (capacity >> percent && percent >= 0 && percent <= 100) return static_cast<float>(percent) / 100.0f;
  }
  return kUnknownBatteryLevel;
}

}  // namespace cairn::engine
