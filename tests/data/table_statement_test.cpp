/*
 * Tests the reading of CREATE TABLE statements. WantedMajorVersion takes the number from a "USER
 * MAJOR VERSION n" phrase. ParseCreateStatement turns a statement into a table definition: name,
 * typed fields with widths, primary key and both versions. The saved-searches statement is checked
 * both parsed and as raw lines, and malformed statements must throw TDatabaseError with a German
 * message.
 */
#include "data/table_statement.h"

#include <gtest/gtest.h>

#include "../search/qstring_printer.h"
#include "data/database.h"
#include "data/searches_table.h"

namespace {

struct VersionCase {
  const char* name;
  const char* statement;
  int expected;
};

class WantedVersion : public ::testing::TestWithParam<VersionCase> {};

// Without the phrase the version is 1. The number may end at a line feed, a carriage return or the
// end of the text, and it may have more than one digit.
TEST_P(WantedVersion, IsReadFromTheStatementText) {
  EXPECT_EQ(WantedMajorVersion(QString::fromUtf8(GetParam().statement)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, WantedVersion,
    ::testing::Values(VersionCase{"NoPhraseMeansOne", "CREATE TABLE T (\n  A INTEGER\n);", 1},
                      VersionCase{"DigitBeforeLineBreak", "CREATE TABLE T (\n  A INTEGER\nUSER MAJOR VERSION 4\n);", 4},
                      VersionCase{"DigitBeforeCarriageReturn", "CREATE TABLE T (\r\n  A INTEGER\r\nUSER MAJOR VERSION 3\r\n);", 3},
                      VersionCase{"TwoDigits", "CREATE TABLE T (\n  A INTEGER\nUSER MAJOR VERSION 12\n);", 12},
                      VersionCase{"AtTheEndOfTheText", "USER MAJOR VERSION 7", 7}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

TEST(SearchesStatement, AsksForVersionFive) { EXPECT_EQ(WantedMajorVersion(QryCreateSearches()), 5); }

TEST(SearchesStatement, DeclaresTheThirtyFourColumnsWithKeyAndVersions) {
  const TTableDefinition table = ParseCreateStatement(QryCreateSearches());
  EXPECT_EQ(table.Name, "Searches");
  // Field indices count from zero: field 3 is the quoted "Description", field 32 is Datum, and
  // field 33, the last, is Watch.
  ASSERT_EQ(table.Fields.size(), 34);
  EXPECT_EQ(table.Fields.first().Name, "Id");
  EXPECT_EQ(table.Fields.first().Width, 38);
  EXPECT_EQ(table.Fields[2].Name, "SearchText");
  EXPECT_EQ(table.Fields[2].Width, 350);
  EXPECT_EQ(table.Fields[3].Name, "Description");  // written as a quoted identifier
  EXPECT_EQ(table.Fields[3].Kind, TFieldKind::Boolean);
  EXPECT_EQ(table.Fields[10].Kind, TFieldKind::Float);
  EXPECT_EQ(table.Fields[18].Kind, TFieldKind::DateTime);
  EXPECT_EQ(table.Fields[32].Name, "Datum");
  EXPECT_EQ(table.Fields.last().Name, "Watch");
  EXPECT_EQ(table.Fields.last().Kind, TFieldKind::Boolean);
  EXPECT_EQ(table.PrimaryKey, QStringList{"Id"});
  EXPECT_EQ(table.MajorVersion, 5);
  EXPECT_EQ(table.MinorVersion, 0);
}

TEST(SearchesStatement, HasOneColumnPerLineAndTheClausesOnLinesOfTheirOwn) {
  const QStringList lines = QryCreateSearches().split('\n');
  EXPECT_EQ(lines.first(), "CREATE TABLE Searches (");
  // Element 4 of the split text holds field 3, because the CREATE line comes first. Each column
  // has its own line, indented by two blanks and ending in a comma.
  EXPECT_EQ(lines[4], "  \"Description\" BOOLEAN,");
  EXPECT_TRUE(lines.contains("UNIQUE PRIMARY KEY (Id) COMPRESS FULL"));
  EXPECT_TRUE(lines.contains("USER MAJOR VERSION 5"));
  EXPECT_TRUE(lines.contains("USER MINOR VERSION 0"));
  EXPECT_EQ(lines.last(), ");");
}

struct BadCase {
  const char* name;
  const char* statement;
};

class BadStatement : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadStatement, IsRefusedWithAGermanMessage) {
  // FAIL runs only if parsing returns normally. A TDatabaseError is caught and its message
  // checked; an exception of any other type is not caught here and fails the test.
  try {
    ParseCreateStatement(QString::fromUtf8(GetParam().statement));
    FAIL() << "no error";
  } catch (const TDatabaseError& error) {
    EXPECT_TRUE(error.Message().startsWith("Die Tabellendefinition ist fehlerhaft")) << error.what();
  }
}

// Each of these is refused: a statement that is not CREATE TABLE, an unknown column type, a key
// naming a missing column, and a table without columns.
INSTANTIATE_TEST_SUITE_P(
    Statements, BadStatement,
    ::testing::Values(BadCase{"NotACreate", "DROP TABLE Searches;"},
                      BadCase{"UnknownType", "CREATE TABLE T (\n  A BLOB\n);"},
                      BadCase{"KeyOnAMissingColumn", "CREATE TABLE T (\n  A INTEGER,\nPRIMARY KEY (B)\n);"},
                      BadCase{"NoColumns", "CREATE TABLE T (\nUSER MAJOR VERSION 1\n);"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
