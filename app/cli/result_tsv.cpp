/*
 * Writes search results as tab-separated UTF-8 lines: a header of field labels, then one line per
 * row, flushed at the end so a reader of a pipe sees it at once. Cells turns a row into strings in
 * a fixed column order, with empty strings for missing values, and WriteLine cleans and joins
 * them.
 */
#include "result_tsv.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "search/result_row.h"

namespace {

QString Text(const std::optional<std::string>& v) { return v ? QString::fromStdString(*v) : QString(); }
QString Text(const std::string& v) { return QString::fromStdString(v); }
template <class T>
QString Number(const std::optional<T>& v) {
  // 'g' with precision 15 gives up to 15 significant digits without trailing zeros, and
  // QString::number always uses a point, so 12.50 becomes "12.5".
  return v ? QString::number(*v, 'g', 15) : QString();
}
QString Integer(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }
QString Integer(const std::optional<int64_t>& v) { return v ? QString::number(*v) : QString(); }
QString Moment(const std::optional<platform::TDateTime>& v) {
  if (!v) return {};
  const platform::DateTimeParts p = platform::DecodeDateTime(*v);
  // Every part is zero-padded, so each value has the same width of 19 characters.
  return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second);
}

// Tabs and line breaks inside a value would break the format.
QString Clean(QString v) {
  v.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
  return v;
}

QStringList Cells(const TResultRow& r) {
  // The order here must match the order Labels yields, or values land under the wrong heading.
  return {Text(r.Nr),           Text(r.Title),          Number(r.BuyItNowPrice), Number(r.CurrentPrice),
          Integer(r.BidCount),  Text(r.SubTitle),       Integer(r.ListingType),  Integer(r.FeedbackScore),
          Number(r.PositiveFeedback), Text(r.PostalCode), Text(r.Land),           Text(r.Currency),
          Moment(r.StartTime),  Moment(r.EndTime),      Text(r.PayPal),          Text(r.RecentListing),
          Number(r.ShippingCost), Number(r.Gesamt),     Text(r.Category),        Text(r.Category2),
          Text(r.CategoryPath), Text(r.CategoryPath2),  Text(r.BestOfferEnabled), Text(r.Location),
          Text(r.SellerUserName), Text(r.StoreName),    Text(r.StoreURL),        Text(r.GalleryUrl),
          Text(r.TopRatedSeller), Text(r.Condition),    Text(r.eBayPlus)};
}

QStringList Labels() {
  QStringList labels;
  for (const TResultField& field : ResultFields()) {
    const std::string name = field.Name;
    // Picture and CountDown have no cell in Cells, so they are dropped to keep the header aligned
    // with the rows.
    if (name != "Picture" && name != "CountDown") labels << QString::fromUtf8(field.Label);
  }
  return labels;
}

void WriteLine(std::FILE* out, const QStringList& cells) {
  QStringList cleaned;
  for (const QString& c : cells) cleaned << Clean(c);
  const QByteArray line = cleaned.join('\t').toUtf8();
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), out);
  std::fputc('\n', out);
}

}  // namespace

void WriteResultTsv(std::FILE* out, const TResultTable& table) {
  WriteLine(out, Labels());
  table.ForEach([&](const TResultRow& row) { WriteLine(out, Cells(row)); });
  std::fflush(out);
}

void WriteResultTsvRow(std::FILE* out, const TResultRow& row) {
  WriteLine(out, Cells(row));
  std::fflush(out);
}
