// Added before each test program of the web build (tests/CMakeLists.txt), which runs under
// Node.js: the program sees the environment it was started in, as a process does, so that the
// tapes' directory and the temporary root reach it.
Module["preRun"] = [() => Object.assign(ENV, process.env)];
