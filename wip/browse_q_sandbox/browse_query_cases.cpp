// To be added to tests/sandbox/browse_search_test.cpp (uses its TinyBrowse and kEveryOption).
// The letters found, in alphabetical order.
std::string Sorted(std::string letters) {
  std::sort(letters.begin(), letters.end());
  return letters;
}

struct QueryCase {
  const char* Name;
  const char* Q;
  const char* Found;  // sorted
};

class BrowseQuery : public ::testing::TestWithParam<QueryCase> {};

// q is read as Browse documents it, not in Finding's syntax: "-", "*", "+" and quotes are plain
// punctuation there.
TEST_P(BrowseQuery, IsReadAsBrowseDocumentsIt) {
  EXPECT_EQ(Sorted(Tiny().Found({{"q", GetParam().Q}, {"filter", kEveryOption}})), GetParam().Found) << GetParam().Q;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrowseQuery,
    ::testing::Values(QueryCase{"BlanksAreAnd", "iphone 13", "AJ"},
                      QueryCase{"CommaOutsideParenthesesIsAnd", "kinderwagen,schwarz", "C"},
                      QueryCase{"ParenthesesAreOr", "(kinderwagen, kinderbuch)", "CD"},
                      QueryCase{"OrWithoutBlank", "(kinderwagen,kinderbuch)", "CD"},
                      QueryCase{"AnAlternativeOfTwoWords", "(iphone 12, kinderwagen)", "CH"},
                      QueryCase{"AndBesideOr", "samsung (fernsehre, galaxy)", "BI"},
                      QueryCase{"MinusIsNoExclusion", "iphone -defekt", "H"},
                      QueryCase{"StarIsNoWildcard", "iph*", ""},
                      QueryCase{"QuotesAreNoPhrase", "\"blau iphone\"", "AJ"},
                      QueryCase{"PlusJoinsLikeAnyPunctuation", "usb+c", "G"}),
    [](const auto& info) { return CaseName(info.param.Name); });
