// A sandbox service in the test process and a data module configured for it, with a settings
// folder of its own and every message recorded.
#pragma once

#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

#include "data/dm_database.h"
#include "ebaykit/xeno_completion_queue.h"
#include "sandbox/service/sandbox_service.h"
#include "shell/project_globals.h"

class TRecordingPresenter : public TTaskPresenter {
 public:
  std::vector<TTaskMessage> Shown;
  std::vector<TTaskMessage> Asked;
  bool Answer = false;
  void Show(const TTaskMessage& m) override { Shown.push_back(m); }
  bool Ask(const TTaskMessage& q) override {
    Asked.push_back(q);
    return Answer;
  }
};

struct TSandboxFixture {
  QTemporaryDir Folder;
  sandbox::SandboxService Service;
  TRecordingPresenter Presenter;
  std::unique_ptr<TDMDB> DM;

  explicit TSandboxFixture(sandbox::ServiceOptions options) : Service(std::move(options)) {
    Service.Start();
    qputenv("VIRELO_EBAY_BASE_URL", Service.BaseUrl().c_str());
    SetIniFileName(Folder.path() + "/Virelo.ini");
    DM = std::make_unique<TDMDB>(Presenter);
  }
  ~TSandboxFixture() {
    DM.reset();
    Service.Stop();
    qunsetenv("VIRELO_EBAY_BASE_URL");
  }

  static sandbox::ServiceOptions Small(int listings = 400, int categories = 200) {
    sandbox::ServiceOptions o;
    o.Listings = listings;
    o.Categories = categories;
    return o;
  }

  // Runs the completion queue until `done` or a generous limit.
  template <class Pred>
  static void PumpUntil(Pred done) {
    for (int i = 0; i < 3000 && !done(); ++i) XenoWaitForCompletions(std::chrono::milliseconds(10));
  }
};
