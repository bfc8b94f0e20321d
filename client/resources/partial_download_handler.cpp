/*
 * Writes a bundle's download to a partial file and moves it to its final name once its length
 * matches the manifest. The constructor finds how many bytes are already held, ReceiveResponseHead
 * checks that the answer fits that count, ReceiveData appends, and CompleteContent judges the
 * result by the file's size on disk. The byte count ties these steps together: it must equal the
 * partial file's length whenever an answer's head arrives.
 */
#include "client/resources/partial_download_handler.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

#include "engine/engine_log.h"
#include "platform/text/quoted.h"

namespace cairn {
namespace fs = std::filesystem;

std::optional<std::int64_t> ContentRangeStart(std::string_view value) {
  constexpr std::string_view kUnit = "bytes ";
  if (!value.starts_with(kUnit)) return std::nullopt;
  value.remove_prefix(kUnit.size());
  // A byte position is digits alone: no sign, so no range starts before the file.
  if (value.empty() || value.front() < '0' || value.front() > '9') return std::nullopt;
  std::int64_t first = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), first);
  // Parsing stops at the first character that is not a digit, and that must be the dash: "bytes
  // 500" and "bytes 500/1000" are refused. A number too large for 64 bits is refused through
  // error.
  if (error != std::errc() || end == value.data() || end == value.data() + value.size() || *end != '-')
    return std::nullopt;
  return first;
}

// The suffixes are added to the whole path as text: a path ending in "palm" with version 3 gives
// "palm~" and "palm_3".
PartialDownloadHandler::PartialDownloadHandler(const fs::path& path, const BundleInfo& bundleInfo, EngineLog& log)
    : tempSavePath_(path.string() + "~"),
      savePath_(path.string() + "_" + std::to_string(bundleInfo.Version)),
      log_(log),
      totalLength_(bundleInfo.Size) {
  std::error_code ec;
  fs::create_directories(tempSavePath_.parent_path(), ec);
  // Measured before Open, which creates a missing file. For a missing file ec is set, and the
  // count starts at 0.
  const auto length = fs::file_size(tempSavePath_, ec);
  if (!ec && static_cast<std::uintmax_t>(totalLength_) < length) {
    // Left by another version of the bundle, longer than this one: no range of it can continue.
    Open(std::ios::binary | std::ios::trunc);
  } else {
    Open(std::ios::binary | std::ios::app);
    currentDownloadedBytes_ = ec ? 0 : static_cast<std::int64_t>(length);
  }
}

PartialDownloadHandler::~PartialDownloadHandler() { Close(); }

void PartialDownloadHandler::Open(std::ios::openmode mode) {
  fileStream_.open(tempSavePath_, mode);
  if (!fileStream_) throw std::runtime_error("the partial file " + tempSavePath_.string() + " cannot be opened");
}

void PartialDownloadHandler::Close() {
  if (fileStream_.is_open()) fileStream_.close();
}

bool PartialDownloadHandler::ReceiveResponseHead(std::int64_t code, std::optional<std::int64_t> contentLength,
                                                 const engine::WebHeaders& headers) {
  contentLength_ = contentLength;
  if (code == 206) {
    const auto range = headers.find("Content-Range");
    const auto first = range != headers.end() ? ContentRangeStart(range->second) : std::nullopt;
    // With 500 bytes held only a range starting at 500 fits; any other start would leave a gap or
    // repeat bytes.
    if (first && *first == currentDownloadedBytes_) return true;
    error_ = "The answer 206 covers " + (range != headers.end() ? Quoted(range->second) : std::string("no stated range")) +
             ", not what follows byte " + std::to_string(currentDownloadedBytes_);
  } else if (code == 200) {
    if (currentDownloadedBytes_ != 0) {
      log_.LogWarning("The whole file came for " + tempSavePath_.string() + ": it is written again from byte 0");
      // An ofstream that is already open cannot be opened again, so it is closed before the
      // truncating open.
      Close();
      Open(std::ios::binary | std::ios::trunc);
      currentDownloadedBytes_ = 0;
    }
    return true;
  } else {
    error_ = "The answer " + std::to_string(code) + " holds no part of the file";
  }
  return false;
}

bool PartialDownloadHandler::ReceiveData(std::string_view bytes) {
  if (bytes.empty()) return false;
  fileStream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!fileStream_) throw std::runtime_error("the partial file " + tempSavePath_.string() + " cannot be written");
  // Counted only after the write succeeded, so a chunk that throws is not included.
  currentDownloadedBytes_ += static_cast<std::int64_t>(bytes.size());
  return true;
}

// With a bundle size of 1000, a file of 1000 bytes is moved to its cache name, one of 600 stays
// for a later request to continue, and one of 1200 is deleted with the error set. The flush must
// precede the size check, or buffered bytes would be missing from it, and the file is closed
// before it is moved or deleted.
void PartialDownloadHandler::CompleteContent() {
  fileStream_.flush();
  std::error_code ec;
  const auto size = fs::file_size(tempSavePath_, ec);
  const std::int64_t length = ec ? 0 : static_cast<std::int64_t>(size);
  log_.Log("All data recieved " + tempSavePath_.string() + " " + std::to_string(length) + "  " +
           std::to_string(totalLength_));
  Close();
  // An empty bundle is whole with nothing received; only a non-empty one can end up empty.
  if (length <= totalLength_ && (currentDownloadedBytes_ != 0 || totalLength_ == 0)) {
    if (length == totalLength_) {
      // A missing old file is no error here, so ec is ignored. The rename has no error code and
      // throws on failure, so fullLoaded_ is set only after the file is in place.
      fs::remove(savePath_, ec);
      fs::rename(tempSavePath_, savePath_);
      fullLoaded_ = true;
    } else {
      log_.Log("File is not loaded. Current length = " + std::to_string(length) +
               ". Total Length = " + std::to_string(totalLength_));
    }
    return;
  }
  fs::remove(tempSavePath_, ec);
  error_ = std::string(kEmptyOrTooLarge);
}

void PartialDownloadHandler::Dispose() {
  DownloadHandler::Dispose();
  // Close checks whether the stream is open, so Dispose, CompleteContent and the destructor may
  // follow one another.
  Close();
}

std::string PartialDownloadHandler::Describe() const {
  return "PartialDownloadHandler " + tempSavePath_.string() + " -> " + savePath_.string() + " (" +
         std::to_string(currentDownloadedBytes_) + " of " + std::to_string(totalLength_) + " bytes)";
}

}  // namespace cairn
