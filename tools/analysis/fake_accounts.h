#pragma once
// The developer's list of test accounts with the selected one, kept in a local text file that
// never leaves the machine: "PersonalResources/Accounts.txt" under the working folder (ignored by
// git), the JSON object {"SelectedAccount": ..., "Accounts": [{"Key": ..., "Value": ...}]}. A
// missing or unreadable file gives an empty record and a log line; the accounts themselves are
// never logged. Main thread only.
//
//   FakeAccountsFromFile accounts(log);
//   FakeAccountsData data = accounts.Load();
//   data.SelectedAccount = "tester_2"; accounts.Save(data);

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace cairn {

class EngineLog;

struct FakeAccountsData {
  std::string SelectedAccount;
  std::vector<std::pair<std::string, std::string>> Accounts;
  bool operator==(const FakeAccountsData&) const = default;
};

class IFakeAccountsParser {
 public:
  virtual ~IFakeAccountsParser() = default;
  virtual FakeAccountsData Load() = 0;
  virtual void Save(const FakeAccountsData& accountsData) = 0;
};

class FakeAccountsFromFile final : public IFakeAccountsParser {
 public:
  static constexpr const char* kPath = "PersonalResources/Accounts.txt";
  // A larger file is no accounts list.
  static constexpr std::size_t kMaxBytes = 1 << 20;

  // The file at kPath under folder (the working folder by default).
  explicit FakeAccountsFromFile(EngineLog& log, std::filesystem::path folder = std::filesystem::current_path());

  FakeAccountsData Load() override;
  // Creates the file (and its folder) when missing, then overwrites it with compact JSON.
  void Save(const FakeAccountsData& accountsData) override;
  const std::filesystem::path& Path() const { return path_; }

 private:
  EngineLog& log_;
  std::filesystem::path path_;
};

}  // namespace cairn
