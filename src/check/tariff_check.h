// tirmo --check [FILE...]: the tariff file checker. It reads each file once, through the
// program's own reader, listening to each step and surveying the bytes as the reader takes them,
// so its verdict is the program's; then it reports, in the form editors and build tools read
// (FILE:LINE: error|warning|note: message), every problem with its line and a hint, every field
// with the line it is read from and the value stored, and a summary.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "check/report_text.h"

namespace tirmo::check {

// Where a report goes: its text is gathered in `text` and handed to `deliver` at each flush, which
// empties it; without a delivery the whole report stays in `text`. The program's own streams are
// written this way rather than through <ostream>, whose locale machinery would come into the
// program with it, to be relocated at every start: 1,319 of its 2,018 relocations, 33 of its 130
// imported symbols and 308 KB of its 687 KB of code (readelf, size).
struct ReportOutput {
  std::string text;
  std::function<void(std::string_view)> deliver;

  void flush() {
    if (!deliver) return;
    deliver(text);
    text.clear();
  }
};

struct CheckSettings {
  OutputForm output = {};  // the character set and the shell the report is written for
  bool strict = false;     // a warning fails the check as an error does
  bool quiet = false;      // the problems alone: no fields, no summary
};

// Checks each file, "-" being standard input; without any, the file tirmo would read in the
// current directory (TIRMO.CFG in any letter case). Each file's report is written, and out
// flushed, as soon as that file is checked, so that nothing of it is held while the next is read.
// Each line on err is flushed as it is written, so that it is seen before anything it tells of
// (the file to be typed on a terminal, say). A file that cannot be opened at all (missing, a
// directory, a device or pipe, unreadable) gets one line on err instead, and is never waited on; so
// does standard input where it is no file to read (closed, a directory) or was read already for a
// "-" before. A regular file is read to the size it had when it was opened, so that one that grows
// all the while still ends. Returns the exit status, the worst of the files': 0 when tirmo reads
// the file without failure (and, with strict, without warning); 1 when reading it fails, so that
// tirmo would show its screen that asks for the directory, or it cannot be opened.
int checkTariffFiles(const std::vector<std::string>& files, const CheckSettings& settings,
                     ReportOutput& out, ReportOutput& err);

}  // namespace tirmo::check
