/*
 * Runs the sandbox as an httplib server. The constructor builds the catalogue and each endpoint
 * from the options and registers the routes; Start binds and listens on a thread of its own; Stop
 * or the destructor ends it. Requests on most routes pass through Handle, which puts the request's
 * fault header on top of the service's fault settings, then may delay, drop the connection or fail
 * with a status before the route's producer builds the answer. The fault settings and the last
 * Finding request each sit behind their own mutex, and the request count used by FailEvery is
 * atomic.
 */
#include "sandbox/service/sandbox_service.h"

#include <chrono>
#include <stdexcept>

#include "sandbox/service/answer_sender.h"
#include "sandbox/service/connection_closer.h"
#include "sandbox/service/gallery_picture.h"
#include "sandbox/service/json_writer.h"
#include "sandbox/service/pad_document.h"

namespace sandbox {
namespace {

// Now is the start time taken once in the constructor, the same value later given as the update
// file's release date.
CatalogueOptions CatalogueOptionsOf(const ServiceOptions& options, UtcMillis now) {
  CatalogueOptions catalogue;
  catalogue.Seed = options.Seed;
  catalogue.CategoryCount = options.Categories;
  catalogue.ListingsPerMarketplace = options.Listings;
  catalogue.Now = now;
  catalogue.CategoryUpdateTime = options.CategoryUpdateTime;
  catalogue.NewListingsPerHour = options.NewListingsPerHour;
  return catalogue;
}

Answer TextAnswer(int status, std::string text) { return {status, "text/plain;charset=UTF-8", std::move(text), false}; }

std::string HostForUrl(const std::string& host) {
  return host.find(':') != std::string::npos && host.front() != '[' ? "[" + host + "]" : host;
}

}  // namespace

UtcMillis NowMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Members are built in declaration order, which this list follows: catalogue_ needs started_, and
// token_ and browse_ need tokens_, so reordering the members in the class could hand them an
// unbuilt object. The initialisers read options_, not the moved-from parameter.
SandboxService::SandboxService(ServiceOptions options)
    : options_(std::move(options)),
      started_(NowMillis()),
      catalogue_(CatalogueOptionsOf(options_, started_)),
      finding_(catalogue_, options_.Credentials),
      trading_(catalogue_.Categories(), options_.Credentials),
      tokens_(options_.TokenLifetimeSeconds),
      token_(tokens_, options_.Credentials),
      browse_(catalogue_, tokens_, options_.BrowseTotalSkew),
      taxonomy_(catalogue_.Categories(), tokens_),
      faults_(options_.Faults) {
  // The routes capture `this`, which is why the service can be neither copied nor moved.
  Route();
}

// Stopping joins the listener; destroying a still joinable std::thread would call std::terminate.
SandboxService::~SandboxService() { Stop(); }

void SandboxService::Start() {
  const int threads = options_.Threads;
  // httplib calls this factory for its task queue, so at most `threads` requests are worked on at
  // once.
  server_.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  // A connection may carry up to 1000 requests and may idle for at most 5 seconds between them.
  server_.set_keep_alive_max_count(1000);
  server_.set_keep_alive_timeout(5);
  // Headers and body leave in separate writes; without this, each answer waits for the client's
  // delayed acknowledgement of the headers.
  server_.set_tcp_nodelay(true);
  // With port 0 the system picks a free port and bind_to_any_port returns it, or -1 on failure; a
  // fixed port becomes -1 when binding fails, so the check below covers both cases.
  port_ = options_.Port == 0 ? server_.bind_to_any_port(options_.Host)
                             : (server_.bind_to_port(options_.Host, options_.Port) ? options_.Port : -1);
  if (port_ <= 0) throw std::runtime_error("cannot listen on " + options_.Host + ":" + std::to_string(options_.Port));
  // listen_after_bind blocks until stop; Start returns only once the server reports that it is
  // running, so a test can send its first request at once.
  listener_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SandboxService::Stop() {
  // Calling it twice, or without Start, does nothing, because the thread is no longer or not yet
  // joinable.
  if (!listener_.joinable()) return;
  // stop makes listen_after_bind return, which lets the join finish.
  server_.stop();
  listener_.join();
}

std::string SandboxService::BaseUrl() const { return "http://" + HostForUrl(options_.Host) + ":" + std::to_string(port_); }

void SandboxService::SetFaults(const FaultSettings& faults) {
  std::lock_guard lock(faultsMutex_);
  faults_ = faults;
  // Reset under the same lock as the settings, so FailEvery = 3 fails the third request after this
  // call.
  requests_ = 0;
}

FaultSettings SandboxService::Faults() const {
  std::lock_guard lock(faultsMutex_);
  return faults_;
}

std::string SandboxService::LastFindingRequest() const {
  std::lock_guard lock(lastFindingMutex_);
  return lastFinding_;
}

void SandboxService::Route() {
  // Wraps a producer into an httplib handler that goes through Handle; the producer is captured by
  // value because the handler outlives this call.
  auto route = [this](const Producer& produce) {
    return [this, produce](const httplib::Request& request, httplib::Response& response) {
      Handle(request, response, produce);
    };
  };
  server_.Post(kFindingPath, route([this](const httplib::Request& request, const FaultSettings& faults) {
                 {
                   std::lock_guard lock(lastFindingMutex_);
                   lastFinding_ = request.body;
                 }
                 // Picture addresses in the answer point back to the host the client used.
                 return finding_.Serve(request, faults.Ack, PictureBase(request), NowMillis());
               }));
  server_.Post(kTradingPath, route([this](const httplib::Request& request, const FaultSettings& faults) {
                 return trading_.Serve(request, faults.Ack, NowMillis());
               }));
  server_.Post(kTokenPath, route([this](const httplib::Request& request, const FaultSettings&) {
                 return token_.Serve(request, NowMillis());
               }));
  server_.Get(kBrowseSearchPath, route([this](const httplib::Request& request, const FaultSettings& faults) {
                return browse_.Serve(request, faults.Ack, PictureBase(request), NowMillis());
              }));
  server_.Get(kTaxonomyTreeIdPath, route([this](const httplib::Request& request, const FaultSettings&) {
                return taxonomy_.TreeId(request, NowMillis());
              }));
  server_.Get(kTaxonomyTreePattern, route([this](const httplib::Request& request, const FaultSettings&) {
                return taxonomy_.Tree(request, NowMillis());
              }));
  // Stats bypasses Handle, so it is never delayed or failed and does not advance the FailEvery
  // count.
  server_.Get(kStatsPath, [this](const httplib::Request& request, httplib::Response& response) {
    SendAnswer(request, response, Stats(), FaultSettings{});
  });
  server_.Post(kListingsPath, route([this](const httplib::Request& request, const FaultSettings&) {
                 return AddListingsAnswer(request);
               }));
  server_.Post(kEpsPath, route([this](const httplib::Request& request, const FaultSettings&) {
                 return UploadPicture(request);
               }));
  // matches[1] holds the 1 to 20 digits of the picture number.
  server_.Get(R"(/pictures/(\d{1,20})\.png)", route([](const httplib::Request& request, const FaultSettings&) {
                return Answer{200, "image/png", GalleryPicture(request.matches[1].str()), false};
              }));
  server_.Get(R"(/pictures/uploads/(\d{1,20})\.jpg)", route([this](const httplib::Request& request, const FaultSettings&) {
                return UploadedPicture(request);
              }));
  // A non-empty PadBody is served verbatim in place of the generated document.
  server_.Get(kPadPath, route([this](const httplib::Request&, const FaultSettings&) {
                const std::string body =
                    options_.PadBody.empty() ? PadDocument(options_.PadVersion, started_) : options_.PadBody;
                return Answer{200, kXmlContentType, body};
              }));
}

bool SandboxService::FaultsFor(const httplib::Request& request, FaultSettings& faults, std::string& problem) {
  // Faults() returns a copy, so the header changes only this request.
  faults = Faults();
  if (!request.has_header(kFaultHeader)) return true;
  if (auto error = ApplyFaultText(request.get_header_value(kFaultHeader), faults)) {
    problem = *error;
    return false;
  }
  return true;
}

int SandboxService::FailureStatus(const FaultSettings& faults) {
  // Counted before the checks, including when Status is set: with FailEvery = 3, requests 3, 6 and
  // 9 get FailStatus. Requests rejected for their fault header, or dropped by CloseConnection,
  // never reach this point.
  const long long number = ++requests_;
  // A fixed status takes precedence over FailEvery.
  if (faults.Status != 0) return faults.Status;
  if (faults.FailEvery > 0 && number % faults.FailEvery == 0) return faults.FailStatus;
  return 0;
}

void SandboxService::Handle(const httplib::Request& request, httplib::Response& response, const Producer& produce) {
  FaultSettings faults;
  std::string problem;
  // An unreadable fault header gets a 400 with no faults applied and is not counted.
  if (!FaultsFor(request, faults, problem)) {
    SendAnswer(request, response, TextAnswer(400, problem + "\n"), FaultSettings{});
    return;
  }
  // The delay comes first, so a connection to be closed or a request to be failed is still held
  // for DelayMs.
  if (faults.DelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(faults.DelayMs));
  if (faults.CloseConnection) {
    // The connection is closed without an answer, and SendAnswer is never reached.
    CloseClientConnection(request);
    return;
  }
  if (const int status = FailureStatus(faults)) {
    SendAnswer(request, response, TextAnswer(status, "HTTP " + std::to_string(status) + " from the sandbox\n"), faults);
    return;
  }
  SendAnswer(request, response, produce(request, faults), faults);
}

std::string SandboxService::PictureBase(const httplib::Request& request) const {
  // Without a Host header the service's own address is used.
  const std::string host = request.get_header_value("Host");
  return host.empty() ? BaseUrl() : "http://" + host;
}

Answer SandboxService::Stats() const {
  JsonWriter json;
  json.BeginObject()
      .Member("tokenRequests", TokenRequests())
      .Member("tokensIssued", TokensIssued())
      .Member("browseRequests", BrowseRequests())
      .EndObject();
  return {200, kJsonContentType, json.Take(), true};
}

std::vector<std::string> SandboxService::AddListings(const std::string& globalId, const std::vector<std::string>& titles) {
  return catalogue_.AddListings(globalId, titles, NowMillis());
}

// Splits the body into titles, one per line; the loop runs while begin <= size so that a last line
// without a newline is kept. For "a\r\nb" it yields a, with its \r stripped, then b, and stops
// with begin at 5; an empty body goes round once and yields nothing.
Answer SandboxService::AddListingsAnswer(const httplib::Request& request) {
  // Without the parameter the listings go to EBAY-DE.
  const std::string site = request.has_param("marketplace") ? request.get_param_value("marketplace") : "EBAY-DE";
  std::vector<std::string> titles;
  size_t begin = 0;
  while (begin <= request.body.size()) {
    size_t end = request.body.find('\n', begin);
    if (end == std::string::npos) end = request.body.size();
    std::string title = request.body.substr(begin, end - begin);
    if (!title.empty() && title.back() == '\r') title.pop_back();
    if (!title.empty()) titles.push_back(std::move(title));
    begin = end + 1;
  }
  if (titles.empty()) return TextAnswer(400, "one title per line expected\n");
  const std::vector<std::string> ids = AddListings(site, titles);
  // An empty id list from the catalogue is taken to mean the marketplace is unknown.
  if (ids.empty()) return TextAnswer(404, "unknown marketplace " + site + "\n");
  JsonWriter json;
  json.BeginObject().Key("itemIds").BeginArray();
  for (const std::string& id : ids) json.String(id);
  json.EndArray().EndObject();
  return {200, kJsonContentType, json.Take(), true};
}

Answer SandboxService::UploadPicture(const httplib::Request& request) {
  // The path is shared, so only a request carrying the EpsBasicApp query parameter is an upload.
  if (!request.has_param("EpsBasicApp")) return TextAnswer(404, "Not Found\n");
  // A missing or empty file part is still answered with status 200, the error text travelling in
  // the body.
  if (!request.has_file("p") || request.get_file_value("p").content.empty())
    return TextAnswer(200, EpsAnswer("", "No picture data was received."));
  const std::string number = uploads_.Store(request.get_file_value("p").content);
  return TextAnswer(200, EpsAnswer(PictureBase(request) + "/pictures/uploads/" + number + ".jpg", ""));
}

Answer SandboxService::UploadedPicture(const httplib::Request& request) const {
  // The number is compared as text, so 007 does not find picture 7.
  const auto bytes = uploads_.Find(request.matches[1].str());
  if (!bytes) return TextAnswer(404, "Not Found\n");
  // Served as image/jpeg whatever bytes were uploaded.
  return {200, "image/jpeg", *bytes, false};
}

}  // namespace sandbox
