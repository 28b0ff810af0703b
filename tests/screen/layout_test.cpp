// The painting routines on their own: every fixed piece of the calculation screen, in the colours
// the boxes call for, the duration box chosen by the count, and band labels as the tariff file
// gives them.
#include "screen/layout.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "support/golden.h"
#include "support/scripted_program.h"
#include "support/temp_dir.h"
#include "tariff/tariff_table.h"

namespace tirmo::testing {
namespace {

using common::cp437::fromUtf8;

// A screen cleared in 9 on 1, as every cycle leaves it before painting.
struct Painting : ScriptedProgram<> {
  std::int32_t callCount = 0;
  std::array<std::string, 4> bandLabels = {
      fromUtf8("Arkisin klo 8-17"), fromUtf8("Arkisin klo 17-22"), fromUtf8("Öisin klo 22-8"),
      fromUtf8("Lauantaisin ja pyhinä")};

  Painting() { clearAsACycleDoes(); }

  void paintFrame() {
    screen::paintMainScreen(console, shell);
    screen::clearInnerArea(console);
  }
};

int foreground(const screen::TextConsole& console) {
  return console.attribute() & 0x0F;
}
int background(const screen::TextConsole& console) {
  return (console.attribute() >> 4) & 0x07;
}

TEST(MainScreen, RunsTheFontLoaderThenPaintsTheFrameAndTitle) {
  Painting painting;
  screen::paintMainScreen(painting.console, painting.shell);
  EXPECT_EQ(painting.shell.lines,
            (std::vector<std::string>{"ren font.dat a.com", "a.com", "ren a.com font.dat"}));
  EXPECT_TRUE(matchesGolden(painting.console.image(), "main_screen"));
}

// The directory's files by name and bytes, after each command line run, so that a signal or a kill
// at any moment between two lines finds what the moment after the last one shows.
struct DirectoryWatchingInterpreter : RecordingInterpreter {
  using RecordingInterpreter::RecordingInterpreter;
  using Files = std::map<std::string, std::string>;
  std::vector<Files> afterEachLine;

  static Files filesHere() {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      files[entry.path().filename().string()] = fileBytes(entry.path());
    return files;
  }
  void runCommand(std::string_view commandLine) override {
    RecordingInterpreter::runCommand(commandLine);
    afterEachLine.push_back(filesHere());
  }
};

// The font loader's lines are run, and leave every file as it was after each of them: the loader
// in either of two spellings and an a.com of the user's keep their names and bytes at every moment.
TEST(MainScreen, TheFontLoaderLinesChangeNoFileAtAnyMoment) {
  ScriptedProgram<ScriptedTerminal, DirectoryWatchingInterpreter> painting;
  for (const char* name : {"FONT.DAT", "Font.Dat", "a.com"})
    painting.directory.write(name, std::string("the bytes of ") + name);
  const auto before = DirectoryWatchingInterpreter::filesHere();
  screen::paintMainScreen(painting.console, painting.shell);
  ASSERT_EQ(painting.shell.afterEachLine.size(), 3U);
  for (std::size_t line = 0; line < 3; ++line) {
    EXPECT_EQ(painting.shell.afterEachLine[line], before) << painting.shell.lines[line];
  }
}

TEST(CountBox, ShowsTheResetCountInWhite) {
  Painting painting;
  painting.paintFrame();
  screen::paintCountBox(painting.console, painting.callCount);
  EXPECT_TRUE(matchesGolden(painting.console.image(), "count_box"));
}

// Every box of each path, painted in the cycle's order with no dialogue between them.
TEST(Boxes, EachPath) {
  const struct {
    const char* golden;
    std::int32_t callCount;
    bool longDistance;
  } cases[] = {
      {"local_boxes", 1, false},
      {"long_distance_boxes", 2, true},
  };
  for (const auto& c : cases) {
    Painting painting;
    painting.paintFrame();
    screen::paintCountBox(painting.console, c.callCount);
    screen::paintCallTypeBox(painting.console);
    screen::paintDurationBox(painting.console, c.callCount);
    if (c.longDistance) {
      screen::paintBandBox(painting.console, painting.bandLabels);
      screen::paintLongDistanceResultBox(painting.console);
    } else {
      screen::paintLocalResultBox(painting.console);
    }
    EXPECT_TRUE(matchesGolden(painting.console.image(), c.golden)) << c.golden;
  }
}

// The dialogue that follows each routine writes in the foreground the routine leaves, unless it
// sets its own; the background stays the cycle's blue throughout.
TEST(Boxes, LeaveTheForegroundEachRoutineEndsIn) {
  const struct {
    const char* routine;
    void (*paint)(Painting&);
    int foreground;
  } cases[] = {
      {"paintMainScreen", [](Painting& p) { screen::paintMainScreen(p.console, p.shell); }, 15},
      {"clearInnerArea", [](Painting& p) { p.paintFrame(); }, 15},
      {"paintCountBox", [](Painting& p) { screen::paintCountBox(p.console, p.callCount); }, 15},
      {"paintCallTypeBox", [](Painting& p) { screen::paintCallTypeBox(p.console); }, 0},
      {"paintDurationBox", [](Painting& p) { screen::paintDurationBox(p.console, p.callCount); },
       15},
      {"paintLocalResultBox", [](Painting& p) { screen::paintLocalResultBox(p.console); }, 0},
      {"paintBandBox", [](Painting& p) { screen::paintBandBox(p.console, p.bandLabels); }, 15},
      {"paintLongDistanceResultBox",
       [](Painting& p) { screen::paintLongDistanceResultBox(p.console); }, 0},
  };
  for (const auto& c : cases) {
    Painting painting;
    painting.console.setColour(14);
    c.paint(painting);
    EXPECT_EQ(foreground(painting.console), c.foreground) << c.routine;
    EXPECT_EQ(background(painting.console), 1) << c.routine;
  }
}

TEST(DurationBox, NarrowForOneCallWideForMore) {
  const struct {
    std::int32_t callCount;
    std::int16_t durationColumn;
    const char* label;
  } cases[] = {
      {1, 29, "Kauan puhelu kesti?"},
      {2, 42, "Kauan puhelut yhteensä kestivät?"},
      {99999, 42, "Kauan puhelut yhteensä kestivät?"},
  };
  for (const auto& c : cases) {
    Painting painting;
    EXPECT_EQ(screen::paintDurationBox(painting.console, c.callCount), c.durationColumn)
        << c.callCount;
    const std::string label = fromUtf8(c.label);
    for (std::size_t i = 0; i < label.size(); ++i) {
      EXPECT_EQ(painting.console.image().at(12, 6 + static_cast<int>(i)).character,
                static_cast<std::uint8_t>(label[i]))
          << c.callCount << " column " << 6 + i;
    }
    // The value box's right edge stands one column after the seven-column field.
    EXPECT_EQ(painting.console.image().at(12, c.durationColumn + 7).character, 179) << c.callCount;
  }
}

// One row as code page 437 bytes: blanks with the given texts placed from their columns.
std::string row(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string bytes(80, ' ');
  for (const auto& [column, text] : texts) {
    bytes.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  }
  return bytes;
}

std::string rowBytes(const display::ScreenImage& image, int rowNumber) {
  std::string bytes;
  for (int column = 1; column <= 80; ++column) {
    bytes.push_back(static_cast<char>(image.at(rowNumber, column).character));
  }
  return bytes;
}

// The band box and then the long-distance result box beside it, with band 1's label as given and
// the others empty: a label is written as it is, over the box edges and past them, and the result
// box covers only what falls on its own edges.
TEST(BandBox, WritesTheLabelsAsTheTariffFileGivesThem) {
  const std::string edge = fromUtf8("│");
  const std::string digits78 = [] {
    std::string text;
    while (text.size() < 78)
      text += "0123456789";
    return text.substr(0, 78);
  }();
  const std::string longRow17 = [&] {
    std::string bytes = digits78 + "  ";
    bytes[45] = edge[0];  // the result box's left edge, column 46
    bytes[75] = edge[0];  // and its right edge, column 76
    return bytes;
  }();
  const std::string emptyRow = row({{4, edge}, {44, edge}, {46, edge}, {76, edge}});
  const struct {
    const char* what;
    std::string label;
    std::string row16;
    std::string row17;
  } cases[] = {
      {"empty", "", emptyRow, emptyRow},
      {"38 characters", std::string(38, 'a'),
       row({{4, edge}, {6, std::string(38, 'a')}, {44, edge}, {46, edge}, {76, edge}}), emptyRow},
      {"45 characters", std::string(38, 'a') + "bcdefgh",
       row({{4, edge}, {6, std::string(38, 'a') + "bc"}, {46, edge}, {47, "efgh"}, {76, edge}}),
       emptyRow},
      {"78 characters", digits78, emptyRow, longRow17},
      {"a tab", "a\tb", row({{4, edge}, {6, "a  b"}, {44, edge}, {46, edge}, {76, edge}}),
       emptyRow},
  };
  for (const auto& c : cases) {
    Painting painting;
    painting.bandLabels = {c.label, "", "", ""};
    screen::paintBandBox(painting.console, painting.bandLabels);
    screen::paintLongDistanceResultBox(painting.console);
    const auto& image = painting.console.image();
    EXPECT_EQ(rowBytes(image, 16), c.row16) << c.what;
    EXPECT_EQ(rowBytes(image, 17), c.row17) << c.what;
    EXPECT_EQ(rowBytes(image, 18), emptyRow) << c.what;
  }
}

// The width the tariff file checker warns at is the room the box leaves its labels: blanks from the
// label's column up to the box's right edge.
TEST(BandBox, LeavesItsLabelsTheWidthTheCheckerKnows) {
  Painting painting;
  painting.bandLabels = {"", "", "", ""};
  screen::paintBandBox(painting.console, painting.bandLabels);
  const auto first = static_cast<std::size_t>(screen::kBandLabelColumn - 1);
  const auto width = static_cast<std::size_t>(tariff::kBandLabelWidth);
  for (int band = 1; band <= 4; ++band) {
    const std::string bytes = rowBytes(painting.console.image(), screen::bandLabelRow(band));
    EXPECT_EQ(bytes.substr(first, width), std::string(width, ' ')) << "band " << band;
    EXPECT_EQ(bytes.substr(first + width, 1), fromUtf8("│")) << "band " << band;
  }
}

TEST(BandBox, LabelsAreWhiteOverTheEdgesTheyCross) {
  Painting painting;
  painting.bandLabels = {std::string(45, 'a'), "", "", ""};
  screen::paintBandBox(painting.console, painting.bandLabels);
  for (int column = 6; column <= 50; ++column) {
    EXPECT_EQ(painting.console.image().at(16, column).attribute, 0x1F) << "column " << column;
  }
}

}  // namespace
}  // namespace tirmo::testing
