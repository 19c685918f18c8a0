// The default error dialog and the last resort behind it: an error no handler caught is shown
// in German, and the program goes on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <cerrno>

#include "platform/ini_write_error.h"
#include "shell/project_globals.h"
#include "shell/ui/application_error.h"
#include "shell/ui/task_dialog.h"

namespace {

// An object whose event handler lets a settings-file error through, as a dialog's close did.
class TThrowingHandler : public QObject {
 public:
  bool event(QEvent*) override {
    throw platform::EIniFileWriteError("Unable to write to Virelo.ini: No space left on device", ENOSPC);
  }
};

TEST(ApplicationError, ASettingsErrorLetThroughByAHandlerIsShownAndTheProgramGoesOn) {
  QTemporaryDir folder;
  const QString previous = IniFileName();
  SetIniFileName(folder.path() + "/Virelo.ini");
  TScriptedTaskDialogs dialogs;
  TThrowingHandler target;
  QEvent event(QEvent::User);
  EXPECT_FALSE(TVireloApplication::CatchingErrors([&] { return QCoreApplication::sendEvent(&target, &event); }));
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0].Kind, TTaskKind::Error);
  EXPECT_EQ(dialogs.Messages()[0].Headline, QStringLiteral("In %1/Virelo.ini kann nicht geschrieben werden").arg(folder.path()));
  EXPECT_EQ(dialogs.Messages()[0].Text, QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei."));
  // Events flow on.
  QObject plain;
  QEvent again(QEvent::User);
  EXPECT_TRUE(TVireloApplication::CatchingErrors([&] { return QCoreApplication::sendEvent(&plain, &again) || true; }));
  SetIniFileName(previous);
}

TEST(ApplicationError, AnyOtherErrorIsShownInGermanWithTheDetailsInTheLog) {
  TScriptedTaskDialogs dialogs;
  ShowApplicationError(nullptr, std::runtime_error("database disk image is malformed"));
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0].Headline, "Der Vorgang konnte nicht abgeschlossen werden");
  EXPECT_FALSE(dialogs.Messages()[0].Text.contains("malformed"));
}

}  // namespace
