def sub(p,a,b):
    s=open(p).read(); assert a in s,(p,a); s=s.replace(a,b,1); open(p,'w').write(s)
p='data/watch_store.h'
sub(p,'''  // Inserts the listing unless the search has it already; true when this call inserted it.
  bool RecordSeen(const TSeenListing& listing);''','''  // Inserts the listing unless the search has it already; true when this call inserted it.
  bool RecordSeen(const TSeenListing& listing);
  // RecordSeen for the listings of one page in one transaction (one write to the disk instead of
  // one per listing): for each listing whether this call inserted it. A failure throws and
  // records none of them.
  QList<bool> RecordSeenAll(const QList<TSeenListing>& listings);''')
p='data/watch_store.cpp'
sub(p,'''int TWatchStore::Prune(''','''QList<bool> TWatchStore::RecordSeenAll(const QList<TSeenListing>& listings) {
  QList<bool> created;
  if (listings.isEmpty()) return created;
  FDb.BeginTransaction();
  try {
    for (const TSeenListing& listing : listings) created.append(RecordSeen(listing));
    FDb.Commit();
  } catch (const TDatabaseError&) {
    FDb.Rollback();
    throw;
  }
  return created;
}

int TWatchStore::Prune(''')
p='app/core/watch_job.cpp'
sub(p,'''  bool metKnown = false;
  for (const TResultRow& row : rows) {
    if (row.Nr.empty() || (FBrowse && !FRowFilter.Accepts(row))) continue;
    TSeenListing listing = SeenListingOf(FSearch.Id, row, FSiteDomain, now);
    if (FStore.IsSeen(FSearch.Id, listing.ItemId)) {
      metKnown = true;
      continue;
    }
    // The first run records what exists; those listings are not news to anyone.
    listing.Looked = !FPrevious.Recorded;
    // Another process may have met the listing at the same time: only the one whose record
    // this is reports it.
    if (FStore.RecordSeen(listing) && FPrevious.Recorded) {
      ++FNew;
      if (OnNewListing) OnNewListing(FSearch, row);
    }
  }
  return metKnown;''','''  bool metKnown = false;
  std::vector<const TResultRow*> unseen;
  QList<TSeenListing> listings;
  for (const TResultRow& row : rows) {
    if (row.Nr.empty() || (FBrowse && !FRowFilter.Accepts(row))) continue;
    TSeenListing listing = SeenListingOf(FSearch.Id, row, FSiteDomain, now);
    if (FStore.IsSeen(FSearch.Id, listing.ItemId)) {
      metKnown = true;
      continue;
    }
    // The first run records what exists; those listings are not news to anyone.
    listing.Looked = !FPrevious.Recorded;
    unseen.push_back(&row);
    listings.append(std::move(listing));
  }
  // The page's records in one transaction, reported once they are written. Another process may
  // have met a listing at the same time: only the one whose insert created the record reports it.
  const QList<bool> created = FStore.RecordSeenAll(listings);
  for (qsizetype i = 0; i < created.size(); ++i) {
    if (!created[i] || !FPrevious.Recorded) continue;
    ++FNew;
    if (OnNewListing) OnNewListing(FSearch, *unseen[static_cast<size_t>(i)]);
  }
  return metKnown;''')
p='tests/data/watch_store_test.cpp'
sub(p,'''// The window and virelo-cli watch share the file: each has its own connection.''','''// A page is written in one transaction: each listing says whether this call created it (a
// listing met twice on one page once), and a write that fails records none of the page, so that
// none is reported now and every one is new to the next run.
TEST_F(WatchStore, APageIsRecordedWholeOrNotAtAll) {
  ASSERT_TRUE(store.RecordSeen(SeenListingFor("{A}", "known", now)));
  EXPECT_EQ(store.RecordSeenAll({SeenListingFor("{A}", "new", now), SeenListingFor("{A}", "known", now),
                                 SeenListingFor("{A}", "new", now), SeenListingFor("{B}", "known", now)}),
            QList<bool>({true, false, false, true}));
  EXPECT_TRUE(store.RecordSeenAll({}).isEmpty());

  db.Exec("PRAGMA max_page_count = 1");  // nothing more fits into the file
  QList<TSeenListing> page;
  for (int i = 0; i < 200; ++i) page.append(SeenListingFor("{C}", QString::number(1000 + i), now));
  EXPECT_THROW(store.RecordSeenAll(page), TDatabaseError);
  db.Exec("PRAGMA max_page_count = 1073741823");
  EXPECT_FALSE(store.IsSeen("{C}", "1000"));
  EXPECT_EQ(store.RecordSeenAll({page.first()}), QList<bool>({true}));
}

// The window and virelo-cli watch share the file: each has its own connection.''')
