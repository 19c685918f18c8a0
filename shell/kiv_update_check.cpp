/*
 * Runs one update check from start to end. Check guards against a second run, builds a private
 * instance, downloads the version file on a worker thread, reads the name, version and release
 * date from it, compares the versions and shows a message. The steps have to run in this order:
 * ReadPadFile needs the parsed document from LoadPadFile, and IsNewerVersion needs the version it
 * stored. Each step reports a problem by throwing EUpdateCheckFailed. Check catches it and shows
 * its text only when messages are wanted.
 */
#include "shell/kiv_update_check.h"

#include <QCoreApplication>
#include <QDate>
#include <QEventLoop>
#include <stdexcept>
#include <thread>

#include "shell/http_get.h"
#include "shell/maker_facts.h"
#include "shell/pad_file.h"
#include "shell/project_globals.h"
#include "shell/version_number.h"

namespace {

// The limit covers the whole download. When it runs out, the download is not Ok and the check
// fails with the load text.
constexpr std::chrono::seconds kDownloadTimeout{15};
// A version file is a few kilobytes; a larger answer (a small gzip stream can inflate to
// gigabytes) is no version file and fails the check.
constexpr size_t kMaxPadFileBytes = 1 << 20;

// The user text is also kept as a QString, so the message shows it without converting back from
// the std::string of what().
class EUpdateCheckFailed : public std::runtime_error {
 public:
  explicit EUpdateCheckFailed(const QString& text) : std::runtime_error(text.toStdString()), Text(text) {}
  QString Text;
};

// The download on a worker thread; the calling thread keeps serving its events meanwhile.
THttpGetResult FetchWhileResponsive(const QString& url) {
  // With no application object there is no event loop to keep serving, so the download simply
  // blocks the calling thread.
  if (!QCoreApplication::instance()) return HttpGet(url, kDownloadTimeout, kMaxPadFileBytes);
  THttpGetResult result;
  QEventLoop loop;
  std::thread worker([&] {
    result = HttpGet(url, kDownloadTimeout, kMaxPadFileBytes);
    // A queued call is posted to the loop's thread. If the worker finishes before loop.exec()
    // starts, the quit waits in the queue and still ends the loop.
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  // Serves the calling thread's events, including repaints and clicks, until the worker posts its
  // quit. The join then returns at once, and the captured result is complete.
  loop.exec();
  worker.join();
  return result;
}

// An integer, or the default when the text is none.
int IntegerOr(const QString& text, int def) {
  bool ok = false;
  // The text is trimmed and read in base 10, so " 07" gives 7. An empty or non-numeric text gives
  // def.
  const int value = text.trimmed().toInt(&ok, 10);
  return ok ? value : def;
}

// The locale's short date with a four-digit year.
QString ShortDate(const QDate& date, const QLocale& locale) {
  QString format = locale.dateFormat(QLocale::ShortFormat);
  if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return locale.toString(date, format);
}

// Tells the hourglass to go again however the wait ends.
class TWaitCursor {
 public:
  // The object keeps only a reference, so the function it is given must outlive it. LoadPadFile
  // passes FHost.ShowWait, which does. An empty function is skipped both on entry and on exit.
  explicit TWaitCursor(const std::function<void(bool)>& show) : FShow(show) {
    if (FShow) FShow(true);
  }
  ~TWaitCursor() {
    if (FShow) FShow(false);
  }

 private:
  const std::function<void(bool)>& FShow;
};

bool& CheckRunning() {
  // A single process-wide flag shared by every call of Check. It is reset only by TRunningFlag's
  // destructor.
  static bool running = false;
  return running;
}

}  // namespace

TUpdateCheckHost MakeUpdateCheckHost(TTaskPresenter& presenter, std::function<void(bool)> showWait,
                                     std::function<void(const QUrl&)> openUrl) {
  // The installed version and the locale are read once, here, when the host is built.
  return TUpdateCheckHost{presenter, std::move(showWait), std::move(openUrl), GetVersionInfo(QStringLiteral("ProductVersion")),
                          QLocale()};
}

TkivUpdateCheck::TkivUpdateCheck(const TUpdateCheckHost& host) : FHost(host) {}
TkivUpdateCheck::~TkivUpdateCheck() = default;

TUpdateCheckOutcome TkivUpdateCheck::Check(const QString& APadUrl, bool AShowMessages, const TUpdateCheckHost& host) {
  // The wait serves events, so a second click on "Updateprüfung" could arrive meanwhile.
  if (CheckRunning()) return TUpdateCheckOutcome::AlreadyRunning;
  CheckRunning() = true;
  // The destructor clears the flag on every way out of Check: each return, and an exception other
  // than EUpdateCheckFailed that escapes the try.
  struct TRunningFlag {
    ~TRunningFlag() { CheckRunning() = false; }
  } runningFlag;

  // Each call works on a fresh instance, so no name, version or document is carried over from an
  // earlier check.
  TkivUpdateCheck check(host);
  try {
    check.LoadPadFile(APadUrl);
    check.ReadPadFile();
    // A newer version is announced whatever AShowMessages says. Only the "no newer version"
    // message and the failure message depend on it.
    if (check.IsNewerVersion()) {
      check.ShowUpdateMessage();
      return TUpdateCheckOutcome::NewerVersion;
    }
    if (AShowMessages) check.ShowNoUpdateMessage();
    return TUpdateCheckOutcome::NoNewerVersion;
  } catch (const EUpdateCheckFailed& failure) {
    if (AShowMessages) host.Presenter.Show(TTaskMessage{TTaskKind::Error, failure.Text, QString()});
    return TUpdateCheckOutcome::Failed;
  }
}

QString TkivUpdateCheck::LoadFailedText() {
  return QStringLiteral("Die Versionsinformationen konnten nicht geladen werden.");
}

void TkivUpdateCheck::LoadPadFile(const QString& AUrl) {
  THttpGetResult download;
  {
    // The inner scope turns the hourglass off as soon as the download ends, before parsing and
    // before any error message is shown.
    TWaitCursor hourglass(FHost.ShowWait);
    download = FetchWhileResponsive(AUrl);
  }
  // A failed download and a body that does not parse lead to the same load text, because
  // FXmlDocument stays null in both cases.
  if (download.Ok) FXmlDocument = TPadFile::Parse(download.Body);
  if (!FXmlDocument) throw EUpdateCheckFailed(LoadFailedText());
}

QString TkivUpdateCheck::RequiredElement(const char* path) const {
  // A present but empty element yields an empty text, not a missing one. The date fields then fall
  // back to the defaults of IntegerOr.
  const std::optional<QString> text = FXmlDocument->ElementText(path);
  if (!text) {
    throw EUpdateCheckFailed(
        QStringLiteral("Das Element %1 fehlt in den Versionsinformationen.").arg(QString::fromLatin1(path)));
  }
  return *text;
}

void TkivUpdateCheck::ReadPadFile() {
  FProgramName = RequiredElement(kPadProgramName);
  FVersion = RequiredElement(kPadProgramVersion);
  // Non-numeric date parts fall back to 1980, 1 and 1. A missing element still throws in
  // RequiredElement.
  const int year = IntegerOr(RequiredElement(kPadReleaseYear), 1980);
  const int month = IntegerOr(RequiredElement(kPadReleaseMonth), 1);
  const int day = IntegerOr(RequiredElement(kPadReleaseDay), 1);
  const QDate released(year, month, day);
  // QDate checks the day against the month, e.g. 2023-02-30 fails. Years below 1 or above 9999 are
  // also refused, though QDate would accept negative years.
  if (!released.isValid() || year < 1 || year > 9999) {
    throw EUpdateCheckFailed(QStringLiteral("Das Veröffentlichungsdatum %1-%2-%3 ist kein gültiges Datum.")
                                 .arg(year)
                                 .arg(month)
                                 .arg(day));
  }
  FReleaseDate = ShortDate(released, FHost.Locale);
}

bool TkivUpdateCheck::IsNewerVersion() const {
  const std::optional<double> installed = VersionNumber(FHost.InstalledVersion);
  if (!installed) throw EUpdateCheckFailed(QStringLiteral("Lokale Version konnte nicht ermittelt werden."));
  const std::optional<double> published = VersionNumber(FVersion);
  if (!published) throw EUpdateCheckFailed(QStringLiteral("Die aktuelle Version konnte nicht ermittelt werden."));
  // The versions are compared as numbers. An equal version is not newer, so the check reports "no
  // newer version".
  return *published > *installed;
}

TTaskMessage TkivUpdateCheck::UpdateMessage(const QString& programName, const QString& installedVersion,
                                            const QString& publishedVersion, const QString& releaseDate) {
  return TTaskMessage{
      TTaskKind::Confirmation, QStringLiteral("Neue Programmversion verfügbar"),
      QStringLiteral("Sie verwenden derzeit %1 %2.\nEs ist eine neue Version %3 vom %4 erhältlich.\n\n"
                     "Wir haben Sie zum o.g. Datum per E-Mail darüber informiert, wie Sie auf diese Version "
                     "updaten können. Sollte Ihnen diese Information nicht mehr vorliegen, so nehmen Sie bitte "
                     "Kontakt mit uns auf.\n\nMöchten Sie uns nun eine E-Mail senden?")
          .arg(programName, installedVersion, publishedVersion, releaseDate)};
}

TTaskMessage TkivUpdateCheck::NoUpdateMessage() {
  return TTaskMessage{TTaskKind::Information, QStringLiteral("Keine neue Programmversion verfügbar"),
                      QStringLiteral("Sie verwenden bereits die aktuelle Programmversion.")};
}

void TkivUpdateCheck::ShowUpdateMessage() {
  // The mail opens only after the user confirms and only when the host gave an OpenUrl. The
  // subject uses the fixed product name and the installed version, not the name from the version
  // file.
  if (FHost.Presenter.Ask(UpdateMessage(FProgramName, FHost.InstalledVersion, FVersion, FReleaseDate)) && FHost.OpenUrl)
    FHost.OpenUrl(ContactMailUrl(QString::fromUtf8(kProductName), FHost.InstalledVersion));
}

void TkivUpdateCheck::ShowNoUpdateMessage() { FHost.Presenter.Show(NoUpdateMessage()); }
