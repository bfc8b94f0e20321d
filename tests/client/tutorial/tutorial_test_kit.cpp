/*
 * Builds game definitions for a test by rewriting the text of the bundled document before it is
 * parsed. The rows are turned into records that take the place of the bundled steps, then the text
 * edits are applied, and the result goes through the usual parser. A marker or edit that is not
 * found throws, so a test cannot run on unchanged data by mistake.
 */
#include "tests/client/tutorial/tutorial_test_kit.h"

#include <stdexcept>

#include "tests/support/client/local_game.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn::testsupport {
namespace {

// Each field of a record is a string that itself holds JSON, so the inner quotes carry a
// backslash: Attack becomes \"Attack\". The text is not escaped further, so it must contain no
// quotes or backslashes.
std::string Quoted(const std::string& text) { return "\\\"" + text + "\\\""; }

// Ids a and b give [\"a\", \"b\"]; no ids give [].
std::string ListText(const std::vector<std::string>& ids) {
  std::string text = "[";
  for (size_t i = 0; i < ids.size(); ++i) text += (i == 0 ? "" : ", ") + Quoted(ids[i]);
  return text + "]";
}

std::string StepText(const StepRow& row) {
  return "{\"id\": \"" + Quoted(row.Id) + "\", \"neededId\": \"" + ListText(row.Needed) + "\", \"startsTutorials\": \"" +
         ListText(row.Starts) + "\", \"skipsTutorials\": \"" + ListText(row.Skips) + "\", \"exceptionCase\": \"" +
         ListText(row.ExceptionCase) + "\", \"completeCondition\": \"" + Quoted(row.Kind) +
         "\", \"analyticTutorialId\": \"" + Quoted(row.Analytics) +
         "\", \"pointerStatus\": \"1\", \"glowStatus\": \"1\", \"textStatus\": \"1\", \"isActive\": \"" +
         (row.Active ? "1" : "0") + "\"}";
}

}  // namespace

std::shared_ptr<Definitions> DefinitionsWithSteps(const std::vector<StepRow>& steps,
                                                  const std::vector<std::pair<std::string, std::string>>& edits) {
  std::string doc = BundledDefinitionsText();
  const std::string head = "\"TypeName\": \"CommonModules.TutorialItem\",";
  const size_t at = doc.find(head);
  if (at == std::string::npos) throw std::runtime_error("the bundled document has no tutorial steps");
  const size_t open = doc.find('[', at);
  // Looks for the bracket on a line of its own, indented by four spaces, so brackets inside the
  // records are passed over.
  const size_t close = doc.find("\n    ]", open);
  std::string records;
  for (size_t i = 0; i < steps.size(); ++i) records += (i == 0 ? "\n      " : ",\n      ") + StepText(steps[i]);
  doc.replace(open + 1, close - open - 1, records);
  // Edits run in order on the text as changed so far, and each replaces only the first match.
  for (const auto& [from, to] : edits) {
    const size_t found = doc.find(from);
    if (found == std::string::npos) throw std::runtime_error("no " + from + " in the bundled document");
    doc.replace(found, from.size(), to);
  }
  return GameDefinitionsFromText(doc);
}

}  // namespace cairn::testsupport
