#include "control/recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "control/failure.h"
#include "screen/cp437.h"
#include "screen/keys.h"

namespace tirmo::control {
namespace {

// The batch file that changes directory. There is no drive C: on this platform: the file is made
// in a directory of the program's own, created for one recovery with owner-only access and removed
// with it, so no other user can plant a link where it is written or swap the file before it runs.
constexpr std::string_view kBatchName = "TIRMOCFG.BAT";

constexpr std::string_view kExplanation[] = {
    "Tarvittavia tiedostoja ei löydy oletushakemistosta. Paina [ESC] jos et tiedä",
    "missä TIRMO.CFG ja FONT.DAT on tai sinulla ei ole niitä. Jos pystyt antamaan",
    "ohjelmalle sen tarvitseman hakemistopolun, paina mitä tahansa muuta näppäintä",
    "jatkaaksesi ja päästäksesi itse ohjelmaan.",
};

// The report names what failed and the system's error number, in the user's language.
[[noreturn]] void failWhileRecovering(const std::string& what, int error) {
  throw FatalFailure{"tirmo: " + what + " (virhe " + std::to_string(error) + ")"};
}

// Where the private directory is made: $TMPDIR when it names a plain absolute path, else /tmp.
// The batch file's name is a command line, so the directory's name must hold no blank.
std::string temporaryRoot() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir == nullptr || tmpdir[0] != '/') return "/tmp";
  for (const char* c = tmpdir; *c != '\0'; ++c) {
    if (*c <= ' ' || static_cast<unsigned char>(*c) >= 0x7F) return "/tmp";
  }
  return tmpdir;
}

class BatchDirectory {
 public:
  BatchDirectory() : path_(temporaryRoot() + "/tirmo-XXXXXX") {
    if (::mkdtemp(path_.data()) == nullptr) {
      failWhileRecovering("komentotiedostolle ei voitu luoda hakemistoa " + temporaryRoot(), errno);
    }
  }
  ~BatchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BatchDirectory(const BatchDirectory&) = delete;
  BatchDirectory& operator=(const BatchDirectory&) = delete;

  std::string file() const { return path_ + "/" + std::string(kBatchName); }

 private:
  std::string path_;
};

void writeBatchFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) failWhileRecovering("komentotiedostoa " + path + " ei voitu kirjoittaa", errno);
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : EIO;
      ::close(fd);
      failWhileRecovering("komentotiedostoa " + path + " ei voitu kirjoittaa", error);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::close(fd) != 0)
    failWhileRecovering("komentotiedostoa " + path + " ei voitu kirjoittaa", errno);
}

// The typed field, once the user has chosen to go on.
std::string explainAndAsk(Program& program) {
  screen::TextConsole& console = program.console;
  console.setColour(7, 0);
  console.clearScreen();
  for (std::string_view line : kExplanation) {
    console.printText(screen::cp437::fromUtf8(line));
    console.newLine();
  }
  if (console.readKey() == screen::kEsc) shell::endAfterMode80(program.shell);
  console.locate(6, 1);
  return console.readField("C:\\");
}

// Writes the batch file that makes the typed directory current, runs it and deletes it.
void runBatchFile(Program& program, const std::string& field) {
  BatchDirectory directory;
  const std::string batch = directory.file();
  writeBatchFile(batch, "@echo off\r\ncd\\" + field);
  program.shell.runCommand(batch);
  if (::unlink(batch.c_str()) != 0)
    failWhileRecovering("komentotiedostoa " + batch + " ei voitu poistaa", errno);
}

}  // namespace

void recoverMissingFiles(Program& program) {
  program.trap = TrapState::Running;
  closeAllFiles(program);
  // No failure from here on is trapped again, the interpreter's included: the batch file's
  // directory is gone by the time the report is made.
  try {
    const std::string field = explainAndAsk(program);
    runBatchFile(program, field);
  } catch (const RunTimeFailure& failure) {
    throw FatalFailure{"tirmo: virhe " + std::to_string(static_cast<int>(failure.number)) +
                       " tiedostojen etsinnän aikana"};
  }
  program.trap = TrapState::Armed;
}

}  // namespace tirmo::control
