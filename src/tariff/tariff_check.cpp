/*
 * Tries a tariff file by reading it into a table that is then thrown away, and turns the outcome
 * into one line of Finnish and an exit status. A failure arrives as an exception whose number
 * picks the wording. Only PathAccess needs a second look at the path itself, to tell what kind of
 * thing stands there.
 */
#include "tariff/tariff_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/failure.h"
#include "tariff/tariff_reader.h"

namespace tirmo::tariff {
namespace {

// What stands at a path that the reader cannot open as a plain file, so the user knows what to
// mend: the reader itself refuses all of them alike without waiting on them.
std::string whyNotReadable(const std::filesystem::path& path) {
  // stat follows symbolic links, so a link is described by what it points to.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return "tiedostoa ei voi avata";
  if (S_ISDIR(status.st_mode)) return "tämä on hakemisto, ei tiedosto";
  if (S_ISFIFO(status.st_mode)) return "tämä on nimetty putki, ei tavallinen tiedosto";
  if (S_ISSOCK(status.st_mode)) return "tämä on pistoke, ei tavallinen tiedosto";
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
    return "tämä on laite, ei tavallinen tiedosto";
  }
  // Asked after the kinds, so an unreadable directory is still called a directory.
  if (::access(path.c_str(), R_OK) != 0) return "ei lukuoikeutta";
  return "tiedostoa ei voi avata";
}

std::string whyItFails(common::FailureNumber number, const std::filesystem::path& path) {
  switch (number) {
    case common::FailureNumber::FileNotFound:
      return "tiedostoa ei ole";
    case common::FailureNumber::PathAccess:
      return whyNotReadable(path);
    // A missing or misspelt marker ends here too: the search for it runs on to the end of the
    // file.
    case common::FailureNumber::InputPastEnd:
      return "tiedosto loppuu ennen kuin kaikki kuusi ryhmää arvoineen on luettu";
    case common::FailureNumber::Overflow:
      return "luku on liian suuri kentälleen";
    case common::FailureNumber::DeviceError:
      return "lukuvirhe";
    case common::FailureNumber::IllegalArgument:
      break;
  }
  // Reached by IllegalArgument and by a number without a case above.
  return "virhe " + std::to_string(static_cast<int>(number));
}

}  // namespace

int checkTariffFile(const std::optional<std::filesystem::path>& file, std::ostream& out,
                    std::ostream& err) {
  const std::optional<std::filesystem::path> path = file ? file : findTariffFile();
  if (!path) {
    err << "tirmo: tirmo.cfg: tässä hakemistossa ei ole hintatiedostoa (nimi missä tahansa "
           "kirjainkoossa)\n";
    return 1;
  }
  // Opening is inside the try as well, so its failures are worded like those of reading.
  try {
    TariffFile opened(*path);
    TariffTable table;
    readTariffs(table, opened);
  } catch (const common::RunTimeFailure& failure) {
    err << "tirmo: " << path->string() << ": " << whyItFails(failure.number, *path) << "\n";
    return 1;
  }
  out << path->string() << ": tirmo lukee tämän hintatiedoston\n";
  return 0;
}

}  // namespace tirmo::tariff
