// Runs a command as a shell with job control runs it in the foreground: in a process group of its
// own that has the terminal, with this process, in the terminal's session but another group, as
// the parent that waits for it. Such a group is not orphaned, so a stop from outside stops the
// command until it is continued. Unlike a shell, this parent does not take the terminal back
// while the command is stopped, so that whoever continues it finds it still in the foreground.
// Its exit status is the command's, 128 + n after signal n, as a shell gives it.
//
//   run_as_job COMMAND [ARGUMENT...]
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: run_as_job COMMAND [ARGUMENT...]\n", stderr);
    return 2;
  }
  // Giving the terminal to a group is allowed only from its foreground; once given away, this
  // process is in the background for it.
  std::signal(SIGTTOU, SIG_IGN);
  const pid_t child = ::fork();
  if (child < 0) return 127;
  if (child == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(STDIN_FILENO, ::getpid());
    std::signal(SIGTTOU, SIG_DFL);
    ::execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    ::_exit(127);
  }
  // Both sides set the group, so that it exists before either goes on.
  ::setpgid(child, child);
  ::tcsetpgrp(STDIN_FILENO, child);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
