/*
 * Checks that a widget's position, size and window state are written to the settings file under
 * its object name and read back from it, using a real QWidget and a temporary ini file. Each test
 * writes through WriteFormPosition or by hand and then reads into a widget with the object name
 * "FrmTest", so that section links writer and reader. The last case takes its expectations from
 * the primary screen's available area.
 */
#include "shell/ui/form_position.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include "shell/kiv_ini_files.h"

namespace {

class FormPosition : public ::testing::Test {
 protected:
  // These starting bounds, 10,20 and 400x300, are the last normal bounds that the maximised and
  // minimised cases expect to stay stored.
  void SetUp() override {
    form.setObjectName("FrmTest");
    form.resize(400, 300);
    form.move(10, 20);
  }
  // Each call opens a new TkivIniFile on the same path, so the tests keep one instance for the
  // whole test.
  TkivIniFile Ini() { return TkivIniFile(dir.path() + "/Virelo.ini"); }
  QRect Desktop() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

  QTemporaryDir dir;
  QWidget form;
};

TEST_F(FormPosition, ANormalWindowStoresItsBoundsAndGetsThemBack) {
  form.move(60, 70);
  form.resize(500, 350);
  TkivIniFile ini = Ini();
  WriteFormPosition(&form, ini);
  EXPECT_EQ(ini.ReadInteger("FrmTest", "WindowState", -1), 0);
  QWidget other;
  other.setObjectName("FrmTest");
  ReadFormPosition(&other, ini);
  EXPECT_EQ(other.pos(), QPoint(60, 70));
  EXPECT_EQ(other.size(), QSize(500, 350));
}

TEST_F(FormPosition, AMaximisedWindowStoresOnlyItsState) {
  TkivIniFile ini = Ini();
  WriteFormPosition(&form, ini);
  // The first write stores the normal bounds. The maximised write changes only WindowState, so
  // Width stays 400 and the reading widget gets 400x300 together with the maximised flag.
  form.setWindowState(Qt::WindowMaximized);
  WriteFormPosition(&form, ini);
  EXPECT_EQ(ini.ReadInteger("FrmTest", "WindowState", -1), 2);
  EXPECT_EQ(ini.ReadInteger("FrmTest", "Width", -1), 400);  // the last normal bounds stay
  QWidget other;
  other.setObjectName("FrmTest");
  ReadFormPosition(&other, ini);
  EXPECT_TRUE(other.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(other.size(), QSize(400, 300));
}

TEST_F(FormPosition, AMinimisedStateIsNeverRestored) {
  TkivIniFile ini = Ini();
  WriteFormPosition(&form, ini);
  form.setWindowState(Qt::WindowMinimized);
  WriteFormPosition(&form, ini);
  EXPECT_EQ(ini.ReadInteger("FrmTest", "WindowState", -1), 1);
  QWidget other;
  other.setObjectName("FrmTest");
  // A stored state of 1 comes back as a normal window, and the normal bounds of 10,20 are still
  // applied.
  ReadFormPosition(&other, ini);
  EXPECT_FALSE(other.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
  EXPECT_EQ(other.pos(), QPoint(10, 20));
}

TEST_F(FormPosition, AFixedSizeWindowKeepsItsSize) {
  TkivIniFile ini = Ini();
  ini.WriteInteger("FrmTest", "Left", 30);
  ini.WriteInteger("FrmTest", "Width", 900);
  ini.WriteInteger("FrmTest", "Height", 900);
  // With a fixed size, the stored 900x900 is ignored, but the stored Left is still applied.
  form.setFixedSize(400, 300);
  ReadFormPosition(&form, ini);
  EXPECT_EQ(form.size(), QSize(400, 300));
  EXPECT_EQ(form.x(), 30);
}

TEST_F(FormPosition, StoredBoundsPastTheDesktopArePulledBack) {
  TkivIniFile ini = Ini();
  const QRect desktop = Desktop();
  ini.WriteInteger("FrmTest", "Left", desktop.right() + 500);
  ini.WriteInteger("FrmTest", "Top", desktop.top() - 500);
  ini.WriteInteger("FrmTest", "Width", 600);
  ini.WriteInteger("FrmTest", "Height", 450);
  ReadFormPosition(&form, ini);
  // Width 600 starting past the right edge falls back to the form's 400 and ends at the right
  // edge. The top is pulled to the desktop's top, and the height of 450 is kept.
  EXPECT_EQ(form.x(), desktop.left() + desktop.width() - 400);
  EXPECT_EQ(form.y(), desktop.top());
  EXPECT_EQ(form.size(), QSize(400, 450));
}

}  // namespace
