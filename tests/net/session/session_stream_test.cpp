/*
 * Exercises a log of length-prefixed records against real files in a temporary folder, checking
 * the bytes on disk as well as what reads back. Small helpers build expected file images, so a
 * test can write through the stream and inspect the file, or lay down a damaged file by hand and
 * read it. Reading goes through the fixture, whose captured log shows whether a file was taken as
 * whole, torn (a warning) or damaged (an error). Opening a stream over an existing file moves that
 * file to the backup, so an old log has to be read before the new stream is opened.
 */
#include "net/session/session_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;
using ByteVec = std::vector<std::byte>;

// Each value is cut to its low 8 bits, so 0xFF and -1 give the same byte.
ByteVec B(std::initializer_list<int> values) {
  ByteVec out;
  for (int v : values) out.push_back(static_cast<std::byte>(v));
  return out;
}
// Takes the view's full length, so zero bytes in a std::string survive, which ReadBytes relies on.
// A literal ends at its terminator, which is not copied.
ByteVec B(std::string_view text) {
  ByteVec out;
  for (char c : text) out.push_back(static_cast<std::byte>(c));
  return out;
}
ByteVec Concat(std::initializer_list<ByteVec> parts) {
  ByteVec out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Goes through unsigned so that the shifts are well defined for negative lengths: Le(-4) gives FC
// FF FF FF, Le(300) gives 2C 01 00 00.
ByteVec Le(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return B({static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF),
            static_cast<int>(u >> 24)});
}

// Reads the raw buffer in binary, so no whitespace is skipped. A file that cannot be opened gives
// an empty vector, the same as an empty file.
ByteVec ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return B(s);
}
// Replaces the whole file. The stream closes on return, so the bytes are in the file before the
// caller reads it.
void WriteBytes(const fs::path& path, const ByteVec& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A serializer with the core serializer's entry point: a record is a non-empty printable text
// (so a record that swallowed a length does not read).
struct TextSerializer {
  template <class T>
  T Deserialize(std::span<const std::byte> data) const {
    static_assert(std::is_same_v<T, std::string>);
    // Makes a zero-length record one that does not read; the damaged-record cases use Le(0) for
    // this.
    if (data.empty()) throw std::runtime_error("empty record");
    // The length prefix of a short record holds bytes below 0x20, such as 05 00 00 00, so a record
    // grown over its neighbour fails here instead of reading as a longer text.
    for (const std::byte b : data) {
      if (b < std::byte{0x20} || b > std::byte{0x7e}) throw std::runtime_error("not a text");
    }
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
  }
};

class SessionStreamTest : public ::testing::Test {
 protected:
  // Only names the file and does not create it, so each test starts with no log at the path.
  void SetUp() override { path_ = dir_ / "commandsQueue.dat"; }

  // An empty optional means nothing could be read, an empty vector means a log without records.
  // Lines pile up in log_ across calls, so tests that loop and count them clear it first.
  std::optional<std::vector<std::string>> Read(const fs::path& path) {
    return SessionStream::ReadFromFile<std::string>(path, TextSerializer{}, log_);
  }
  std::optional<std::vector<std::string>> Read() { return Read(path_); }

  // Copies the matching lines, so the result stays valid after log_ is cleared.
  std::vector<CapturingEngineLog::Line> LinesOn(EngineLogChannel channel) const {
    std::vector<CapturingEngineLog::Line> out;
    for (auto& line : log_.Lines())
      if (line.Channel == channel) out.push_back(line);
    return out;
  }

  // Must stay declared before dir_, which binds to this object's path during construction.
  test::TempFolder folder_{"session"};
  const fs::path& dir_ = folder_.Path();
  fs::path path_;
  CapturingEngineLog log_;
};

TEST_F(SessionStreamTest, NewLogHoldsTheLengthPrefixedHeaderAndEachRecordAppendsItsLengthAndBytes) {
  SessionStream stream(path_, B({0xAA, 0xBB, 0xCC, 0xDD, 0xEE}));
  // Read while the stream is still open: the header must reach the file by the time the
  // constructor returns, and each record by the time Write returns.
  EXPECT_EQ(ReadBytes(path_), B({5, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE}));

  stream.Write(B({1, 2, 3}));
  EXPECT_EQ(ReadBytes(path_), B({5, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 3, 0, 0, 0, 1, 2, 3}));

  // Lengths are little-endian 32-bit: a 300-byte record starts 2C 01 00 00.
  stream.Write(ByteVec(300, std::byte{7}));
  const ByteVec file = ReadBytes(path_);
  // 9 bytes of header with its prefix, 7 for the first record, then a 4-byte length and 300 bytes.
  // The big record's length therefore sits at offsets 16 to 19.
  ASSERT_EQ(file.size(), 9u + 7u + 4u + 300u);
  EXPECT_EQ(ByteVec(file.begin() + 16, file.begin() + 20), B({0x2C, 0x01, 0, 0}));
}

TEST_F(SessionStreamTest, RecordsReadBackInOrderAndAHeaderOnlyLogIsEmptyNotMissing) {
  {
    SessionStream stream(path_, B("state"));
    // Reading does not need the writer to be closed.
    auto empty = Read();
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    for (const char* r : {"first", "second", "x"}) stream.Write(B(r));
  }
  EXPECT_EQ(Read(), (std::vector<std::string>{"first", "second", "x"}));

  // A header of length 0: the first record starts at offset 4.
  WriteBytes(path_, Concat({Le(0), Le(2), B("ab")}));
  EXPECT_EQ(Read(), (std::vector<std::string>{"ab"}));
  // The log was not cleared in between, so this covers all the reads above.
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SessionStreamTest, CallableReaderWorksLikeASerializer) {
  {
    // An empty header still writes its four-byte length of zero.
    SessionStream stream(path_, {});
    stream.Write(B({1, 0, 0, 0}));
    stream.Write(B({0xFF, 0xFF, 0xFF, 0xFF}));
  }
  auto asInt = [](std::span<const std::byte> data) -> std::int32_t {
    // Guards the fixed four-byte copy below against a shorter record.
    if (data.size() != 4) throw std::runtime_error("not an int");
    std::int32_t v = 0;
    std::memcpy(&v, data.data(), 4);
    return v;
  };
  // FF FF FF FF comes back as -1: the record's bytes are handed over as they are, whatever they
  // mean to the reader.
  EXPECT_EQ(SessionStream::ReadFromFile<std::int32_t>(path_, asInt, log_), (std::vector<std::int32_t>{1, -1}));
}

// A first start has no log yet, so absence is told apart from failure by the silent log.
TEST_F(SessionStreamTest, MissingFileReadsAsNothingWithoutALogLine) {
  EXPECT_EQ(Read(), std::nullopt);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SessionStreamTest, UnreadableFileIsAnErrorLine) {
  // A directory at the log's path exists but has no content to read as a file, which separates
  // this case from a missing one.
  fs::create_directories(path_);
  EXPECT_EQ(Read(), std::nullopt);
  ASSERT_EQ(LinesOn(EngineLogChannel::Error).size(), 1u);
  EXPECT_NE(LinesOn(EngineLogChannel::Error)[0].Text.find("cannot be read"), std::string::npos);
}

// A crash can only cut the file short. Cut at every offset, the reader returns exactly the
// records that lie wholly before the cut, and reports a tear unless the cut falls between
// records.
TEST_F(SessionStreamTest, LogCutAtEveryOffsetKeepsTheCompleteRecordsBeforeTheCut) {
  const std::vector<std::string> records = {"alpha", "b", "gamma-delta"};
  {
    SessionStream stream(path_, B("hdr"));
    for (const auto& r : records) stream.Write(B(r));
  }
  const ByteVec full = ReadBytes(path_);
  // For these records the ends are 7, 16, 21 and 36: the header takes 4 + 3, then each record adds
  // 4 plus its length.
  std::vector<std::size_t> ends = {4 + 3};  // where each complete prefix ends
  for (const auto& r : records) ends.push_back(ends.back() + 4 + r.size());
  // Ties the computed offsets to the real file, since both the expected records and the expected
  // warnings below are derived from them.
  ASSERT_EQ(ends.back(), full.size());

  const fs::path cutPath = dir_ / "cut.dat";
  // Includes both extremes: an empty file at 0 and the untouched file at its full size.
  for (std::size_t cut = 0; cut <= full.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    log_.Clear();
    WriteBytes(cutPath, ByteVec(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
    // With a cut at 18, ends[1] = 16 fits and ends[2] = 21 does not, so one record is complete.
    std::size_t complete = 0;
    while (complete < records.size() && ends[complete + 1] <= cut) ++complete;
    // A cut at 7 leaves the bare header and counts as a boundary. A cut at 0 does not, so an empty
    // file must warn about a tear.
    const bool atBoundary = std::find(ends.begin(), ends.end(), cut) != ends.end();

    auto read = Read(cutPath);
    // Even a file cut inside its header gives an empty list, not the empty optional of a missing
    // file.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, std::vector<std::string>(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(complete)));
    EXPECT_TRUE(LinesOn(EngineLogChannel::Error).empty());
    const auto warnings = LinesOn(EngineLogChannel::Warning);
    if (atBoundary) {
      EXPECT_TRUE(warnings.empty());
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].Text.find("ends inside"), std::string::npos) << warnings[0].Text;
      EXPECT_NE(warnings[0].Text.find("keeping the " + std::to_string(complete) + " complete records"),
                std::string::npos)
          << warnings[0].Text;
    }
  }
}

// What follows each oversized length holds no whole record, so the file counts as cut short and
// gets a warning. The same length with readable records behind it is reported as an error instead,
// as the damaged-record test shows.
TEST_F(SessionStreamTest, LengthsBeyondTheFileAreTearsThatAllocateNothing) {
  const ByteVec threeGood = Concat({Le(1), B("h"), Le(3), B("one"), Le(3), B("two"), Le(5), B("three")});
  struct Case {
    const char* name;
    ByteVec file;
    std::vector<std::string> expected;
  };
  // The 60 filler bytes cannot pass for a record either: read as a length, four 'z' bytes are far
  // more than what remains.
  const std::vector<Case> cases = {
      // The last record says 100 bytes while 60 remain.
      {"short last record", Concat({threeGood, Le(100), ByteVec(60, std::byte{'z'})}), {"one", "two", "three"}},
      {"largest length", Concat({threeGood, Le(0x7FFFFFFF), B("abc")}), {"one", "two", "three"}},
      {"header past the end", Concat({Le(1000), B("abc")}), {}},
      {"largest header length", Le(0x7FFFFFFF), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    WriteBytes(path_, c.file);
    // Where no record is expected the result must still hold a list, though an empty one.
    EXPECT_EQ(Read(), c.expected);
    EXPECT_EQ(LinesOn(EngineLogChannel::Warning).size(), 1u);
    EXPECT_TRUE(LinesOn(EngineLogChannel::Error).empty());
  }
}

// What the start-up replay needs beside the records: the header, and whether bytes were left
// unread, so that a log with a damaged length is kept rather than rotated away.
TEST_F(SessionStreamTest, ReadLogGivesTheHeaderAndSaysWhenBytesWereDropped) {
  const ByteVec head = Concat({Le(3), B("hdr")});
  struct Case {
    const char* name;
    ByteVec file;
    std::vector<std::string> records;
    ByteVec header;
    bool dropped;
  };
  // The header comes back only when it is whole; in the last two cases it stays empty and the
  // bytes present count as dropped. With the damaged middle length, "three" is intact on disk but
  // is not among the records.
  const std::vector<Case> cases = {
      {"complete", Concat({head, Le(3), B("one"), Le(3), B("two")}), {"one", "two"}, B("hdr"), false},
      {"header only", head, {}, B("hdr"), false},
      {"cut inside the last record", Concat({head, Le(3), B("one"), Le(3), B("tw")}), {"one"}, B("hdr"), true},
      {"a length damaged in the middle", Concat({head, Le(3), B("one"), Le(0x7FFFFF00), B("two"), Le(5), B("three")}),
       {"one"}, B("hdr"), true},
      {"shorter than its header", Concat({Le(100), B("0123456789")}), {}, {}, true},
      {"shorter than its header length", B({1, 0}), {}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(path_, c.file);
    const auto read = SessionStream::ReadLog<std::string>(path_, TextSerializer{}, log_);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Records, c.records);
    EXPECT_EQ(read->Header, c.header);
    EXPECT_EQ(read->BytesDropped, c.dropped);
  }
}

// A negative header length leaves no record to find: nothing is read.
TEST_F(SessionStreamTest, ANegativeHeaderLengthIsReportedAsAnError) {
  // One file has bytes after the bad length and one ends right there; both must give the same
  // error.
  for (const ByteVec& file : {Concat({Le(-4), B("abcdefgh")}), Concat({Le(-1)})}) {
    log_.Clear();
    WriteBytes(path_, file);
    // Differs from a header length that is too large, which still gives an empty list of records.
    EXPECT_EQ(Read(), std::nullopt);
    const auto errors = LinesOn(EngineLogChannel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].Text.find("is corrupt: header length"), std::string::npos) << errors[0].Text;
    EXPECT_NE(errors[0].Text.find(path_.string()), std::string::npos) << errors[0].Text;
  }
}

// Mended: one damaged record dropped every record, the intact ones before it too. They are
// kept, as before a cut, and the records lost from the damage on are counted and named. Mended
// too: a length grown over the records after it swallowed them uncounted ("2 records lost" where
// twelve were), or, grown past the end, passed for a cut that lost nothing. The records behind
// the damage are found, read and counted, behind a header's grown length too.
TEST_F(SessionStreamTest, ADamagedRecordKeepsTheCompleteRecordsBeforeItAndCountsTheLost) {
  // 13 bytes long: 4 + 2 for the header and 4 + 3 for the record. Damage placed after it therefore
  // shows up as record 2 at offset 13.
  const ByteVec good = Concat({Le(2), B("hh"), Le(3), B("one")});
  const ByteVec threeToFour = Concat({Le(5), B("three"), Le(4), B("four")});
  // lost counts the damaged record and everything after it, while behind lists the texts that
  // could still be read there. One damaged record with two found behind it gives 3.
  struct Case {
    const char* name;
    ByteVec file;
    std::vector<std::string> records;
    std::size_t lost;
    std::vector<std::string> behind;
    const char* message;
  };
  // In the grown-length case 3 + 9 + 8 = 20 covers "two" and the two whole records after it. The
  // text fails at the swallowed prefix, and the search must find records inside that span as well
  // as after it: four found and one damaged make 5. A damaged header is no record itself, so there
  // the three found are all that is lost.
  const std::vector<Case> cases = {
      {"negative first record", Concat({Le(0), Le(-1), B("x")}), {}, 1, {},
       "record 1 at offset 4 has the negative length -1"},
      {"negative later record", Concat({good, Le(INT32_MIN), B("tail")}), {"one"}, 1, {},
       "record 2 at offset 13 has the negative length -2147483648"},
      {"negative record after good ones, nothing after it", Concat({good, Le(-7)}), {"one"}, 1, {},
       "has the negative length -7"},
      {"negative record, two behind it", Concat({good, Le(-7), B("two"), threeToFour}), {"one"}, 3, {"three", "four"},
       "has the negative length -7; the 1 complete record before it is kept, 3 records from it on are lost (2 of "
       "them found behind it)"},
      {"a record that does not read, one after it", Concat({good, Le(0), Le(3), B("two")}), {"one"}, 2, {"two"},
       "record 2 cannot be read: empty record; the 1 complete record before it is kept, 2 records from it on are lost"},
      {"a record that does not read, then a negative length", Concat({good, Le(0), Le(-3)}), {"one"}, 2, {},
       "record 2 cannot be read: empty record"},
      {"a length grown over the two records after it",
       Concat({good, Le(3 + 9 + 8), B("two"), threeToFour, Le(4), B("five"), Le(3), B("six")}), {"one"}, 5,
       {"three", "four", "five", "six"},
       "record 2 cannot be read: not a text; the 1 complete record before it is kept, 5 records from it on are lost"},
      {"a length grown past the end, records behind it", Concat({good, Le(1000), B("two"), threeToFour}), {"one"}, 3,
       {"three", "four"},
       "the length of record 2 at offset 13 runs past the end of the file, and whole records lie behind it; the 1 "
       "complete record before it is kept, 3 records from it on are lost"},
      {"the header's length grown past the end, records behind it", Concat({Le(1000), B("hh"), Le(3), B("one"), threeToFour}),
       {}, 3, {"one", "three", "four"},
       "the length of its header runs past the end of the file, and whole records lie behind it; the 0 complete "
       "records before it are kept, 3 records from it on are lost (3 of them found behind it)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    WriteBytes(path_, c.file);
    const auto read = SessionStream::ReadLog<std::string>(path_, TextSerializer{}, log_);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Records, c.records);
    // Holds even when the bad length is the last thing in the file, because its own four bytes
    // were not used.
    EXPECT_TRUE(read->BytesDropped);
    EXPECT_EQ(read->LostRecords, c.lost);
    EXPECT_EQ(read->Behind, c.behind);
    EXPECT_NE(read->Problem.find(c.message), std::string::npos) << read->Problem;
    // This second read adds its own lines to the log, so below the error count is left open and
    // errors[0] is the one from ReadLog.
    EXPECT_EQ(Read(), c.records) << "the records alone read the same";
    const auto errors = LinesOn(EngineLogChannel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].Text.find(c.message), std::string::npos) << errors[0].Text;
    EXPECT_NE(errors[0].Text.find(path_.string()), std::string::npos) << errors[0].Text;
  }
}

TEST_F(SessionStreamTest, EveryResetTurnsTheCurrentFileIntoTheBackup) {
  const fs::path backup = dir_ / "commandsQueue.dat.bak";
  WriteBytes(path_, B("old log"));
  WriteBytes(backup, B("older backup"));

  // Opening counts as a reset: the existing file replaces the older backup, and a fresh file
  // starts with the header.
  SessionStream stream(path_, B("H"));
  EXPECT_EQ(stream.BackupPath(), backup);
  EXPECT_EQ(ReadBytes(backup), B("old log"));
  EXPECT_EQ(ReadBytes(path_), Concat({Le(1), B("H")}));

  stream.Write(B("cmd"));
  const ByteVec withRecord = ReadBytes(path_);
  // The stream keeps its header, so the new file starts with it without being given it again.
  stream.Clear();
  EXPECT_EQ(ReadBytes(backup), withRecord);
  EXPECT_EQ(ReadBytes(path_), Concat({Le(1), B("H")}));

  stream.Reset();
  // A file with no records is rotated too, so a second reset in a row pushes the recorded command
  // out of the backup.
  EXPECT_EQ(ReadBytes(backup), Concat({Le(1), B("H")}));
  EXPECT_EQ(fs::directory_iterator(dir_) == fs::directory_iterator(), false);
  // Only the log and its backup remain; rotation leaves no further files behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(SessionStreamTest, DisposedStreamRefusesWritesUntilReset) {
  SessionStream stream(path_, B("H"));
  stream.Dispose();
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_THROW(stream.Write(B("x")), SessionStreamError);
  stream.Reset();
  stream.Write(B("x"));
  // A single "x" shows that the refused write left nothing in the file.
  EXPECT_EQ(Read(), (std::vector<std::string>{"x"}));
}

TEST_F(SessionStreamTest, MovedStreamKeepsWritingToTheSameFile) {
  SessionStream first(path_, B("H"));
  first.Write(B("a"));
  // The move must take over the open file without a reset; a reset would rotate "a" into the
  // backup and the read below would miss it.
  SessionStream second(std::move(first));
  second.Write(B("b"));
  EXPECT_EQ(Read(), (std::vector<std::string>{"a", "b"}));
}

// The start-up replay: read the previous log, open the new one (the old log becomes the
// backup), replay, and on failure start afresh. A plain Clear would rotate the new file over
// the backup and lose the old log; ClearAfterFailedReplay keeps it.
TEST_F(SessionStreamTest, FailedReplayKeepsThePreviousLogAside) {
  {
    SessionStream previous(path_, B("S0"));
    previous.Write(B("c1"));
    previous.Write(B("c2"));
  }
  const ByteVec previousBytes = ReadBytes(path_);
  // Has to come before the next stream is opened, which moves this log to the backup.
  ASSERT_EQ(Read(), (std::vector<std::string>{"c1", "c2"}));

  SessionStream stream(path_, B("S1"));
  stream.Write(B("c2"));  // replayed before the failure
  // The order matters: the backup with the previous log moves to the .failed name first, then the
  // current file takes the backup's place, then a fresh log starts.
  const auto kept = stream.ClearAfterFailedReplay();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(*kept, dir_ / "commandsQueue.dat.failed");
  EXPECT_EQ(ReadBytes(*kept), previousBytes);
  EXPECT_EQ(ReadBytes(stream.BackupPath()), Concat({Le(2), B("S1"), Le(2), B("c2")}));
  EXPECT_EQ(ReadBytes(path_), Concat({Le(2), B("S1")}));

  // The backup now holds this object's own file: nothing more to keep, and the kept log stays.
  EXPECT_EQ(stream.ClearAfterFailedReplay(), std::nullopt);
  // Another rotation replaces the backup but does not touch the kept file.
  stream.Clear();
  EXPECT_EQ(ReadBytes(*kept), previousBytes);
}

// Mended: a log kept aside replaced the one an earlier start had kept there.
TEST_F(SessionStreamTest, KeptLogsNeverReplaceOneAnother) {
  WriteBytes(dir_ / "commandsQueue.dat.failed", B("kept by an earlier start"));
  WriteBytes(path_, B("previous log"));
  // Opening moves "previous log" to the backup, which is where the next call takes it from.
  SessionStream stream(path_, B("S"));
  // The plain .failed name is taken, so the kept log gets a numbered one.
  EXPECT_EQ(stream.KeepPreviousLogAside(), dir_ / "commandsQueue.dat.failed-2");
  EXPECT_EQ(ReadBytes(dir_ / "commandsQueue.dat.failed"), B("kept by an earlier start"));
  EXPECT_EQ(ReadBytes(dir_ / "commandsQueue.dat.failed-2"), B("previous log"));
  EXPECT_EQ(stream.KeepPreviousLogAside(), std::nullopt) << "kept once";
  EXPECT_EQ(ReadBytes(path_), Concat({Le(1), B("S")})) << "the new log is untouched";
}

// A backup that was there before does not count as the previous log: with no current file at
// opening, this stream rotated nothing, so there is nothing to keep and the stale backup is
// overwritten.
TEST_F(SessionStreamTest, FailedReplayWithoutAPreviousLogOnlyClears) {
  WriteBytes(dir_ / "commandsQueue.dat.bak", B("stale backup of an earlier run"));
  SessionStream stream(path_, B("S"));
  stream.Write(B("c"));
  EXPECT_EQ(stream.ClearAfterFailedReplay(), std::nullopt);
  EXPECT_FALSE(fs::exists(stream.FailedReplayPath()));
  EXPECT_EQ(ReadBytes(stream.BackupPath()), Concat({Le(1), B("S"), Le(1), B("c")}));
  EXPECT_EQ(ReadBytes(path_), Concat({Le(1), B("S")}));
}

// A write that fails midway (here: the file size limit) must not leave a half record behind,
// or every record written after it would be read as garbage.
TEST_F(SessionStreamTest, FailedWriteLeavesTheLogAsItWas) {
  SessionStream stream(path_, B("H"));
  stream.Write(B("before"));
  const auto sizeBefore = fs::file_size(path_);

  bool threw = false;
  {
    // The log is 15 bytes so far, so the limit leaves room for 10 of the 104 bytes: the length and
    // six bytes of the record. The failure thus falls inside the record. The block ends the limit
    // before the next write.
    const test::FileSizeLimit limit(static_cast<rlim_t>(sizeBefore + 10));
    try {
      stream.Write(ByteVec(100, std::byte{'x'}));
    } catch (const SessionStreamError& e) {
      threw = true;
      EXPECT_EQ(e.Step(), "write");
    }
  }
  ASSERT_TRUE(threw);
  // The part that did reach the file has to be cut off again.
  EXPECT_EQ(fs::file_size(path_), sizeBefore);

  stream.Write(B("after"));
  // The same stream stays usable after the failure, without a reset.
  EXPECT_EQ(Read(), (std::vector<std::string>{"before", "after"}));
  EXPECT_TRUE(log_.Lines().empty());
}

}  // namespace
}  // namespace cairn
