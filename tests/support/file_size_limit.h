#pragma once
// Makes every write past a file size fail with EFBIG, as a full disk would, for as long as the
// object lives: RLIMIT_FSIZE lowered, with SIGXFSZ ignored so the write fails instead of the
// process being killed. Unlike taking a folder's write right away, the limit binds root too.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

namespace cairn::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    EXPECT_EQ(::sigaction(SIGXFSZ, &ignore, &previousAction_), 0);
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &previousLimit_), 0);
    rlimit limit = previousLimit_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FileSizeLimit() {
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &previousLimit_), 0);
    EXPECT_EQ(::sigaction(SIGXFSZ, &previousAction_, nullptr), 0);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct sigaction previousAction_ {};
  rlimit previousLimit_{};
};

}  // namespace cairn::test
