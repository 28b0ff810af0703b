/*
 * Starts a child with posix_spawnp, gathers what it writes through one or two pipes, then reaps it
 * and folds its wait status into one number. The order in runProcess matters. The parent closes
 * its own write ends before reading, since otherwise end of file would never come. It waits for
 * the child only after both pipes are closed, so a child with much to say never blocks on a full
 * pipe. The remaining functions build command words from compile-time macros and cut output into
 * lines.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace tirmo::testing {
namespace {

// The pointers lead into the given strings, which must outlive the result and stay unchanged. The
// null at the end marks where argv and envp stop.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& text : strings)
    result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Reads both pipes as the program writes them, so that neither fills up while the other is read.
void readUntilClosed(std::array<int, 2> descriptors, std::array<std::string*, 2> into) {
  std::array<pollfd, 2> open{};
  for (std::size_t i = 0; i < open.size(); ++i)
    open[i] = {descriptors[i], POLLIN, 0};
  char buffer[4096];
  // poll passes over negative descriptors, so an error pipe that was never made (-1) and a pipe
  // already closed both drop out; the loop ends when both are negative.
  while (open[0].fd >= 0 || open[1].fd >= 0) {
    if (::poll(open.data(), open.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("poll failed: ") + std::strerror(errno));
    }
    for (std::size_t i = 0; i < open.size(); ++i) {
      // Any event leads to a read, also a bare hang-up, which poll reports unasked; the read then
      // returns 0 and the descriptor is closed below.
      if (open[i].fd < 0 || open[i].revents == 0) continue;
      const ssize_t count = ::read(open[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        ::close(open[i].fd);
        open[i].fd = -1;
      }
    }
  }
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, Errors errors) {
  // The spawn call wants writable char pointers, hence copies of the constant arguments.
  std::vector<std::string> argumentCopy = arguments;
  std::vector<std::string> environmentCopy = environment;
  auto argv = pointers(argumentCopy);
  auto envp = pointers(environmentCopy);

  int output[2];
  int error[2] = {-1, -1};
  // O_CLOEXEC keeps the pipe ends themselves out of the child; the copies dup2 makes as 1 and 2 do
  // not carry the flag.
  if (::pipe2(output, O_CLOEXEC) != 0 ||
      (errors == Errors::Apart && ::pipe2(error, O_CLOEXEC) != 0)) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  ::posix_spawn_file_actions_adddup2(&actions, errors == Errors::Apart ? error[1] : output[1], 2);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (error[1] >= 0) ::close(error[1]);
  if (spawned != 0) {
    ::close(output[0]);
    if (error[0] >= 0) ::close(error[0]);
    throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(spawned));
  }
  ProcessResult result;
  readUntilClosed({output[0], error[0]}, {&result.output, &result.errors});
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Exit status 3 stays 3; an end by signal 9 gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::vector<std::string> builtProgramCommand(const std::string& program) {
  std::vector<std::string> words;
  std::istringstream launcher(TIRMO_LAUNCHER);
  for (std::string word; launcher >> word;)
    words.push_back(word);
  words.push_back(program);
  return words;
}

std::vector<std::string> programCommand() {
  return builtProgramCommand(TIRMO_BINARY);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

}  // namespace tirmo::testing
