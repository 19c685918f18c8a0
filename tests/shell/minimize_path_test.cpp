// Shortening folder paths for labels: the widths are counted as one pixel per character, so the
// expected captions can be read off directly.
#include <gtest/gtest.h>

#include "shell/minimize_path.h"

#include "../search/qstring_printer.h"

namespace {

// Width measure for the tests: one pixel per character, so widths equal character counts.
int OnePixelPerCharacter(const QString& text) { return static_cast<int>(text.size()); }

struct CutCase {
  const char* name;
  const char* path;
  const char* expected;
};

// CutFirstDirectory replaces the first folder with the "..." marker, or drops the folder after an
// existing marker. It returns empty when nothing is left to cut: marker alone, no separator, lone
// slash, or empty input.
class CutFirstDirectoryCases : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutFirstDirectoryCases, DropsOneFolder) {
  EXPECT_EQ(CutFirstDirectory(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CutFirstDirectoryCases,
    ::testing::Values(CutCase{"RootedFirstFolder", "/home/max/.config/", "/.../max/.config/"},
                      CutCase{"AfterMarker", "/.../max/.config/", "/.../.config/"},
                      CutCase{"HiddenFolderAfterMarker", "/.../.config/Virelo/", "/.../Virelo/"},
                      CutCase{"HiddenFolderFirst", "/.hidden/a/b/", "/.../a/b/"},
                      CutCase{"LastFolder", "/.../Virelo/", "/.../"},
                      CutCase{"RelativeFolders", "Max/AppData/", ".../AppData/"},
                      CutCase{"MarkerAlone", ".../", ""},
                      CutCase{"NoSeparator", "Virelo", ""},
                      CutCase{"LoneSlash", "/", ""},
                      CutCase{"Empty", "", ""},
                      CutCase{"UmlautFolders", "/home/jürgen/Bücher/", "/.../jürgen/Bücher/"}),
    [](const auto& info) { return info.param.name; });

// A path, a maximum width in characters, and the caption MinimizePath must return.
struct MinimizeCase {
  const char* name;
  const char* path;
  int maxWidth;
  const char* expected;
};

class MinimizePathCases : public ::testing::TestWithParam<MinimizeCase> {};

// Folders are cut one at a time until the text fits. At width 24, "/.../max/.config/Virelo/" is 24
// characters; at 6, "/.../" is 5; at 4 only ".../" fits; at 3 nothing does. A file name is kept to
// the end. A drive prefix like "C:/" stays until only the marker fits without it.
TEST_P(MinimizePathCases, ShortensUntilItFits) {
  const MinimizeCase& c = GetParam();
  EXPECT_EQ(MinimizePath(QString::fromUtf8(c.path), OnePixelPerCharacter, c.maxWidth), QString::fromUtf8(c.expected));
}

// "/home/max/.config/Virelo/" is 25 characters wide.
INSTANTIATE_TEST_SUITE_P(
    Table, MinimizePathCases,
    ::testing::Values(MinimizeCase{"FitsUnchanged", "/home/max/.config/Virelo/", 25, "/home/max/.config/Virelo/"},
                      MinimizeCase{"FirstFolderCut", "/home/max/.config/Virelo/", 24, "/.../max/.config/Virelo/"},
                      MinimizeCase{"TwoFoldersCut", "/home/max/.config/Virelo/", 20, "/.../.config/Virelo/"},
                      MinimizeCase{"OnlyLastFolderLeft", "/home/max/.config/Virelo/", 12, "/.../Virelo/"},
                      MinimizeCase{"RootedMarkerAlone", "/home/max/.config/Virelo/", 6, "/.../"},
                      MinimizeCase{"MarkerAlone", "/home/max/.config/Virelo/", 4, ".../"},
                      MinimizeCase{"NothingLeft", "/home/max/.config/Virelo/", 3, ""},
                      MinimizeCase{"FileNameStays", "/home/max/.config/Virelo/Virelo.ini", 10, "Virelo.ini"},
                      MinimizeCase{"FileNameWithFolder", "/home/max/.config/Virelo/Virelo.ini", 20,
                                   "/.../Virelo.ini"},
                      MinimizeCase{"DriveKeptWhileFoldersGo", "C:/Users/Max/AppData/", 15, "C:/.../AppData/"},
                      MinimizeCase{"DriveWithMarkerAlone", "C:/Users/Max/AppData/", 7, "C:/.../"},
                      MinimizeCase{"DriveDroppedAtLast", "C:/Users/Max/AppData/", 6, ".../"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
