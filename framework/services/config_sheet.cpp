/*
 * Reads a sheet's spreadsheet id through a link that does not own the spreadsheet.
 */
#include "framework/services/config_sheet.h"

namespace cairn {

std::string ConfigSheet::SpreadSheetId() const {
  // The locked pointer keeps the spreadsheet alive until its id is returned; an expired link gives
  // an empty string.
  const std::shared_ptr<ConfigSpreadSheet> spreadSheet = spreadSheet_.lock();
  return spreadSheet ? spreadSheet->Id() : std::string();
}

}  // namespace cairn
