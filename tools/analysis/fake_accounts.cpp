/*
 * Keeps the account list as one JSON file that is read whole and rewritten whole. Load answers a
 * bad file with an empty record, so only the log line tells it from an empty list, while Save
 * throws when it cannot write. The two share the member names, so a change to one needs the same
 * change in the other.
 */
#include "tools/analysis/fake_accounts.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/engine_log.h"
#include "platform/json/bounded_json.h"

namespace cairn {

namespace {

// The layout nests three containers: the document, the account list and one account.
constexpr int kMaxDepth = 8;

}  // namespace

FakeAccountsFromFile::FakeAccountsFromFile(EngineLog& log, std::filesystem::path folder)
    : log_(log), path_(std::move(folder) / kPath) {}

FakeAccountsData FakeAccountsFromFile::Load() {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path_, error)) {
    log_.Log("File " + path_.string() + " was not found");
    return {};
  }
  std::ifstream in(path_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  try {
    const nlohmann::json document = ParseBoundedJson(text.str(), kMaxBytes, kMaxDepth);
    // On a value that is no object, find gives end(), so the lookup may come before the is_object
    // test.
    const auto accounts = document.find("Accounts");
    if (!document.is_object() || accounts == document.end() || !accounts->is_array()) {
      throw std::runtime_error("no account list");
    }
    FakeAccountsData data;
    // Optional: when it is absent or no string the selection stays empty and the accounts still
    // load.
    if (const auto selected = document.find("SelectedAccount"); selected != document.end() && selected->is_string()) {
      data.SelectedAccount = selected->get<std::string>();
    }
    // An account without both strings throws, so one bad entry drops the whole list. Repeated keys
    // stay, in file order.
    for (const nlohmann::json& account : *accounts) {
      data.Accounts.emplace_back(account.at("Key").get<std::string>(), account.at("Value").get<std::string>());
    }
    return data;
  } catch (const std::exception&) {
    // What the file holds stays out of the log: it may be a password.
    log_.Log("Can't parse accountsData from file, creating new");
    return {};
  }
}

void FakeAccountsFromFile::Save(const FakeAccountsData& accountsData) {
  std::filesystem::create_directories(path_.parent_path());
  // The record's field order, as the file has always been written.
  nlohmann::ordered_json accounts = nlohmann::ordered_json::array();
  for (const auto& [key, value] : accountsData.Accounts) {
    nlohmann::ordered_json account;
    account["Key"] = key;
    account["Value"] = value;
    accounts.push_back(std::move(account));
  }
  nlohmann::ordered_json document;
  document["SelectedAccount"] = accountsData.SelectedAccount;
  document["Accounts"] = std::move(accounts);
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out << document.dump();
  // A failed open also ends here, since output to a failed stream does nothing.
  if (!out) throw std::runtime_error("the accounts file " + path_.string() + " cannot be written");
}

}  // namespace cairn
