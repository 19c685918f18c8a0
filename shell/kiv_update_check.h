// TkivUpdateCheck: does the maker publish a newer version? Reads the maker's version file (PAD),
// compares its version with the installed one and tells the user:
//
//   TkivUpdateCheck::Check(PadFileUrl(), /*AShowMessages=*/true, host);   // "Updateprüfung"
//   TkivUpdateCheck::Check(PadFileUrl(), false, host);                    // the weekly check
//
// A newer version is always announced; with AShowMessages false nothing else is shown, neither
// "no newer version" nor any failure. The file is fetched on a worker thread while the calling
// thread's event loop keeps running, so the window stays responsive; the host shows the hourglass.
#pragma once

#include <QLocale>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "shell/task_message.h"

class TPadFile;

// What the check needs from the program around it.
struct TUpdateCheckHost {
  TTaskPresenter& Presenter;
  std::function<void(bool waiting)> ShowWait;  // hourglass cursor on and off; may be empty
  std::function<void(const QUrl&)> OpenUrl;     // the mail hand-off after "Ja"; may be empty
  QString InstalledVersion;                     // "ProductVersion" of GetVersionInfo
  QLocale Locale;                               // for the release date
};

// Builds a host with the installed version of this program and the default locale.
TUpdateCheckHost MakeUpdateCheckHost(TTaskPresenter& presenter, std::function<void(bool)> showWait,
                                     std::function<void(const QUrl&)> openUrl);

enum class TUpdateCheckOutcome { NewerVersion, NoNewerVersion, Failed, AlreadyRunning };

class TkivUpdateCheck {
 public:
  static TUpdateCheckOutcome Check(const QString& APadUrl, bool AShowMessages, const TUpdateCheckHost& host);

  // The messages of the check.
  static TTaskMessage UpdateMessage(const QString& programName, const QString& installedVersion,
                                    const QString& publishedVersion, const QString& releaseDate);
  static TTaskMessage NoUpdateMessage();
  static QString LoadFailedText();

 private:
  explicit TkivUpdateCheck(const TUpdateCheckHost& host);
  ~TkivUpdateCheck();

  // Each step throws EUpdateCheckFailed with the text for the user.
  void LoadPadFile(const QString& AUrl);
  void ReadPadFile();
  bool IsNewerVersion() const;
  void ShowUpdateMessage();
  void ShowNoUpdateMessage();

  QString RequiredElement(const char* path) const;

  const TUpdateCheckHost& FHost;
  std::unique_ptr<TPadFile> FXmlDocument;
  QString FProgramName;
  QString FVersion;
  QString FReleaseDate;
};
