// What the settings dialog's tests look at: the settings file as written, and the dialog's
// controls by their object names (a missing one fails the test).
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QWidget>

#include "shell/project_globals.h"

// The settings file's text; empty while there is none.
inline QString IniText() {
  QFile f(IniFileName());
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

template <class T>
T* Find(const QWidget& dialog, const char* name) {
  T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}
