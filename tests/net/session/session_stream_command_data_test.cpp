#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/commands/command_data.h"
#include "core/formats/formats.h"
#include "core/modules/serializer_base.h"
#include "net/session/session_stream.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;

// The client's use: each accepted command logged as the core serializer writes it, with the
// client's hash after it, and read back for the start-up replay.
TEST(SessionStreamCommandDataTest, CommandsRoundTripThroughTheCoreSerializer) {
  const test::TempFolder folder("session-cd");
  const fs::path& dir = folder.Path();
  const fs::path path = dir / "commandsQueue.dat";
  const SerializerBase serializer;

  // An empty element and an absent one are different values and both survive the stream.
  CommandData withArgs =
      CommandData::Create(1'700'000'000'000, 127, 123456, {Bytes{std::byte{1}}, Bytes{}, std::nullopt});
  withArgs.ResultHash = -7;
  CommandData noArgs = CommandData::Create(1'700'000'000'500, -128, -42);
  noArgs.ResultHash = 0x12345678;
  {
    SessionStream stream(path, serializer.Serialize(ModuleStateList{}));
    stream.Write(serializer.Serialize(withArgs));
    stream.Write(serializer.Serialize(noArgs));
  }
  CapturingEngineLog log;
  const auto read = SessionStream::ReadFromFile<CommandData>(path, serializer, log);

  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const CommandData& expected = i == 0 ? withArgs : noArgs;
    const CommandData& got = (*read)[i];
    EXPECT_EQ(got.Time, expected.Time);
    EXPECT_EQ(got.CommandNumber, expected.CommandNumber);
    EXPECT_EQ(got.CommandId, expected.CommandId);
    EXPECT_EQ(got.Params, expected.Params);
    EXPECT_EQ(got.ResultHash, expected.ResultHash);
  }
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace cairn
