// The German reasons of a failed write for the causes a user can act on.
#include <gtest/gtest.h>

#include <cerrno>

#include "shell/file_error_text.h"

namespace {

// One errno value and the German sentence FileErrorReason is expected to return for it.
struct TReasonCase {
  const char* Name;
  int ErrorNumber;
  const char* Reason;
};

class FileErrorReasons : public testing::TestWithParam<TReasonCase> {};

// Compared as std::string so a mismatch prints readable text.
TEST_P(FileErrorReasons, AreGerman) {
  EXPECT_EQ(FileErrorReason(GetParam().ErrorNumber).toStdString(), GetParam().Reason);
}

// Disk full and quota exceeded share one reason; ELOOP stands for any unlisted error, which gets
// the generic sentence.
INSTANTIATE_TEST_SUITE_P(
    Table, FileErrorReasons,
    testing::Values(TReasonCase{"DiskFull", ENOSPC, "Auf dem Datenträger ist nicht genug Platz frei."},
                    TReasonCase{"QuotaExceeded", EDQUOT, "Auf dem Datenträger ist nicht genug Platz frei."},
                    TReasonCase{"NoRight", EACCES, "Es fehlt die Berechtigung, dort zu schreiben."},
                    TReasonCase{"ReadOnlyDisk", EROFS, "Der Datenträger ist schreibgeschützt."},
                    TReasonCase{"InUse", ETXTBSY, "Die Datei wird gerade von einem anderen Programm verwendet."},
                    TReasonCase{"Other", ELOOP, "Die Datei konnte nicht geschrieben werden."}),
    [](const testing::TestParamInfo<TReasonCase>& info) { return std::string(info.param.Name); });

}  // namespace
