/* The floor of the terminal benchmark: the least any full-screen program can do on this machine.
 * It takes raw mode, writes the first frame it is given in one write and waits; each key then
 * gets 8 bytes back (a cursor move and a character), and Esc ends it. Its start to the first frame
 * is the start-up floor, its answer to a key the key floor, and its peak resident set the memory
 * floor.
 *
 *   FLOOR_FRAME=BYTES floor
 *
 * The frame comes in the environment, already in memory when the program starts, so that getting
 * it costs no call of the system's (bench/pty_probe.cpp puts tirmo's own first frame there). */
#define _DEFAULT_SOURCE 1 /* cfmakeraw */
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

int main(void) {
  const char* frame = getenv("FLOOR_FRAME");
  if (frame == NULL) return 2;
  struct termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
  struct termios raw = saved;
  cfmakeraw(&raw);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return 1;
  const size_t size = strlen(frame);
  if (write(STDOUT_FILENO, frame, size) != (ssize_t)size) return 1;
  char answer[] = "\033[6;34Hx";
  char key;
  while (read(STDIN_FILENO, &key, 1) == 1 && key != '\033') {
    answer[7] = key;
    if (write(STDOUT_FILENO, answer, 8) != 8) return 1;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
