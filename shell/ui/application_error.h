// The program's default error dialog, and the last resort behind it.
//
// A step that can fail in a way the user must hear about catches its exception and hands it to
// ShowApplicationError, which shows it as a task dialog ("Fehler") and logs the technical text:
//
//   try { WriteFormPosition(this, ini); } catch (const std::exception& e) { ShowApplicationError(this, e); }
//
// A settings-file error reads "In <file> kann nicht geschrieben werden" with the German reason.
// TVireloApplication catches whatever an event handler still lets through and shows it the same
// way, so that no such error ends the process.
#pragma once

#include <QApplication>
#include <exception>
#include <functional>

class QWidget;

void ShowApplicationError(QWidget* parent, const std::exception& error);

// Runs `step`; an exception it throws is shown by ShowApplicationError. Returns whether the step
// ran through.
template <class Step>
bool ShowingErrors(QWidget* parent, Step&& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    ShowApplicationError(parent, e);
    return false;
  }
}

class TVireloApplication : public QApplication {
 public:
  TVireloApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  // What notify does around the delivery of one event: an exception is shown over the active
  // window and the event counts as not handled.
  static bool CatchingErrors(const std::function<bool()>& deliver);
};
