// A whole search run against the sandbox over HTTP, with what the main window would show
// recorded: the mask read and written back, the status texts, whether the controls are enabled,
// the progress and the picture downloads started. Failed calls are tried once more at most.
#pragma once

#include <QLocale>
#include <QStringList>
#include <functional>

#include "app/core/search_run.h"
#include "sandbox_fixture.h"
#include "search/countries.h"

struct TSearchRunHarness {
  TSandboxFixture F;
  TSearchMask Mask;
  QStringList Statuses;
  bool Enabled = true;
  int ProgressMaximum = 0;
  int Progress = 0;
  int StartedPictureDownloads = 0;
  std::function<void(int position)> OnProgress;  // called for every page read
  TSearchRun Run;

  explicit TSearchRunHarness(sandbox::ServiceOptions options)
      : F(std::move(options)),
        Run(*F.DM,
            {[this] { return Mask; }, [this](const TSearchMask& m) { Mask = m; }, nullptr,
             [this](bool enable) { Enabled = enable; }, [this](const QString& s) { Statuses << s; }, nullptr,
             [this](int maximum) { ProgressMaximum = maximum; },
             [this](int position, const QString&) {
               Progress = position;
               if (OnProgress) OnProgress(position);
             },
             nullptr, [this] { ++StartedPictureDownloads; }, nullptr},
            QLocale(QLocale::German, QLocale::Germany)) {
    Mask.CountryText = CountryLabel(0);
    F.DM->eBayFinding.HTTP()->SetRetries(1);
    F.DM->eBayBrowse.HTTP()->SetRetries(1);
  }

  TResultTable& Rows() { return F.DM->QryResults; }

  void Search() {
    Run.ActSearchExecute();
    TSandboxFixture::PumpUntil([this] { return !Run.IsRunning(); });
  }
};
