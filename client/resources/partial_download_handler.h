#pragma once
// The sink of one HTTP request for a bundle file: the body is appended to a partial file,
// "<bundle name>~" in the bundle cache, that outlives the request, the handler and the run of the
// app. Each request asks only for what the partial file lacks (a range from its length); once the
// file holds exactly the bundle's size it is moved to its cache name "<bundle name>_<version>".
//
// Only a body that continues the file is taken: a 206 whose Content-Range starts at the partial
// file's length, or a 200 (the whole file), which starts the file again from byte 0 when the
// request asked for a later range. Any other answer (an error page, a range elsewhere) appends
// nothing: the handler refuses it at its head, and the request ends as a failed attempt. A file
// that ends up longer than the bundle, or empty, is deleted (Error is set), so the next attempt
// starts from byte 0.
//
// One handler serves one request; the download routine (asset_bundle_loader.h) makes a new one
// for the next, which resumes from the partial file's length. Main thread.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "client/resources/bundles_manifest.h"
#include "engine/web/web_request.h"

namespace cairn {

class EngineLog;

class PartialDownloadHandler final : public engine::DownloadHandler {
 public:
  static constexpr std::string_view kEmptyOrTooLarge = "File is empty or too large";

  // path: the bundle cache folder joined with the bundle's name. Creates the folder and opens
  // (or creates) the partial file; throws std::runtime_error when it cannot.
  PartialDownloadHandler(const std::filesystem::path& path, const BundleInfo& bundleInfo, EngineLog& log);
  ~PartialDownloadHandler() override;

  bool ReceiveResponseHead(std::int64_t code, std::optional<std::int64_t> contentLength,
                           const engine::WebHeaders& headers) override;
  // Appends; throws std::runtime_error when the file cannot be written (a full disk).
  bool ReceiveData(std::string_view bytes) override;
  void CompleteContent() override;
  std::string Text() const override { return {}; }
  // Closes the partial file.
  void Dispose() override;

  std::int64_t CurrentDownloadedBytes() const { return currentDownloadedBytes_; }
  std::int64_t TotalFileLength() const { return totalLength_; }
  bool FullLoaded() const { return fullLoaded_; }
  const std::string& Error() const { return error_; }
  std::optional<std::int64_t> ContentLength() const { return contentLength_; }
  const std::filesystem::path& TempSavePath() const { return tempSavePath_; }
  const std::filesystem::path& SavePath() const { return savePath_; }
  // The two paths and the bytes held, for log lines.
  std::string Describe() const;

 private:
  void Open(std::ios::openmode mode);
  void Close();

  std::filesystem::path tempSavePath_;
  std::filesystem::path savePath_;
  EngineLog& log_;
  std::ofstream fileStream_;
  std::int64_t currentDownloadedBytes_ = 0;
  std::int64_t totalLength_ = 0;
  bool fullLoaded_ = false;
  std::string error_;
  std::optional<std::int64_t> contentLength_;
};

// The first byte of a Content-Range value "bytes <first>-<last>/<total or *>", or none.
std::optional<std::int64_t> ContentRangeStart(std::string_view value);

}  // namespace cairn
