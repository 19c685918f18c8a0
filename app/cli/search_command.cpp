/*
 * Runs a single search without a window, plus the typo helper. RunSearchCommand parses the
 * options, wires a TSearchRun to a local mask copy and to callbacks that print to standard error,
 * starts it, and waits on the completion queue until the run ends, turning Ctrl+C into a cancel.
 * The results then go to standard output as TSV and the run's state picks the exit code.
 */
#include "search_command.h"

#include <QFile>
#include <QTextStream>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>

#include "app/core/search_run.h"
#include "cli_exit_codes.h"
#include "cli_presenter.h"
#include "data/dm_database.h"
#include "ebaykit/xeno_completion_queue.h"
#include "result_tsv.h"
#include "search/request_builder.h"
#include "search/typo_variants.h"
#include "search_options.h"
#include "shell/kiv_ini_files.h"
#include "shell/parallel_requests.h"
#include "shell/project_globals.h"

namespace {

// Written only by the signal handler and read by the wait loop, so the handler does nothing else.
std::atomic<bool> gInterrupted{false};

void OnInterrupt(int) { gInterrupted = true; }

QStringList ReadExclusionList(const TSearchOptions& options) {
  // Without --exclude-list the comma-separated seller list of the settings is used; an unreadable
  // file throws, which main turns into exit code 1.
  if (!options.ExcludeListFile) {
    TkivIniFile ini(IniFileName());
    return SplitCommaText(ini.ReadString(QStringLiteral("Options"), QStringLiteral("EdtExcludeSellers"), QString()));
  }
  QFile file(*options.ExcludeListFile);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    throw std::runtime_error("cannot read " + options.ExcludeListFile->toStdString());
  // Text mode turns CR LF into LF, so each line of the file is one entry.
  return QString::fromUtf8(file.readAll()).split('\n');
}

}  // namespace

int RunSearchCommand(const QStringList& args) {
  QString error;
  const std::optional<TSearchOptions> options = ParseSearchOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "virelo-cli search: %s\n%s", qPrintable(error), qPrintable(SearchUsage()));
    return kExitUsage;
  }
  // Both streams are standard error so that standard output carries nothing but the table.
  TCliPresenter presenter(stderr, stderr, options->Answer);
  TDMDB dm(presenter);
  TSearchMask mask = options->Mask;
  bool validationFailed = false;
  TSearchRun run(dm, {
                         [&] { return mask; },
                         [&](const TSearchMask& m) { mask = m; },
                         nullptr,
                         nullptr,
                         [](const QString& text) {
                           if (!text.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(text));
                         },
                         [&](const QString&) { validationFailed = true; },
                         nullptr,
                         nullptr,
                         nullptr,
                         nullptr,
                         [&](const QString& text, const QString& seller) {
                           mask.SearchText = text;
                           mask.Seller = seller;
                         },
                     });
  run.GlobalExclusions = ReadExclusionList(*options);
  run.Api = options->Api ? *options->Api : ReadSearchApi(TkivIniFile(IniFileName()));
  run.ParallelRequests =
      options->ParallelRequests ? *options->ParallelRequests : ReadParallelRequests(TkivIniFile(IniFileName()));

  gInterrupted = false;
  std::signal(SIGINT, OnInterrupt);
  run.ActSearchExecute();
  bool cancelled = false;
  while (run.IsRunning()) {
    XenoWaitForCompletions(std::chrono::milliseconds(50));
    // The cancel is only requested; the loop keeps waiting until the run reports it has stopped.
    if (gInterrupted && run.IsRunning()) {
      run.ActCancelExecute();
      cancelled = true;
    }
  }
  std::signal(SIGINT, SIG_DFL);
  // A validation failure prints no table; a cancelled run still prints what it collected before
  // returning 130.
  if (validationFailed) return kExitValidation;
  WriteResultTsv(stdout, dm.QryResults);
  if (cancelled) return kExitCancelled;
  const int16_t kind = run.ErrorKind();
  return kind == xekNone || kind == xekServiceWarning ? kExitOk : kExitEbayError;
}

int RunTypoCommand(const QStringList& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: virelo-cli typo TEXT\n");
    return kExitUsage;
  }
  std::printf("%s\n", qPrintable(BuildTypoVariants(args.at(0))));
  return kExitOk;
}
