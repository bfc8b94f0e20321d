#pragma once
// How the executors rewrite the save file after an accepted command or a granted purchase: the
// whole content replaced atomically (platform/fs/durable_file.h), so a crash, a kill or a full
// disk in the middle leaves the previous save intact. A failed write is logged as an error, in
// one line that says what became of the save, and its DurableWriteError passes on to the
// executor's caller (which need not report it again); the command stays applied in memory.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "engine/engine_log.h"

namespace cairn {

// Where an executor saves; absent: it saves nothing. An empty path counts as set.
using SavePath = std::optional<std::filesystem::path>;

void WriteSaveFile(const std::filesystem::path& path, std::span<const std::byte> bytes, EngineLog& log);
void WriteSaveFile(const std::filesystem::path& path, std::string_view text, EngineLog& log);

}  // namespace cairn
