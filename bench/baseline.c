/* The do-nothing program the start-up times are measured against: it starts, writes one byte as
 * its "frame" and waits, so that what is left of the others' times is their own work. */
#include <unistd.h>

int main(void) {
  char key;
  if (write(STDOUT_FILENO, "x", 1) != 1) return 1;
  return read(STDIN_FILENO, &key, 1) == 1 ? 0 : 1;
}
