// A sandbox service over HTTP for the picture download, and a few rows that point at its
// gallery pictures.
#pragma once

#include <QCoreApplication>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "pictures/picture_work.h"
#include "sandbox/service/sandbox_service.h"

struct TPictureSandbox {
  std::unique_ptr<sandbox::SandboxService> Service;

  explicit TPictureSandbox(sandbox::ServiceOptions options = Small()) {
    Service = std::make_unique<sandbox::SandboxService>(std::move(options));
    Service->Start();
  }
  ~TPictureSandbox() { Service->Stop(); }

  static sandbox::ServiceOptions Small() {
    sandbox::ServiceOptions o;
    o.Listings = 10;
    o.Categories = 20;
    return o;
  }

  // The address of the gallery picture of an item number.
  std::string PictureUrl(const std::string& nr) const { return Service->BaseUrl() + "/pictures/" + nr + ".png"; }
  // An address the service answers with 404.
  std::string MissingUrl() const { return Service->BaseUrl() + "/pictures/missing.png"; }

  // n entries with item numbers 100000000001, 100000000002, ...
  TPictureWorkList Work(int n) const {
    TPictureWorkList work;
    for (int i = 1; i <= n; ++i) {
      const std::string nr = std::to_string(100000000000LL + i);
      work.push_back({nr, PictureUrl(nr), std::nullopt});
    }
    return work;
  }
};

// Runs the event loop of this (the main) thread until `done` or a generous limit.
template <class Pred>
bool PumpUntil(Pred done) {
  for (int i = 0; i < 60000 && !done(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!done()) QThread::msleep(1);
  }
  return done();
}
