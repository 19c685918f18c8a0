// The main function of the window tests: a QApplication on the offscreen platform with the German
// locale, then every test of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "test_environment.h"

int main(int argc, char** argv) {
  SetTestEnvironment();
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
