// The state file survives its writer being killed at any moment: a separate program rewrites it
// in a loop through the editor document's writer and is killed with SIGKILL at random moments.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "TestPaths.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVCore/Helpers/StateVersions.h"
#include "ZVCore/StoredObjectFixture.h"

extern char** environ;

// Names of this file stay its own where test files are compiled together.
namespace EditorStateCrashTests {

namespace {

using namespace zv;

/// Starts the writer on `file` and waits until it has written its first version.
pid_t startWriter(const std::filesystem::path& file) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::string program = ZV_EDITOR_STATE_WRITER, target = file.string();
  char* argv[] = {program.data(), target.data(), nullptr};
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return -1;
  }
  char ready[6] = {};
  std::size_t got = 0;
  while (got < sizeof ready) {
    const ssize_t n = ::read(out[0], ready + got, sizeof ready - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(out[0]);
  return got == sizeof ready ? pid : -pid;
}

TEST(EditorStateFile, KillingTheWriterAtAnyMomentLeavesOneWholeVersion) {
  zv::testing::TempFolder folder;
  const auto file = folder.path() / "state.json";
  writeEditorState(file, zv::testing::stateVersion(0));

  std::mt19937 generator(20261216);
  ScopedRandomSource seeded([&](std::uint32_t upper) { return std::uniform_int_distribution<std::uint32_t>(0, upper - 1)(generator); });
  std::uint32_t newest = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const pid_t pid = startWriter(file);
    ASSERT_GT(pid, 0) << "the writer did not start";
    // Mostly early kills; every fifth round waits longer, so that even on a busy machine some
    // kill falls after the writer's second version.
    const std::uint32_t window = round % 5 == 4 ? 300000 : 30000;
    std::this_thread::sleep_for(std::chrono::microseconds(randomUniform(window)));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";

    std::optional<EditorStateEntries> entries;
    ASSERT_NO_THROW(entries = readEditorState(file));
    ASSERT_TRUE(entries.has_value());
    const auto version = zv::testing::whichStateVersion(*entries);
    ASSERT_TRUE(version.has_value()) << "the file is no version the writer wrote";
    EXPECT_GE(*version, 1u);  // the writer had written its first version
    newest = std::max(newest, *version);
  }
  // The kills fell at different moments of the writing.
  EXPECT_GT(newest, 1u);
}

}  // namespace

}  // namespace EditorStateCrashTests
