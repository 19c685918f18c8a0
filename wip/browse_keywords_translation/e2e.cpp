
// The words of the sandbox's German titles: plain lower-case letters, at least `least` of them.
std::vector<std::string> PlainWords(const std::string& title, size_t least) {
  std::vector<std::string> words;
  std::string word;
  for (char c : title + ' ') {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      if (word.size() >= least) words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// A keyword text in Finding's syntax that Browse's q cannot take as typed: an OR group longer than
// 100 characters and an excluded word. Finding's server applies it whole; Browse splits the group
// into several requests and leaves the excluded word out of the rows by title: the same listings.
TEST(BrowseSandbox, ALongOrTextWithAnExclusionFindsWhatFindingFinds) {
  THarness h(TSandboxFixture::Small(3000));
  std::vector<std::string> alternatives;
  std::string excluded;
  for (const auto& listing : h.F.Service.Data().ForSite("EBAY-DE")->Listings()) {
    const std::vector<std::string> words = PlainWords(listing.Title, 6);
    if (words.empty()) continue;
    if (alternatives.size() < 18 && std::find(alternatives.begin(), alternatives.end(), words[0]) == alternatives.end())
      alternatives.push_back(words[0]);
    else if (excluded.empty() && words.size() > 1 && words[0] == alternatives.front())
      excluded = words[1];
  }
  ASSERT_EQ(alternatives.size(), 18u);
  ASSERT_FALSE(excluded.empty());
  std::string group;
  for (const std::string& a : alternatives) group += (group.empty() ? "" : ",") + a;
  h.Mask.SearchText = QString::fromStdString("(" + group + ") -" + excluded);
  ASSERT_GT(h.Mask.SearchText.size(), 100);

  h.Search(TSearchApi::Finding);
  const std::map<std::string, TResultRow> finding = h.Snapshot();
  ASSERT_GT(finding.size(), 20u);
  EXPECT_TRUE(h.F.Presenter.Shown.empty());

  const long long before = h.F.Service.BrowseRequests();
  h.Search(TSearchApi::Browse);
  EXPECT_GE(h.F.Service.BrowseRequests() - before, 2) << "the OR group in several requests";
  std::vector<std::string> browse, expected;
  for (const auto& [nr, row] : h.Snapshot()) browse.push_back(nr);
  for (const auto& [nr, row] : finding) expected.push_back(nr);
  EXPECT_EQ(browse, expected);
  ASSERT_EQ(h.F.Presenter.Shown.size(), 1u);
  EXPECT_EQ(h.F.Presenter.Shown[0].Kind, TTaskKind::Warning);
  EXPECT_TRUE(h.F.Presenter.Shown[0].Text.startsWith(
      QString::fromStdString("Ausschlüsse (-" + excluded + ") kann die Browse API nicht suchen")))
      << h.F.Presenter.Shown[0].Text.toStdString();
}
