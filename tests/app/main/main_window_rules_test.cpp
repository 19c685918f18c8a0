// The main window's small rules: icon sizes per screen resolution, the status text under a hint,
// the width of the progress panel and where help and manual are found.
#include <gtest/gtest.h>

#include "app/main/main_window_rules.h"

namespace {

struct TDpiCase {
  const char* Name;
  int Dpi;
  TIconSizes Expected;
};

class IconSizesForDpiTest : public testing::TestWithParam<TDpiCase> {};

TEST_P(IconSizesForDpiTest, PicksTheIconSet) {
  const TIconSizes sizes = IconSizesForDpi(GetParam().Dpi);
  EXPECT_EQ(sizes.Small, GetParam().Expected.Small);
  EXPECT_EQ(sizes.Large, GetParam().Expected.Large);
}

INSTANTIATE_TEST_SUITE_P(Dpi, IconSizesForDpiTest,
                         testing::Values(TDpiCase{"Standard96", 96, {16, 32}},
                                         TDpiCase{"JustBelow144", 143, {16, 32}},
                                         TDpiCase{"Exactly144", 144, {24, 48}},
                                         TDpiCase{"Double192", 192, {24, 48}}),
                         [](const testing::TestParamInfo<TDpiCase>& info) { return std::string(info.param.Name); });

struct TRatioCase {
  const char* Name;
  TIconSizes Pixels;
  double Ratio;
  TIconSizes Expected;
};

class LogicalIconSizesTest : public testing::TestWithParam<TRatioCase> {};

// Qt multiplies every size by the screen's device pixel ratio: the icons must be asked for in
// pixels divided by it to fill their own number of screen pixels.
TEST_P(LogicalIconSizesTest, FillTheirOwnNumberOfScreenPixels) {
  const TIconSizes sizes = LogicalIconSizes(GetParam().Pixels, GetParam().Ratio);
  EXPECT_EQ(sizes.Small, GetParam().Expected.Small);
  EXPECT_EQ(sizes.Large, GetParam().Expected.Large);
}

INSTANTIATE_TEST_SUITE_P(Ratio, LogicalIconSizesTest,
                         testing::Values(TRatioCase{"Unscaled96", {16, 32}, 1.0, {16, 32}},
                                         TRatioCase{"Unscaled144", {24, 48}, 1.0, {24, 48}},
                                         TRatioCase{"ScaledByOneAndAHalf", {24, 48}, 1.5, {16, 32}},
                                         TRatioCase{"ScaledByTwo", {24, 48}, 2.0, {12, 24}}),
                         [](const testing::TestParamInfo<TRatioCase>& info) { return std::string(info.param.Name); });

TEST(StatusPanelText, AHintHidesTheStatusTextWhileItIsShown) {
  EXPECT_EQ(StatusPanelText(QStringLiteral("Suche bei eBay durchführen"), QStringLiteral("12 Artikel gefunden")),
            QStringLiteral("Suche bei eBay durchführen"));
  EXPECT_EQ(StatusPanelText(QString(), QStringLiteral("12 Artikel gefunden")), QStringLiteral("12 Artikel gefunden"));
}

TEST(ProgressPanelWidth, IsWhatTheTextPanelAndTheLinkLeave) {
  EXPECT_EQ(ProgressPanelWidth(1005, 250), 610);
  EXPECT_EQ(ProgressPanelWidth(300, 250), 0);  // never negative on a tiny window
}

TEST(StatusTextPanelWidth, GrowsForALongTextWithinWhatTheLinkLeaves) {
  struct TCase {
    int TextWidth, BarWidth, Expected;
  };
  for (const TCase& c : {TCase{120, 1005, 250},    // a short text keeps the panel's own width
                         TCase{380, 1005, 380},    // a longer one is shown whole
                         TCase{2000, 1005, 860},   // up to the link panel
                         TCase{400, 300, 250}}) {  // a tiny window keeps the panel's own width
    SCOPED_TRACE(c.TextWidth);
    EXPECT_EQ(StatusTextPanelWidth(c.TextWidth, c.BarWidth, 250), c.Expected);
  }
}

TEST(HelpUrl, OpensTheHelpFileBesideTheProgramAtTheTopicAnchor) {
  const QUrl url = HelpUrl(QStringLiteral("/opt/virelo/"), 3);
  EXPECT_EQ(url.toLocalFile(), QStringLiteral("/opt/virelo/virelo.html"));
  EXPECT_EQ(url.fragment(), QStringLiteral("hilfe-3"));
  EXPECT_EQ(ManualFileName(QStringLiteral("/opt/virelo/")), QStringLiteral("/opt/virelo/virelo.pdf"));
}

struct TKeysCase {
  const char* Name;
  const char* AppId;
  const char* CertId;
  bool Browse;
  bool EnvironmentServer;
  bool Missing;
};

class EbayKeysMissingTest : public testing::TestWithParam<TKeysCase> {};

TEST_P(EbayKeysMissingTest, ByTheChosenServiceAndTheServer) {
  const TKeysCase& c = GetParam();
  EXPECT_EQ(EbayKeysMissing(c.AppId, c.CertId, c.Browse, c.EnvironmentServer), c.Missing);
}

INSTANTIATE_TEST_SUITE_P(Table, EbayKeysMissingTest,
                         testing::Values(TKeysCase{"NoKeys", "", "", true, false, true},
                                         TKeysCase{"BothKeys", "app", "cert", true, false, false},
                                         TKeysCase{"BrowseWithoutCertId", "app", "", true, false, true},
                                         TKeysCase{"BrowseWithBlankCertId", "app", "  ", true, false, true},
                                         TKeysCase{"FindingNeedsTheAppIdOnly", "app", "", false, false, false},
                                         TKeysCase{"FindingWithoutAppId", "", "cert", false, false, true},
                                         TKeysCase{"TheSandboxBringsItsOwnKeys", "", "", true, true, false}),
                         [](const testing::TestParamInfo<TKeysCase>& info) { return std::string(info.param.Name); });

}  // namespace
