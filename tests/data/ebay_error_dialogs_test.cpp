/*
 * Tests how the data module turns failed eBay calls into messages for the presenter: German texts
 * for chosen Finding codes, a note when the Finding address is eBay's production host, silence for
 * Finding code 1, and a headline-only dialog for Trading errors. Each test sets a custom error on
 * the Finding or Trading component and passes it to the matching error handler of TDMDB. It then
 * reads what TRecordingPresenter recorded and which sender reached the OnEbayError hook. Two tests
 * without the fixture check that the configured application key is masked, and how the daily call
 * limit of Browse is worded.
 */
#include <gtest/gtest.h>

#include "../search/qstring_printer.h"
#include "data/dm_database.h"
#include "data/ebay_error_messages.h"
#include "ebaykit/ebay_browse_retry.h"
#include "database_support.h"
#include "shell/kiv_ini_files.h"
#include "shell/secret_mask.h"

namespace {

// Builds a data module with a recording presenter and a hook that remembers its sender, so each
// test can check both the shown message and which component reached the hook.
class EbayErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stores the sender's address for the tests to compare with the component they failed; it
    // stays null if the hook never runs.
    dm.OnEbayError = [this](TeBay& sender) { hookedBy = &sender; };
    // A local address, so that only the FindingAddress tests, which set their own address, can get
    // the note about Finding being switched off.
    dm.eBaySession.SetFindingUrl("http://127.0.0.1:8080/services/search/FindingService/v1");
    // A request is made on each component before any error is set; the expected texts name
    // FindItemsAdvanced and GetCategories after "Funktion:".
    dm.eBayFinding.findItemsAdvanced().Request();
    dm.eBayTrading.GetCategories().Request();
  }

  // Members are built in declaration order, so the folder exists before dm is built and is
  // destroyed after it.
  TDataFolder folder;
  TRecordingPresenter presenter;
  // dm is given the presenter, which is declared earlier and so outlives it.
  TDMDB dm{presenter};
  TeBay* hookedBy = nullptr;
};

// One row of the code table: name becomes the test name, code is the error code string handed to
// SetCustomError, and body is the exact expected text, as UTF-8.
struct FindingCase {
  const char* name;
  const char* code;
  const char* body;
};

class FindingError : public EbayErrors, public ::testing::WithParamInterface<FindingCase> {};

// Only codes 18, 24 and 28 get their own German text. Any other code, including one that is not a
// number such as "x1", keeps eBay's text behind "Custom Error :". The headline is the same in
// every case.
TEST_P(FindingError, ShowsTheGermanTextAndCallsTheHook) {
  dm.eBayFinding.SetCustomError("Invalid postal code", GetParam().code);
  dm.eBayFindingError(dm.eBayFinding);
  ASSERT_EQ(presenter.Messages.size(), 1);
  const TTaskMessage& shown = presenter.Messages.first();
  EXPECT_EQ(shown.Kind, TTaskKind::Error);
  EXPECT_EQ(shown.Headline, "eBay-API-Fehler");
  EXPECT_EQ(shown.Text, QString::fromUtf8(GetParam().body));
  EXPECT_EQ(hookedBy, &dm.eBayFinding);
}

// The lambda turns each case's name into the test name, so a failing case shows up as, for
// example, Codes/FindingError.Seller28.
INSTANTIATE_TEST_SUITE_P(
    Codes, FindingError,
    ::testing::Values(
        FindingCase{"PostalCode18", "18", "Fehlercode 18 - Ungültige PLZ für die eBay-Plattform\n\nFunktion: FindItemsAdvanced"},
        FindingCase{"TimeRange24", "24", "Fehlercode 24 - Ungültiger Zeitbereich\n\nFunktion: FindItemsAdvanced"},
        FindingCase{"Seller28", "28", "Fehlercode 28 - Verkäufername existiert nicht\n\nFunktion: FindItemsAdvanced"},
        FindingCase{"OtherCodeKeepsItsText", "99",
                    "Fehlercode 99 - Custom Error : Invalid postal code\n\nFunktion: FindItemsAdvanced"},
        FindingCase{"NoNumber", "x1", "Fehlercode x1 - Custom Error : Invalid postal code\n\nFunktion: FindItemsAdvanced"}),
    [](const ::testing::TestParamInfo<FindingCase>& info) { return std::string(info.param.name); });

struct FindingAddressCase {
  const char* name;
  const char* url;
  bool noted;  // the line about Finding being switched off follows the error
};

class FindingAddress : public EbayErrors, public ::testing::WithParamInterface<FindingAddressCase> {};

// Only eBay's production host gets the note, with case ignored. The sandbox, a local server and a
// host that merely begins with the same name do not.
TEST_P(FindingAddress, OnlyEbaysOwnFindingAddressGetsTheSwitchedOffLine) {
  dm.eBaySession.SetFindingUrl(GetParam().url);
  dm.eBayFinding.SetCustomError("Service Unavailable", "503");
  dm.eBayFindingError(dm.eBayFinding);
  ASSERT_EQ(presenter.Messages.size(), 1);
  // The usual 503 text, followed by the note after a blank line only when noted is true.
  const QString expected =
      "Fehlercode 503 - Custom Error : Service Unavailable\n\nFunktion: FindItemsAdvanced" +
      QString(GetParam().noted ? "\n\neBay hat die Finding-Schnittstelle 2025 abgeschaltet. Wählen Sie unter "
                                 "„Info/Einstellungen“ auf der Seite „Sucheinstellungen“ bei „eBay-Schnittstelle“ "
                                 "die „Browse API“."
                               : "");
  EXPECT_EQ(presenter.Messages.first().Text, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindingAddress,
    ::testing::Values(
        FindingAddressCase{"Production", "https://svcs.ebay.com/services/search/FindingService/v1", true},
        FindingAddressCase{"ProductionUpperCaseHost", "https://SVCS.EBAY.COM/services/search/FindingService/v1", true},
        FindingAddressCase{"EbaysSandbox", "https://svcs.sandbox.ebay.com/services/search/FindingService/v1", false},
        FindingAddressCase{"LocalSandbox", "http://127.0.0.1:8080/services/search/FindingService/v1", false},
        FindingAddressCase{"LookAlikeHost", "https://svcs.ebay.com.example.org/services/search/FindingService/v1", false}),
    [](const ::testing::TestParamInfo<FindingAddressCase>& info) { return std::string(info.param.name); });

// For Finding, code 1 shows nothing, yet the hook still receives the sender.
TEST_F(EbayErrors, FindingCodeOneIsSilentButTheHookRuns) {
  dm.eBayFinding.SetCustomError("Aborted", "1");
  dm.eBayFindingError(dm.eBayFinding);
  EXPECT_TRUE(presenter.Messages.isEmpty());
  EXPECT_EQ(hookedBy, &dm.eBayFinding);
}

// For Trading, the same code 1 is shown. The whole error text goes into the headline, the body
// stays empty, and the dialog title comes from TaskTitle of the kind.
TEST_F(EbayErrors, TradingCodeOneIsShownAsTheHeadlineOfAnErrorDialog) {
  dm.eBayTrading.SetCustomError("Aborted", "1");
  dm.eBayTradingError(dm.eBayTrading);
  ASSERT_EQ(presenter.Messages.size(), 1);
  const TTaskMessage& shown = presenter.Messages.first();
  EXPECT_EQ(shown.Kind, TTaskKind::Error);
  EXPECT_EQ(TaskTitle(shown.Kind), "Fehler");
  EXPECT_EQ(shown.Headline, "Fehlercode 1 - Custom Error : Aborted\n\nFunktion: GetCategories");
  EXPECT_EQ(shown.Text, "");
  EXPECT_EQ(hookedBy, &dm.eBayTrading);
}

// With a null hook the handler must still show its message.
TEST_F(EbayErrors, WithoutAHookOnlyTheMessageAppears) {
  dm.OnEbayError = nullptr;
  dm.eBayTrading.SetCustomError("Kaputt", "7");
  dm.eBayTradingError(dm.eBayTrading);
  EXPECT_EQ(presenter.Messages.size(), 1);
}

}  // namespace

namespace {

// eBay repeats the application key in some error texts; the configured key never reaches a
// message or the log.
TEST(EbayErrorSecrets, TheConfiguredAppIdIsMaskedInMessagesAndInTheLog) {
  const QString appId = "MaxMuste-Virelo-PRD-1a2b3c4d5-6e7f8a9b";
  TDataFolder folder;
  // The key is written to the ini file before TDMDB is built; the assert below confirms that the
  // session read it at construction.
  TkivIniFile(IniFileName()).WriteString("eBaySession", "AppID", appId);
  TRecordingPresenter presenter;
  TDMDB dm(presenter);
  ASSERT_EQ(QString::fromStdString(dm.eBaySession.AppID()), appId);
  dm.eBaySession.SetFindingUrl("http://127.0.0.1:8080/services/search/FindingService/v1");  // no note on Finding
  dm.eBayFinding.findItemsAdvanced().Request();
  // eBay's error text repeats the key; in the shown text it must be replaced by ***.
  dm.eBayFinding.SetCustomError(("Invalid Application: " + appId).toStdString(), "99");
  dm.eBayFindingError(dm.eBayFinding);
  ASSERT_EQ(presenter.Messages.size(), 1);
  EXPECT_EQ(presenter.Messages.first().Text,
            "Fehlercode 99 - Custom Error : Invalid Application: ***\n\nFunktion: FindItemsAdvanced");
  // MaskSecrets applied to a whole log line yields the same line with only the key replaced.
  EXPECT_EQ(MaskSecrets(LogLine(llError, "Invalid Application: " + appId)), LogLine(llError, "Invalid Application: ***"));
}

// The daily call limit is named for the API of the call that met it.
TEST(BrowseErrors, TheDailyLimitNamesTheApiOfTheCall) {
  // kBrowseDailyLimitCode appears as code 429. For "search" the text speaks of search requests and
  // the Browse API's default limit; the two category calls name the Taxonomy API instead.
  TXenoError limit;
  limit.Set(xeEbayError, "Too many requests", kBrowseDailyLimitCode);
  EXPECT_EQ(BrowseErrorText(limit, "search"),
            "Fehlercode 429 - eBay nimmt heute keine weiteren Suchanfragen dieser Anwendung an: Das tägliche "
            "Aufruflimit der Browse API (standardmäßig 5.000 Aufrufe pro Anwendung und Tag) ist erreicht. Bitte "
            "versuchen Sie es später erneut.\n\nFunktion: search");
  // Both category calls get the same text; only the function name at the end differs.
  for (const char* call : {"getCategoryTree", "getDefaultCategoryTreeId"})
    EXPECT_EQ(BrowseErrorText(limit, call),
              QStringLiteral("Fehlercode 429 - eBay nimmt heute keine weiteren Kategorieabrufe dieser Anwendung an: Das "
                             "tägliche Aufruflimit der Taxonomy API ist erreicht. Bitte versuchen Sie es später "
                             "erneut.\n\nFunktion: %1")
                  .arg(call));
}

}  // namespace
