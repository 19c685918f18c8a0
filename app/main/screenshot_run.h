// virelo --screenshot FILE [--search TEXT]: the main window against the configured eBay service, a
// search when asked, and once the window is idle (no search and no picture download running) a
// picture of it (QWidget::grab) saved as PNG.
// Nothing waits for an answer: every message of the window goes to standard error, every question
// is answered "Nein", and a message of the kind "Fehler" fails the run without a picture. Closing
// leaves the settings file as it was.
#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <chrono>
#include <optional>

#include "shell/task_message.h"

struct TScreenshotRequest {
  QString File;
  std::optional<QString> SearchText;
  std::chrono::milliseconds Timeout{std::chrono::minutes(2)};
};

struct TScreenshotOutcome {
  bool Ok = false;
  QString Message;   // German; what was saved, or why nothing was
  QSize PixelSize;   // of the saved picture
};

// Why a run fails before a window is made: a file that is no PNG or whose folder is missing.
std::optional<QString> ScreenshotFileProblem(const QString& file);

// The first message that fails the run (kind "Fehler"), as one German line.
std::optional<QString> ScreenshotFailure(const QList<TTaskMessage>& messages);

// One line per message for standard error: "<title>: <headline> <text>".
QString DescribeTaskMessage(const TTaskMessage& message);

// Needs a QApplication. Makes, shows and closes its own main window.
TScreenshotOutcome TakeScreenshot(const TScreenshotRequest& request);

// TakeScreenshot with its outcome on standard output or error; the exit status of the program.
int RunScreenshot(const TScreenshotRequest& request);
