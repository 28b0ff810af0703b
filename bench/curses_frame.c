/* The yardstick for tirmo's terminal output: a minimal program on the system's curses library
 * that draws tirmo's own first screen, read from a kept screen file (the same cells and colours),
 * and steps the count at the count prompt as tirmo does, reading keys the same way (function keys
 * decoded, a lone Esc taken after 100 ms, Esc leaves).
 *
 *   curses_frame SCREEN_FILE
 *
 * The colours are those tirmo sends: entries of the 256-colour palette, or the exact CGA colours
 * where the terminal takes direct colour (TERM=xterm-direct). */
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

enum { kRows = 25, kColumns = 80, kFieldRow = 6, kFieldColumn = 33, kFieldWidth = 7 };
enum { kValueAttribute = 0x1E };

static const int kPalette[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};
static const int kCga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

static wchar_t characters[kRows][kColumns];
static unsigned char attributes[kRows][kColumns];
static int pairs[256]; /* the colour pair of each attribute, 0 for none yet */
static int pairCount;

static int colour(int number) {
  return COLORS > 256 ? kCga[number] : kPalette[number];
}

static int pairOf(int attribute) {
  if (pairs[attribute] == 0) {
    pairs[attribute] = ++pairCount;
    init_extended_pair(pairCount, colour(attribute & 0x0F), colour((attribute >> 4) & 0x07));
  }
  return pairs[attribute];
}

static void put(int row, int column, wchar_t character, int attribute) {
  wchar_t text[2] = {character, 0};
  int pair = pairOf(attribute);
  cchar_t cell;
  setcchar(&cell, text, attribute & 0x80 ? A_BLINK : A_NORMAL, 0, &pair);
  mvadd_wch(row - 1, column - 1, &cell);
}

/* The kept screen: "cursor ..." first, then rows as "NN | <80 characters> |", then for each row
 * "attr NN column:attribute ..." where the attribute changes. */
static void readScreen(const char* path) {
  FILE* file = fopen(path, "r");
  if (file == NULL) {
    perror(path);
    exit(1);
  }
  char line[1024];
  while (fgets(line, sizeof line, file) != NULL) {
    int row = 0;
    if (line[0] >= '0' && line[0] <= '9' && sscanf(line, "%d |", &row) == 1 && row >= 1 &&
        row <= kRows) {
      const char* at = line + 5;
      mbstate_t state;
      memset(&state, 0, sizeof state);
      for (int column = 0; column < kColumns; ++column) {
        size_t length = mbrtowc(&characters[row - 1][column], at, 4, &state);
        at += length == (size_t)-1 || length == (size_t)-2 || length == 0 ? 1 : length;
      }
    } else if (strncmp(line, "attr ", 5) == 0 && sscanf(line + 5, "%d", &row) == 1 && row >= 1 &&
               row <= kRows) {
      char* run = strchr(line + 5, ' ');
      int column = 1;
      unsigned attribute = 0;
      int used = 0;
      while (run != NULL && sscanf(run, " %d:%x%n", &column, &attribute, &used) == 2) {
        for (int c = column; c <= kColumns; ++c)
          attributes[row - 1][c - 1] = (unsigned char)attribute;
        run += used;
      }
    }
  }
  fclose(file);
}

static void showCount(long count) {
  char text[16];
  snprintf(text, sizeof text, " %ld ", count);
  for (int i = 0; i < kFieldWidth; ++i)
    put(kFieldRow, kFieldColumn + i, L' ', kValueAttribute);
  for (int i = 0; text[i] != '\0'; ++i)
    put(kFieldRow, kFieldColumn + i, text[i], kValueAttribute);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: curses_frame SCREEN_FILE\n");
    return 2;
  }
  setlocale(LC_ALL, "");
  readScreen(argv[1]);
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  set_escdelay(100);
  curs_set(0);
  start_color();
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      put(row, column, characters[row - 1][column - 1], attributes[row - 1][column - 1]);
  refresh();
  long count = 1;
  for (;;) {
    const int key = getch();
    if (key == 27 || key == ERR) break;
    const char* steps = "+-*/.,";
    const long changes[] = {1, -1, 10, -10, 100, -100};
    const char* step = key > 0 && key < 256 ? strchr(steps, key) : NULL;
    if (step == NULL) continue;
    count += changes[step - steps];
    if (count < 1) count = 1;
    if (count > 99999) count = 99999;
    showCount(count);
    refresh();
  }
  endwin();
  return 0;
}
