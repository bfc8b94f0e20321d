// Reads arbitrary bytes as a bundles manifest from the content network or the manifest cache.
// Any input is either refused with BundlesManifestError or read into a manifest whose every
// bundle's name is a plain file name (it names files in the cache); anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/resources/bundles_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const cairn::BundlesManifest manifest = cairn::ReadBundlesManifest(text);
    for (const auto& [key, info] : manifest.BundlesInfoDictionary()) {
      if (!cairn::IsPlainBundleName(info.BundleName) || info.Size < 0) std::abort();
    }
  } catch (const cairn::BundlesManifestError&) {
  }
  return 0;
}
