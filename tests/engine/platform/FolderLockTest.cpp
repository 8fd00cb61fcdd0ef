// The one-game-per-folder lock: held by one process at a time, free again when its holder ends or dies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/platform/FolderLock.h"
#include "tests/support/TestSupport.h"

namespace eng {
namespace {
namespace fs = std::filesystem;

TEST(FolderLock, OneHolderAtATimeAndFreeAgainWhenItEnds) {
  const fs::path folder = mtest::ScratchDir("lock-one");
  {
    FolderLock first(folder, "game.lock");
    ASSERT_EQ(first.state(), FolderLock::State::Held) << first.error();
    FolderLock second(folder, "game.lock");
    EXPECT_EQ(second.state(), FolderLock::State::Busy);
    // A different file name in the same folder is a lock of its own, so this one is held while
    // game.lock is taken.
    FolderLock other(folder, "other.lock");
    EXPECT_EQ(other.state(), FolderLock::State::Held);
  }
  FolderLock again(folder, "game.lock");
  EXPECT_EQ(again.state(), FolderLock::State::Held);
}

// A holder that is killed leaves no lock behind: the next game starts.
TEST(FolderLock, AKilledHolderLeavesTheFolderFree) {
  const fs::path folder = mtest::ScratchDir("lock-kill");
  // The pipe is the handshake: the parent may probe the lock only after the child's byte says it
  // has tried to take it.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FolderLock lock(folder, "game.lock");
    const char state = lock.state() == FolderLock::State::Held ? 'h' : 'x';
    if (::write(ready[1], &state, 1) != 1) _exit(2);
    // The child must not run on into the rest of the test, so it waits here, still holding the
    // lock, until the signal ends it.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(state, 'h');
  // The probe is a temporary, gone at the end of the statement, so it cannot itself be the holder
  // that a later probe meets.
  EXPECT_EQ(FolderLock(folder, "game.lock").state(), FolderLock::State::Busy);
  ::kill(child, SIGKILL);
  int status = 0;
  // kill only sends the signal. Waiting for the child makes sure it has ended before the lock is
  // tried again.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(FolderLock(folder, "game.lock").state(), FolderLock::State::Held);
}

TEST(FolderLock, ALockFileThatCannotBeMadeFails) {
  const fs::path folder = mtest::ScratchDir("lock-fail");
  FolderLock lock(folder / "missing", "game.lock");
  EXPECT_EQ(lock.state(), FolderLock::State::Failed);
  EXPECT_FALSE(lock.error().empty());
}

}  // namespace
}  // namespace eng
