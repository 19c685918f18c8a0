/*
 * Checks GetVersionInfo against the build's VIRELO_PROJECT_VERSION macro. ProductVersion keeps the
 * first two dot-separated parts and FileVersion keeps the whole string. The product name is fixed
 * and the maker fields are non-empty. The unknown keys tested, including an empty key and a case
 * variant, give "Undefiniert".
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "shell/project_globals.h"

#include "../search/qstring_printer.h"

namespace {

TEST(GetVersionInfo, ProductVersionIsMajorDotMinorOfTheBuild) {
  // For example, a build version of "1.2.3" must yield the ProductVersion "1.2".
  const QStringList parts = QStringLiteral(VIRELO_PROJECT_VERSION).split('.');
  ASSERT_GE(parts.size(), 2);
  EXPECT_EQ(GetVersionInfo("ProductVersion"), parts[0] + "." + parts[1]);
  EXPECT_EQ(GetVersionInfo("FileVersion"), QStringLiteral(VIRELO_PROJECT_VERSION));
}

TEST(GetVersionInfo, NamesTheProduct) {
  EXPECT_EQ(GetVersionInfo("ProductName"), "Virelo");
  for (const char* key : {"CompanyName", "FileDescription", "LegalCopyright"})
    EXPECT_FALSE(GetVersionInfo(key).isEmpty()) << key;
}

TEST(GetVersionInfo, UnknownKeyIsUndefiniert) {
  EXPECT_EQ(GetVersionInfo("InternalName"), "Undefiniert");
  EXPECT_EQ(GetVersionInfo(""), "Undefiniert");
  EXPECT_EQ(GetVersionInfo("productversion"), "Undefiniert") << "keys are matched exactly";
}

}  // namespace
