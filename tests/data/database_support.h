// Helpers of the database tests: a presenter that records messages and a fresh data folder.
#pragma once

#include <QList>
#include <QTemporaryDir>

#include "shell/project_globals.h"
#include "shell/task_message.h"

class TRecordingPresenter : public TTaskPresenter {
 public:
  void Show(const TTaskMessage& message) override { Messages.append(message); }
  bool Ask(const TTaskMessage& question) override {
    Messages.append(question);
    return false;
  }
  QList<TTaskMessage> Messages;
};

// A temporary data folder that is also the folder of the settings file while it lives.
class TDataFolder {
 public:
  TDataFolder() : FPrevious(IniFileName()) { SetIniFileName(Path() + "Virelo.ini"); }
  ~TDataFolder() { SetIniFileName(FPrevious); }
  QString Path() const { return FDir.path() + "/"; }

 private:
  QTemporaryDir FDir;
  QString FPrevious;
};
