#include "serialization/executors/json_save_writer.h"

#include "core/executors/save_file.h"
#include "serialization/json/json_save_file_utility.h"

namespace cairn {

void JsonSaveWriter::Write(const ModuleStateList& states, SaveFile& file) {
  buffer_.clear();
  json::JsonSaveFileUtility::WriteModuleStates(states, buffer_);
  json::JsonSaveFileUtility::AppendChecksum(buffer_);
  // The text goes to the flusher whole; the buffer to fill next comes back.
  buffer_ = file.WriteOwned(std::move(buffer_));
}

void JsonSaveWriter::Write(const ModuleStateList& states, const std::filesystem::path& path, EngineLog& log) {
  buffer_.clear();
  json::JsonSaveFileUtility::WriteModuleStates(states, buffer_);
  json::JsonSaveFileUtility::AppendChecksum(buffer_);
  WriteSaveFile(path, std::string_view(buffer_), log);
}

}  // namespace cairn
