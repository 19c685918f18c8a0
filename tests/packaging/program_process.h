// Runs a program as a user would and keeps what it said.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Finished is true only when the program ended on its own within the time limit.
struct TProgramRun {
  int ExitCode = -1;
  bool Finished = false;
  QString Out;
  QString Err;
};

inline TProgramRun RunProgram(const QString& program, const QStringList& arguments,
                              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                              int timeoutMs = 120000) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  TProgramRun run;
  // A timeout or a crash counts as not finished; the process is then killed and waited for, so no
  // child outlives the call.
  run.Finished = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
  if (!run.Finished) {
    process.kill();
    process.waitForFinished();
  }
  // Read even after a kill, so ExitCode then holds what QProcess reports for the killed process.
  run.ExitCode = process.exitCode();
  run.Out = QString::fromUtf8(process.readAllStandardOutput());
  run.Err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// "exit 3: <standard error>" for a failed expectation.
inline std::string Describe(const TProgramRun& run) {
  // Appends " (did not finish)" after the code when the run timed out or crashed, then both
  // streams in full.
  return QStringLiteral("exit %1%2\nstdout: %3\nstderr: %4")
      .arg(run.ExitCode)
      .arg(run.Finished ? QString() : QStringLiteral(" (did not finish)"), run.Out, run.Err)
      .toStdString();
}
