// Added to the end of the program's module (cmake/Web.cmake), inside its scope: main that waits
// for keys (Asyncify) returns to its caller at the first wait, so a plain callMain cannot tell when
// the program ends. runProgram is a promise of its exit status, the C runtime's end run as exit()
// would run it.
Module["runProgram"] = function (args) {
  return new Promise((resolve, reject) => {
    Module["onExit"] = resolve;
    Module["onAbort"] = (what) => reject(new Error(String(what)));
    const status = callMain(args);
    if (!Asyncify.currData) return;
    Asyncify.whenDone().then((returned) => {
      try {
        exit(returned);
      } catch (thrown) {
        if (!(thrown instanceof ExitStatus)) reject(thrown);
      }
    }, reject);
    void status;
  });
};
