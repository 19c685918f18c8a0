/*
 * Checks two fixed addresses. The pad file's URL is built on the maker's server, unless an
 * environment variable names another base URL. The contact mail link gets a subject of program
 * name and version, percent-encoded.
 */
#include <gtest/gtest.h>

#include "shell/maker_facts.h"

#include "../search/qstring_printer.h"

namespace {

// Saves the environment variable before each test and restores it afterwards; an empty saved value
// is restored as unset.
class PadFileUrlTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = qgetenv("VIRELO_EBAY_BASE_URL"); }
  void TearDown() override {
    if (saved_.isEmpty()) qunsetenv("VIRELO_EBAY_BASE_URL");
    else qputenv("VIRELO_EBAY_BASE_URL", saved_);
  }
  QByteArray saved_;
};

TEST_F(PadFileUrlTest, MakersServerByDefault) {
  qunsetenv("VIRELO_EBAY_BASE_URL");
  EXPECT_EQ(PadFileUrl(), QString::fromUtf8(kMakerServer) + "/pad/virelo.xml");
}

TEST_F(PadFileUrlTest, SandboxReplacesTheServer) {
  qputenv("VIRELO_EBAY_BASE_URL", "http://127.0.0.1:8642/");
  EXPECT_EQ(PadFileUrl(), "http://127.0.0.1:8642/pad/virelo.xml");
}

TEST(ContactMailUrl, SubjectIsPercentEncoded) {
  const QUrl mail = ContactMailUrl("Virelo", "4.07");
  EXPECT_EQ(mail.toString(QUrl::FullyEncoded),
            QStringLiteral("mailto:%1?subject=Virelo%204.07").arg(QString::fromUtf8(kContactAddress)));
}

// "&", "=" and "?" are encoded, so a name or version stays inside the subject and cannot add query
// fields.
TEST(ContactMailUrl, OddCharactersCannotAddFields) {
  const QUrl mail = ContactMailUrl("Virelo&body=x", "4.07?");
  EXPECT_EQ(mail.toString(QUrl::FullyEncoded),
            QStringLiteral("mailto:%1?subject=Virelo%26body%3Dx%204.07%3F").arg(QString::fromUtf8(kContactAddress)));
}

}  // namespace
