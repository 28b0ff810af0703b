// Runs a command as a shell with job control runs it in the foreground: in a process group of its
// own that has the terminal, with this process, in the terminal's session but another group, as
// the parent that waits for it. Such a group is not orphaned, so a stop from outside stops the
// command until it is continued. Unlike a shell, this parent does not take the terminal back
// while the command is stopped, so that whoever continues it finds it still in the foreground.
// Its exit status is the command's, 128 + n after signal n, as a shell gives it.
//
// With --orphaned the command's group stays in the background, and this parent leaves the session
// before the command starts: the command is a background job whose shell has gone, and the
// terminal refuses it every change of its settings (EIO).
//
//   run_as_job [--orphaned] COMMAND [ARGUMENT...]
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  const bool orphaned = argc > 1 && std::string_view(argv[1]) == "--orphaned";
  if (orphaned) {
    --argc;
    ++argv;
  }
  if (argc < 2) {
    std::fputs("usage: run_as_job [--orphaned] COMMAND [ARGUMENT...]\n", stderr);
    return 2;
  }
  // Giving the terminal to a group is allowed only from its foreground; once given away, this
  // process is in the background for it.
  std::signal(SIGTTOU, SIG_IGN);
  // The command starts once this process has left the session: it closes its end then.
  int left[2];
  if (::pipe(left) != 0) return 127;
  const pid_t child = ::fork();
  if (child < 0) return 127;
  if (child == 0) {
    ::setpgid(0, 0);
    ::close(left[1]);
    if (orphaned) {
      char none = 0;
      while (::read(left[0], &none, 1) > 0) {
      }
    } else {
      ::tcsetpgrp(STDIN_FILENO, ::getpid());
    }
    ::close(left[0]);
    std::signal(SIGTTOU, SIG_DFL);
    ::execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    ::_exit(127);
  }
  // Both sides set the group, so that it exists before either goes on.
  ::setpgid(child, child);
  ::close(left[0]);
  if (orphaned) {
    ::setsid();
  } else {
    ::tcsetpgrp(STDIN_FILENO, child);
  }
  ::close(left[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  if (!orphaned) ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
