import os, shutil
W='/work/wt-f'
L='/tmp/wtf-later'
for f,d in [('ebay_taxonomy.h','ebaykit'),('ebay_taxonomy.cpp','ebaykit'),('taxonomy_tree.h','categories'),('taxonomy_tree.cpp','categories'),('taxonomy_endpoint.h','sandbox/service'),('taxonomy_endpoint.cpp','sandbox/service')]:
    shutil.copy(os.path.join(L,f), os.path.join(W,d,f))
def sub(p, old, new, count=1):
    p=os.path.join(W,p); s=open(p).read()
    assert old in s, (p, old[:60])
    s=s.replace(old,new,count); open(p,'w').write(s)

sub('categories/CMakeLists.txt','''target_link_libraries(categories PUBLIC data ebaykit shell Qt6::Core)''','''target_link_libraries(categories PUBLIC data ebaykit shell Qt6::Core)
# eBay's Taxonomy answers are JSON.
find_package(simdjson REQUIRED)
target_link_libraries(categories PRIVATE simdjson::simdjson)''')

# taxonomy endpoint checks the bearer token itself
sub('sandbox/service/taxonomy_endpoint.h','''#include "sandbox/category_tree.h"
#include "sandbox/service/answer.h"''','''#include "sandbox/category_tree.h"
#include "sandbox/service/answer.h"
#include "sandbox/service/token_issuer.h"''')
sub('sandbox/service/taxonomy_endpoint.h','''Answer TaxonomyTreeId(const httplib::Request& request, const CategoryTree& tree);
// `treeId`: the path's id.
Answer TaxonomyTree(const std::string& treeId, const CategoryTree& tree);''','''// Both want "Authorization: Bearer <token>" with a token of `tokens` (401 and eBay's 1001 without).
Answer TaxonomyTreeId(const httplib::Request& request, const CategoryTree& tree, const TokenIssuer& tokens,
                      UtcMillis now);
// The tree whose id the path names.
Answer TaxonomyTree(const httplib::Request& request, const CategoryTree& tree, const TokenIssuer& tokens,
                    UtcMillis now);''')
sub('sandbox/service/taxonomy_endpoint.cpp','''#include "sandbox/service/browse_marketplaces.h"''','''#include "sandbox/service/browse_errors.h"
#include "sandbox/service/browse_marketplaces.h"''')
sub('sandbox/service/taxonomy_endpoint.cpp','''}  // namespace

Answer TaxonomyTreeId(const httplib::Request& request, const CategoryTree& tree) {
  const std::string marketplace''','''bool Authorized(const httplib::Request& request, const TokenIssuer& tokens, UtcMillis now) {
  const std::string header = request.get_header_value("Authorization");
  constexpr std::string_view kBearer = "Bearer ";
  return header.starts_with(kBearer) && tokens.IsValid(std::string_view(header).substr(kBearer.size()), now);
}

Answer Unauthorized() { return {401, kJsonContentType, WriteBrowseErrors(InvalidAccessToken()), true}; }

}  // namespace

Answer TaxonomyTreeId(const httplib::Request& request, const CategoryTree& tree, const TokenIssuer& tokens,
                      UtcMillis now) {
  if (!Authorized(request, tokens, now)) return Unauthorized();
  const std::string marketplace''')
sub('sandbox/service/taxonomy_endpoint.cpp','''Answer TaxonomyTree(const std::string& treeId, const CategoryTree& tree) {
  if (!GlobalIdOfSite''','''Answer TaxonomyTree(const httplib::Request& request, const CategoryTree& tree, const TokenIssuer& tokens,
                    UtcMillis now) {
  if (!Authorized(request, tokens, now)) return Unauthorized();
  const std::string treeId = request.matches.size() > 1 ? request.matches[1].str() : std::string();
  if (!GlobalIdOfSite''')
sub('sandbox/service/sandbox_service.cpp','''  server_.Get(kStatsPath,''','''  server_.Get(kTaxonomyTreeIdPath, route([this](const httplib::Request& request, const FaultSettings&) {
                return TaxonomyTreeId(request, catalogue_.Categories(), tokens_, NowMillis());
              }));
  server_.Get(kTaxonomyTreePattern, route([this](const httplib::Request& request, const FaultSettings&) {
                return TaxonomyTree(request, catalogue_.Categories(), tokens_, NowMillis());
              }));
  server_.Get(kStatsPath,''')
sub('sandbox/service/sandbox_service.cpp','''#include "sandbox/service/json_writer.h"''','''#include "sandbox/service/json_writer.h"
#include "sandbox/service/taxonomy_endpoint.h"''')

# session config: the Taxonomy address
sub('data/session_config.h','''// Defaults, then the settings file's section''','''// eBay's Taxonomy API (category trees): TaxonomyUrl of the settings' section, eBay's address by
// default; with VIRELO_EBAY_BASE_URL that server's.
std::string ConfiguredTaxonomyUrl(const QString& iniFileName);

// Defaults, then the settings file's section''')
sub('data/session_config.h','''#include <QString>
''','''#include <QString>

#include <string>
''')
sub('data/session_config.cpp','''// Defaults, then the settings file's section and the certificate key''','''std::string ConfiguredTaxonomyUrl(const QString& iniFileName) {
  const std::string base = Env("VIRELO_EBAY_BASE_URL");
  if (!base.empty()) return base + kTaxonomyPath;
  return TkivIniFile(iniFileName)
      .ReadString(QString::fromLatin1(kSessionSection), QStringLiteral("TaxonomyUrl"),
                  QStringLiteral("https://api.ebay.com") + QString::fromLatin1(kTaxonomyPath))
      .toStdString();
}

// Defaults, then the settings file's section and the certificate key''')
sub('data/session_config.h','''inline constexpr const char* kBrowsePath = "/buy/browse/v1";''','''inline constexpr const char* kBrowsePath = "/buy/browse/v1";
inline constexpr const char* kTaxonomyPath = "/commerce/taxonomy/v1";''')

# the refresh
sub('categories/category_refresh.h','''// The refresh of the category cache from eBay: GetCategories once for the tree's update time and,
// only when eBay's time is later than the cached one, a second time for the whole tree.''','''// The refresh of the category cache from eBay: GetCategories once for the tree's update time and,
// only when eBay's time is later than the cached one, a second time for the whole tree. Without a
// Trading token the Taxonomy API serves instead, with the application keys: the marketplace's
// default tree id and version, and the whole tree only when the version differs from the cached
// one (kept as CategoryTreeVersion of section "FrmMain").''')
sub('categories/category_refresh.h','''#include "data/dm_database.h"''','''#include "data/dm_database.h"
#include "ebaykit/ebay_taxonomy.h"''')
sub('categories/category_refresh.h','''  void Finish(TRefreshOutcome outcome, std::optional<TTaskMessage> message = std::nullopt);
''','''  void Finish(TRefreshOutcome outcome, std::optional<TTaskMessage> message = std::nullopt);
  void StartTaxonomy();
  void TaxonomySuccess();
  void TaxonomyAnswer();
  void TaxonomyError();
''')
sub('categories/category_refresh.h','''  bool FRunning = false;
};''','''  bool FRunning = false;
  TeBayTaxonomy FTaxonomy;
  bool FAskedTree = false;
};''')
sub('categories/category_refresh.cpp','''#include "platform/heap_tuning.h"''','''#include "categories/taxonomy_tree.h"
#include "data/ebay_error_messages.h"
#include "data/session_config.h"
#include "platform/heap_tuning.h"
#include "search/browse_request.h"
#include "shell/kiv_ini_files.h"
#include "shell/project_globals.h"''')
sub('categories/category_refresh.cpp','''std::string TextOrEmpty(''','''const QString kVersionSection = QStringLiteral("FrmMain");
const QString kVersionKey = QStringLiteral("CategoryTreeVersion");

TTaskMessage Unreadable(const QString& detail) {
  return TTaskMessage{TTaskKind::Error, QStringLiteral("Aktualisierung fehlgeschlagen"),
                      QStringLiteral("Die Antwort von eBay konnte nicht gelesen werden. Die Kategorien bleiben "
                                     "unverändert.\\n\\n%1").arg(detail)};
}

std::string TextOrEmpty(''')
sub('categories/category_refresh.cpp','''TCategoryRefresh::TCategoryRefresh(TDMDB& dm, THooks hooks) : FDM(dm), FHooks(std::move(hooks)) {}''','''TCategoryRefresh::TCategoryRefresh(TDMDB& dm, THooks hooks) : FDM(dm), FHooks(std::move(hooks)) {
  FTaxonomy.SetSession(&FDM.eBaySession);
  FTaxonomy.SetEventMode(emInMainThread);
  FTaxonomy.SetOnSuccess([this](TeBay&) { TaxonomySuccess(); });
  FTaxonomy.SetOnError([this](TeBay&) { TaxonomyError(); });
}''')
sub('categories/category_refresh.cpp','''void TCategoryRefresh::Start() {
  TeBayTrading& trading = FDM.eBayTrading;''','''void TCategoryRefresh::Start() {
  if (FDM.eBaySession.Token().empty()) return StartTaxonomy();
  TeBayTrading& trading = FDM.eBayTrading;''')
sub('categories/category_refresh.cpp','''void TCategoryRefresh::CategoriesError() { Finish(TRefreshOutcome::Failed); }''','''void TCategoryRefresh::CategoriesError() { Finish(TRefreshOutcome::Failed); }

void TCategoryRefresh::StartTaxonomy() {
  if (FTaxonomy.Busy()) FTaxonomy.Abort();
  FRunning = true;
  if (FHooks.SetControlsEnabled) FHooks.SetControlsEnabled(false);
  FAskedTree = false;
  FTaxonomy.SetBaseUrl(ConfiguredTaxonomyUrl(IniFileName()));
  FTaxonomy.AskTreeId(BrowseMarketplaceId(QString::fromStdString(FDM.eBaySession.GlobalID())).toStdString());
  if (!FTaxonomy.Start()) TaxonomyError();
}

void TCategoryRefresh::TaxonomySuccess() {
  try {
    TaxonomyAnswer();
  } catch (const std::exception& e) {
    Finish(TRefreshOutcome::Failed, Unreadable(QString::fromUtf8(e.what())));
  }
}

void TCategoryRefresh::TaxonomyAnswer() {
  std::string error;
  if (!FAskedTree) {
    TTaxonomyTreeId tree;
    if (!ReadTaxonomyTreeId(FTaxonomy.ResponseBody(), tree, error))
      return Finish(TRefreshOutcome::Failed, Unreadable(QString::fromStdString(error)));
    const QString cached = TkivIniFile(IniFileName()).ReadString(kVersionSection, kVersionKey, QString());
    // An empty cache always takes the whole tree, whatever version the settings still hold.
    if (!FDM.QryCategories.IsEmpty() && !cached.isEmpty() && cached == QString::fromStdString(tree.Version))
      return Finish(TRefreshOutcome::NotNeeded,
                    TTaskMessage{TTaskKind::Information, QStringLiteral("Aktualisierung nicht notwendig"),
                                 QStringLiteral("Die Kategorien sind bereits auf dem aktuellen Stand.")});
    FAskedTree = true;
    FTaxonomy.AskTree(tree.Id);
    if (!FTaxonomy.Start()) TaxonomyError();
    return;
  }
  TCategoryTable rows;
  std::string version;
  if (!ReadTaxonomyTree(FTaxonomy.ResponseBody(), rows, version, error))
    return Finish(TRefreshOutcome::Failed, Unreadable(QString::fromStdString(error)));
  FDM.QryCategories = std::move(rows);
  FDM.CategoriesUpdated = !FDM.QryCategories.IsEmpty();
  // The tree is on disk before its version is: a version never names a tree the cache lacks.
  if (FDM.CategoriesUpdated) FDM.SaveCategories();
  TkivIniFile(IniFileName()).WriteString(kVersionSection, kVersionKey, QString::fromStdString(version));
  if (FHooks.RebuildTree) FHooks.RebuildTree();
  Finish(TRefreshOutcome::Updated,
         TTaskMessage{TTaskKind::Information, QStringLiteral("Aktualisierung erfolgreich"),
                      QStringLiteral("Die Kategorien wurden erfolgreich aktualisiert.")});
}

void TCategoryRefresh::TaxonomyError() {
  const TXenoError& error = FTaxonomy.Error();
  if (IsSilentBrowseError(error)) return Finish(TRefreshOutcome::Failed);
  Finish(TRefreshOutcome::Failed, TTaskMessage{TTaskKind::Error, QStringLiteral("eBay-API-Fehler"),
                                               BrowseErrorText(error, QString::fromStdString(FTaxonomy.RequestType()))});
}''')
print("applied")
shutil.copy(os.path.join(L,'taxonomy_tree_test.cpp'), os.path.join(W,'tests/categories/taxonomy_tree_test.cpp'))
p=os.path.join(W,'tests/app/category_refresh_test.cpp'); s=open(p).read().rstrip()
assert s.endswith('}  // namespace')
s=s[:-len('}  // namespace')]+open(os.path.join(L,'category_refresh_taxonomy.cpp')).read()+'\n}  // namespace\n'
open(p,'w').write(s)
print("tests applied")
