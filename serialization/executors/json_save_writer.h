#pragma once
// The JSON save of the device ("save.bin"): the first core's module-state list as indented
// JSON text with its checksum last (serialization/json/json_save_file_utility.h), replacing the
// file atomically after every accepted command and granted purchase. The save runs after every
// command, so its text is written into buffers that are kept: a save file's flusher takes the
// text itself and hands back one it is done with.

#include <filesystem>
#include <string>

#include "core/executors/save_file.h"
#include "core/modules/serializer_base.h"
#include "engine/engine_log.h"

namespace cairn {

class JsonSaveWriter {
 public:
  // Writes states as the whole save file (kill-safe at once, flushed soon after: save_file.h).
  // Throws the JSON writer's error (nothing is written then) or DurableWriteError (logged; the
  // previous file stays).
  void Write(const ModuleStateList& states, SaveFile& file);
  // The same as one flushed write of the file at path, for a caller without a save file.
  void Write(const ModuleStateList& states, const std::filesystem::path& path, EngineLog& log);

  // The text of the last Write to a path (a save file keeps the texts written to it).
  const std::string& LastText() const noexcept { return buffer_; }

 private:
  std::string buffer_;
};

}  // namespace cairn
