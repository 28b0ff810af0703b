#include "control/recovery.h"

#include <optional>
#include <string>

#include "common/cp437.h"
#include "common/failure.h"
#include "dialogue/endings.h"
#include "display/keys.h"
#include "display/screen_image.h"
#include "files/private_directory.h"
#include "messages/messages.h"

namespace tirmo::control {
namespace {

// The batch file that changes directory. There is no drive C: on this platform: the file is made
// in a directory of the program's own, created for one recovery with owner-only access and removed
// with it, so no other user can plant a link where it is written or swap the file before it runs.
constexpr std::string_view kBatchName = "TIRMOCFG.BAT";

using common::cp437::converted;
constexpr common::cp437::Text<display::kColumns> kExplanation[] = {
    converted<display::kColumns>(
        "Tarvittavia tiedostoja ei löydy oletushakemistosta. Paina [ESC] jos et tiedä"),
    converted<display::kColumns>(
        "missä TIRMO.CFG ja FONT.DAT on tai sinulla ei ole niitä. Jos pystyt antamaan"),
    converted<display::kColumns>(
        "ohjelmalle sen tarvitseman hakemistopolun, paina mitä tahansa muuta näppäintä"),
    converted<display::kColumns>("jatkaaksesi ja päästäksesi itse ohjelmaan."),
};

// Runs one file operation of the recovery; its failure ends the program with a report in the
// user's language that names the file (report's {1}) and the failure's number (its {2}).
template <typename Operation>
void orFailWhileRecovering(const char* report, const std::string& file, Operation operation) {
  try {
    operation();
  } catch (const common::RunTimeFailure& failure) {
    throw common::FatalFailure{
        messages::formatted(report, {file, std::to_string(static_cast<int>(failure.number))})};
  }
}

// The typed field, once the user has chosen to go on.
std::string explainAndAsk(Program& program) {
  screen::TextConsole& console = program.console;
  console.setColour(screen::Role::kMessage, screen::Role::kMessageBackground);
  console.clearScreen();
  for (const auto& line : kExplanation) {
    console.printText(line);
    console.newLine();
  }
  if (console.readKey() == display::kEsc) dialogue::endAfterMode80(program.shell);
  console.locate(6, 1);
  return console.readField("C:\\");
}

// Writes the batch file that makes the typed directory current, runs it and deletes it.
void runBatchFile(Program& program, const std::string& field) {
  const std::string root = files::temporaryRoot();
  std::optional<files::PrivateDirectory> directory;
  orFailWhileRecovering(
      messages::translated("cannot make a directory for the batch file in {1} (error {2})"), root,
      [&] { directory.emplace(root); });
  const std::string batch = directory->file(kBatchName);
  orFailWhileRecovering(messages::translated("cannot write the batch file {1} (error {2})"), batch,
                        [&] { files::writeFile(batch, "@echo off\r\ncd\\" + field); });
  program.shell.runCommand(batch);
  orFailWhileRecovering(messages::translated("cannot remove the batch file {1} (error {2})"), batch,
                        [&] { files::removeFile(batch); });
}

}  // namespace

void recoverMissingFiles(Program& program) {
  closeAllFiles(program);
  // No failure from here on is trapped again, the interpreter's included: the batch file's
  // directory is gone by the time the report is made.
  try {
    const std::string field = explainAndAsk(program);
    runBatchFile(program, field);
  } catch (const common::RunTimeFailure& failure) {
    throw common::FatalFailure{
        messages::formatted(messages::translated("error {1} while looking for the files"),
                            {std::to_string(static_cast<int>(failure.number))})};
  }
}

}  // namespace tirmo::control
