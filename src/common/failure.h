// The two ways control leaves a stage other than by returning: a run-time failure, which abandons
// the cycle, and the end of the program, which leaves the cycle for good. Every subsystem raises
// them. In the calculator the cycle catches both, and the recovery turns a failure of its own into
// a FatalFailure for main. A failure is caught elsewhere only where it is an answer rather than an
// end: the checker reports a file it cannot open or read, readWholeFile gives no content for a
// file it cannot read, and the observed read of the tariffs tells its observer before it throws
// the failure on.
#pragma once

#include <cstdint>
#include <string>

namespace tirmo::common {

// Numbers of the run-time failures. The trap treats them all alike; the number is kept so that a
// failure can be told apart in tests and in the report of a failure while recovering.
enum class FailureNumber : int {
  IllegalArgument = 5,  // a colour or screen position out of range
  Overflow = 6,         // a value too large for the place it is stored in
  FileNotFound = 53,    // the tariff file cannot be opened
  DeviceError = 57,     // a read error of the medium
  InputPastEnd = 62,    // the tariff file ended while a marker or value line was due
  PathAccess = 75,      // the file exists but cannot be opened for what is asked
};

struct RunTimeFailure {
  FailureNumber number;
};

[[noreturn]] inline void fail(FailureNumber number) {
  throw RunTimeFailure{number};
}

// Thrown by every way of ending the program (Esc, with or without "mode 80" run first).
struct ProgramEnd {};

// A failure while the recovery itself runs: it is not trapped again, the program reports it on one
// line and ends with a non-zero exit status.
struct FatalFailure {
  std::string report;  // one line for the user, in the user's language, without the program's name
};

}  // namespace tirmo::common
