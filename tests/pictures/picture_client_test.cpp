// The HTTP client of the picture download over real HTTP: one connection for a run of pictures,
// the size limit, error statuses, redirects within http and https, and an abort that ends a
// running request at once.
#include <gtest/gtest.h>


#include <thread>

#include "../case_name.h"
#include "http_stub.h"
#include "picture_fixture.h"
#include "pictures/picture_download_thread.h"
#include "sandbox/service/gallery_picture.h"
#include "sandbox/service/pad_document.h"

namespace {

// The sandbox and stub give std::string URLs; the client takes QString.
QString Url(const std::string& url) { return QString::fromStdString(url); }

// Five consecutive downloads through one client must each return the sandbox's picture bytes, and
// the client must have opened a single connection for all of them.
TEST(PictureClient, RunOfPicturesTravelsOverOneConnection) {
  TPictureSandbox sandbox;
  THttpClient client(PictureClientOptions());
  for (const TPictureWork& w : sandbox.Work(5)) {
    const THttpGetResult r = client.Get(Url(w.GalleryUrl));
    ASSERT_TRUE(r.Ok) << r.Problem.toStdString();
    EXPECT_EQ(r.Body.toStdString(), sandbox::GalleryPicture(w.Nr));
  }
  EXPECT_EQ(client.ConnectionsOpened(), 1);
}

// A 404 is a failure that keeps the status, leaves the body empty and reports "HTTP status 404".
TEST(PictureClient, ErrorStatusIsAFailureWithoutBody) {
  TPictureSandbox sandbox;
  THttpClient client(PictureClientOptions());
  const THttpGetResult r = client.Get(Url(sandbox.MissingUrl()));
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Status, 404);
  EXPECT_TRUE(r.Body.isEmpty());
  EXPECT_EQ(r.Problem, QStringLiteral("HTTP status 404"));
}

struct TSizeCase {
  const char* Name;
  size_t Bytes;
  bool Ok;
};

class PictureClientSize : public testing::TestWithParam<TSizeCase> {};

// The pad body has the case's size: 2 × 1024 × 1024 = 2097152 bytes is taken whole, 2097153 fails
// with an empty body, so the limit is inclusive.
TEST_P(PictureClientSize, AnswersUpToTwoMegabytesAreTaken) {
  sandbox::ServiceOptions options = TPictureSandbox::Small();
  options.PadBody = std::string(GetParam().Bytes, 'x');
  TPictureSandbox sandbox(options);
  THttpClient client(PictureClientOptions());
  const THttpGetResult r = client.Get(Url(sandbox.Service->BaseUrl() + sandbox::kPadPath));
  EXPECT_EQ(r.Ok, GetParam().Ok) << r.Problem.toStdString();
  EXPECT_EQ(static_cast<size_t>(r.Body.size()), GetParam().Ok ? GetParam().Bytes : 0u);
}

INSTANTIATE_TEST_SUITE_P(Limit, PictureClientSize,
                         testing::Values(TSizeCase{"ExactlyTwoMegabytes", 2 * 1024 * 1024, true},
                                         TSizeCase{"OneByteMore", 2 * 1024 * 1024 + 1, false}),
                         [](const auto& info) { return CaseName(info.param.Name); });

// A small server of redirects beside the sandbox.
class TRedirectServer {
 public:
  // Three routes: one redirect to a sandbox picture on another port, one to an ftp URL and one
  // that redirects to itself.
  explicit TRedirectServer(const std::string& pictureUrl) {
    FStub.Get("/to-picture", [pictureUrl](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(pictureUrl, 302);
    });
    FStub.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("ftp://127.0.0.1/bild.png", 302);
    });
    FStub.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });
    FStub.Start();
  }
  QString Url(const char* path) const {
    return QStringLiteral("http://localhost:%1%2").arg(FStub.Port()).arg(QLatin1String(path));
  }

 private:
  THttpStub FStub;
};

struct TRedirectCase {
  const char* Name;
  const char* Path;
  bool Ok;
};

class PictureClientRedirect : public testing::TestWithParam<TRedirectCase> {};

// Only the successful case checks the body, which must be picture 123 as served by the sandbox
// behind the redirect.
TEST_P(PictureClientRedirect, FollowsRedirectsWithinHttpAndHttpsOnly) {
  TPictureSandbox sandbox;
  TRedirectServer redirects(sandbox.PictureUrl("123"));
  THttpClient client(PictureClientOptions());
  const THttpGetResult r = client.Get(redirects.Url(GetParam().Path));
  EXPECT_EQ(r.Ok, GetParam().Ok) << r.Problem.toStdString();
  if (GetParam().Ok) {
    EXPECT_EQ(r.Body.toStdString(), sandbox::GalleryPicture("123"));
  }
}

// Endless: the client must give up on the self-redirect with a failure rather than follow it for
// ever.
INSTANTIATE_TEST_SUITE_P(Policy, PictureClientRedirect,
                         testing::Values(TRedirectCase{"ToAnotherHost", "/to-picture", true},
                                         TRedirectCase{"ToFtp", "/to-ftp", false},
                                         TRedirectCase{"Endless", "/loop", false}),
                         [](const auto& info) { return CaseName(info.param.Name); });

TEST(PictureClient, AbortEndsARunningRequestAtOnce) {
  // An answer that trickles in for about two minutes; the client would wait ten.
  sandbox::ServiceOptions options = TPictureSandbox::Small();
  options.PadBody = std::string(64 * 1024, 'x');
  TPictureSandbox sandbox(options);
  sandbox::FaultSettings slow;
  slow.SlowBodyMs = 500;
  sandbox.Service->SetFaults(slow);
  // The timeout is raised to ten minutes so that only Abort can end the request within the test's
  // time.
  THttpClientOptions patient = PictureClientOptions();
  patient.Timeout = std::chrono::minutes(10);
  THttpClient client(patient);
  THttpGetResult result;
  // The request runs on its own thread; the 300 ms sleep lets it get under way before Abort is
  // called from the test thread.
  std::thread request([&] { result = client.Get(Url(sandbox.Service->BaseUrl() + sandbox::kPadPath)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  client.Abort();
  // join returns only once Get has returned, so an Abort that did not end the request would hang
  // here.
  request.join();
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Problem, QStringLiteral("aborted"));
  // A new request on the same client must fail too.
  EXPECT_FALSE(client.Get(Url(sandbox.PictureUrl("1"))).Ok) << "an aborted client stays aborted";
}

}  // namespace
