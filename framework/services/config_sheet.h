#pragma once
// References to spreadsheets that balance tables are imported from: a spreadsheet lists its
// sheets, and each sheet knows the spreadsheet it belongs to.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/resources/asset.h"
#include "framework/services/id_relations.h"
#include "framework/types/type_declaration.h"

namespace cairn {

class ConfigSpreadSheet;

class ConfigSheet : public engine::Asset {
 public:
  CAIRN_TYPE(ConfigSheet, "Services.Distribution.GoogleDrive.Spreadsheets.ConfigSheet");
  CAIRN_DESCRIBE(type) { type.Field("id", &ConfigSheet::id_).Field("displayName", &ConfigSheet::displayName_); }

  ConfigSheet(std::string name, std::weak_ptr<ConfigSpreadSheet> spreadSheet, std::string id, std::string displayName)
      : Asset(std::move(name)), spreadSheet_(std::move(spreadSheet)), id_(std::move(id)), displayName_(std::move(displayName)) {}

  // The id of its spreadsheet; empty for a sheet that names none.
  std::string SpreadSheetId() const;
  const std::string& SheetId() const noexcept { return id_; }
  const std::string& DisplayName() const noexcept { return displayName_; }

 private:
  std::weak_ptr<ConfigSpreadSheet> spreadSheet_;  // the spreadsheet holds its sheets
  std::string id_;
  std::string displayName_;
};

class ConfigSpreadSheet : public IdsCollection<ConfigSheet> {
 public:
  CAIRN_TYPE(ConfigSpreadSheet, "Services.Distribution.GoogleDrive.Spreadsheets.ConfigSpreadSheet",
             types::Base<IdsCollection<ConfigSheet>>);
  CAIRN_DESCRIBE(type) { type.Field("id", &ConfigSpreadSheet::id_).Field("displayName", &ConfigSpreadSheet::displayName_); }

  ConfigSpreadSheet(std::string name, std::string id, std::string displayName) : id_(std::move(id)), displayName_(std::move(displayName)) {
    SetName(std::move(name));
  }

  const std::string& Id() const noexcept { return id_; }
  // Its sheets: the stored list itself.
  std::vector<std::shared_ptr<ConfigSheet>>& Collection() noexcept { return collection_; }

 private:
  std::string id_;
  std::string displayName_;  // stored only
};

}  // namespace cairn
