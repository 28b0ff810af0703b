/* The yardstick for tirmo's start-up: a minimal program on the system's curses library that
 * draws a frame of the same kind (a blue screen, a raised double-line frame with a title, a box
 * with a question and a value) and leaves on a key, reading keys the same way (function keys
 * decoded, a lone Esc taken after 30 ms). */
#include <curses.h>
#include <locale.h>

enum { kScreen = 1, kShadow, kQuestion, kValue };

static void frame(int top, int left, int bottom, int right, int light, int dark) {
  attron(COLOR_PAIR(light));
  mvaddch(top, left, ACS_ULCORNER);
  for (int column = left + 1; column < right; ++column) addch(ACS_HLINE);
  for (int row = top + 1; row < bottom; ++row) mvaddch(row, left, ACS_VLINE);
  mvaddch(bottom, left, ACS_LLCORNER);
  attron(COLOR_PAIR(dark));
  mvaddch(top, right, ACS_URCORNER);
  for (int row = top + 1; row < bottom; ++row) mvaddch(row, right, ACS_VLINE);
  for (int column = left + 1; column < right; ++column) mvaddch(bottom, column, ACS_HLINE);
  mvaddch(bottom, right, ACS_LRCORNER);
}

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  set_escdelay(30);
  curs_set(0);
  start_color();
  init_pair(kScreen, COLOR_CYAN, COLOR_BLUE);
  init_pair(kShadow, COLOR_BLACK, COLOR_BLUE);
  init_pair(kQuestion, COLOR_WHITE, COLOR_BLUE);
  init_pair(kValue, COLOR_YELLOW, COLOR_BLUE);
  bkgd(COLOR_PAIR(kScreen));
  erase();
  frame(0, 0, 23, 79, kScreen, kShadow);
  attrset(COLOR_PAIR(kQuestion) | A_BOLD);
  mvaddstr(1, 24, "Puhelumaksujen laskenta");
  frame(4, 3, 7, 76, kScreen, kShadow);
  mvaddstr(5, 5, "Puhelujen lukum\xc3\xa4\xc3\xa4r\xc3\xa4?");
  attrset(COLOR_PAIR(kValue) | A_BOLD);
  mvaddstr(5, 33, " 1 ");
  refresh();
  getch();
  endwin();
  return 0;
}
