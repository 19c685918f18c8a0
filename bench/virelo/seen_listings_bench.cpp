// The search agent's seen-table at 100,000 listings (20 watched searches of 5,000 each): the check
// whether a listing met on a page is known, for a known and a new one, and the record of a new one,
// alone and with the rest of its page.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "data/database.h"
#include "data/watch_store.h"

namespace {

constexpr int kSearches = 20;
constexpr int kPerSearch = 5000;

QString SearchId(int n) { return QStringLiteral("{%1}").arg(n, 36, 10, QLatin1Char('0')); }

struct TFilledStore {
  QTemporaryDir dir;
  TDatabase db;
  TWatchStore store{db};
  const QDateTime now = QDateTime::currentDateTimeUtc();

  TFilledStore() {
    db.Open(dir.path() + "/Virelo.db");
    CheckAndCreateWatchTables(db);
    db.BeginTransaction();
    for (int s = 0; s < kSearches; ++s)
      for (int i = 0; i < kPerSearch; ++i) store.RecordSeen(Listing(s, 100000000000LL + i));
    db.Commit();
  }

  TSeenListing Listing(int search, long long item) const {
    TSeenListing l;
    l.SearchId = SearchId(search);
    l.ItemId = QString::number(item);
    l.FirstSeen = now;
    l.Title = QStringLiteral("Kinderwagen Nummer %1 in gutem Zustand").arg(item);
    l.Price = 99.5;
    l.Currency = QStringLiteral("EUR");
    l.EndTime = now.addDays(7);
    l.Address = QStringLiteral("https://www.ebay.de/itm/%1").arg(item);
    return l;
  }
};

TFilledStore& Filled() {
  static TFilledStore filled;
  return filled;
}

void BM_SeenCheckKnownListing(benchmark::State& state) {
  TFilledStore& f = Filled();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.store.IsSeen(SearchId(i % kSearches), QString::number(100000000000LL + (i * 7919) % kPerSearch)));
    ++i;
  }
}
BENCHMARK(BM_SeenCheckKnownListing)->Unit(benchmark::kMicrosecond);

void BM_SeenCheckNewListing(benchmark::State& state) {
  TFilledStore& f = Filled();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(f.store.IsSeen(SearchId(i++ % kSearches), QStringLiteral("999999999999")));
}
BENCHMARK(BM_SeenCheckNewListing)->Unit(benchmark::kMicrosecond);

// A new listing as the agent meets it: the check, then its own insert (one write per listing).
void BM_SeenCheckAndRecordNewListing(benchmark::State& state) {
  TFilledStore& f = Filled();
  long long item = 500000000000LL;
  for (auto _ : state) {
    const TSeenListing l = f.Listing(static_cast<int>(item % kSearches), item);
    if (!f.store.IsSeen(l.SearchId, l.ItemId)) benchmark::DoNotOptimize(f.store.RecordSeen(l));
    ++item;
  }
}
BENCHMARK(BM_SeenCheckAndRecordNewListing)->Unit(benchmark::kMicrosecond);

// A page of 200 new listings as the agent records it: each checked, then all in one transaction.
// Items per second counts listings, in wall time (the write to the disk is most of it).
void BM_SeenCheckAndRecordNewPage(benchmark::State& state) {
  TFilledStore& f = Filled();
  long long item = 700000000000LL;
  for (auto _ : state) {
    QList<TSeenListing> page;
    for (int i = 0; i < 200; ++i, ++item) {
      TSeenListing l = f.Listing(static_cast<int>(item / 200 % kSearches), item);
      if (!f.store.IsSeen(l.SearchId, l.ItemId)) page.append(std::move(l));
    }
    benchmark::DoNotOptimize(f.store.RecordSeenAll(page));
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_SeenCheckAndRecordNewPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
