/*
 * Names a chain of reflected fields and reads or writes through it. The constructor checks the
 * chain and builds the dotted name once, so the later calls use the stored pointers without
 * checking them again. Reading swallows a failure after logging it, while writing logs and
 * rethrows.
 */
#include "framework/services/dummy_field.h"

#include <exception>
#include <stdexcept>

#include "platform/errors/error_text.h"

namespace cairn {

namespace {

// What a value reads as in a log line: text and numbers as themselves.
std::string ValueText(const std::any& value) {
  // any_cast matches the exact stored type, so a float is not found as a double, and a const char*
  // reads "a value".
  if (!value.has_value()) return "null";
  if (const auto* text = std::any_cast<std::string>(&value)) return *text;
  if (const auto* b = std::any_cast<bool>(&value)) return *b ? "True" : "False";
  if (const auto* i = std::any_cast<int>(&value)) return std::to_string(*i);
  if (const auto* l = std::any_cast<long>(&value)) return std::to_string(*l);
  if (const auto* f = std::any_cast<float>(&value)) return std::to_string(*f);
  if (const auto* d = std::any_cast<double>(&value)) return std::to_string(*d);
  return "a value";
}

}  // namespace

DummyField::DummyField(std::vector<const types::FieldInfo*> path, std::shared_ptr<EngineLog> log)
    : path_(std::move(path)), log_(log ? std::move(log) : StderrEngineLog::Shared()) {
  if (path_.empty()) throw std::invalid_argument("A dummy field needs at least one field in its path.");
  for (const types::FieldInfo* field : path_) {
    if (field == nullptr) throw std::invalid_argument("A dummy field's path holds no field.");
    // The dot goes in front of each name but the first: "settings", then "settings.delay".
    if (!name_.empty()) name_ += ".";
    name_ += field->Name();
  }
  fieldType_ = path_.back()->FieldType();
}

std::any DummyField::GetValue(const types::Object& source) const {
  try {
    return path_.front()->GetValue(source);
  } catch (...) {
    log_->LogError(ErrorText(std::current_exception()));
    return {};
  }
}

void DummyField::SetValue(const types::Object& target, const std::any& value) const {
  if (!target) throw std::invalid_argument("A dummy field cannot be set without a target.");
  types::Object current = target;
  for (std::size_t i = 0; i < path_.size(); ++i) {
    const types::FieldInfo& field = *path_[i];
    // For settings.delay, the first step replaces the root with its settings object and the second
    // writes delay there. If the last field's class is not the current object's, the loop ends
    // with nothing written and no error.
    if (field.DeclaringType() != current.GetType()) continue;
    if (i + 1 < path_.size()) {
      current = field.GetObject(current);
      if (!current) return;
      continue;
    }
    try {
      field.SetValue(current, value);
    } catch (...) {
      std::string fields;
      for (const types::FieldInfo* each : path_) {
        if (!fields.empty()) fields += ", ";
        fields += each->ToString();
      }
      log_->LogError(fields + " " + field.ToString() + " " + ValueText(value));
      throw;
    }
  }
}

}  // namespace cairn
