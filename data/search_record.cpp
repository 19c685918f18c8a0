/*
 * Copies a TSearchMask into a row of the searches query and back, converting between the mask's
 * texts and the table's typed columns. Saving fills the query's edit buffer through WriteColumns
 * and posts it, cancelling on any database error so no half-written row stays in the buffer.
 * Loading locates the row by Id, resets the mask and reads each column, where a column missing
 * from an older table reads as null. The number, price and time helpers map empty or unparsable
 * input to null, and null back to an empty text or zero.
 */
#include "data/search_record.h"

#include <QDateTime>
#include <QHash>

#include "data/live_query.h"
#include "platform/datetime.h"
#include "search/countries.h"
#include "search/marketplaces.h"

namespace {

// Trims first, so " 12 " stores 12; "12a" or an empty text give null rather than the 0 that toInt
// returns on failure.
QVariant WholeNumberOrNull(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? QVariant(value) : QVariant();
}

// Parses with the given locale, so under German "12,50" gives 12.5; an unparsable text or exactly
// -1 is stored as null.
QVariant PriceOrNull(const QString& text, const QLocale& locale) {
  bool ok = false;
  const double value = locale.toDouble(text.trimmed(), &ok);
  return ok && value != -1 ? QVariant(value) : QVariant();
}

// Formats with the shortest digits that read back the same, so 12.5 becomes "12,5" under German
// rather than "12,500000"; null gives an empty text.
QString PriceText(const QVariant& value, QLocale locale) {
  if (!value.isValid()) return {};
  // Group separators are left out so 1234.5 shows as one plain number; the locale is a copy, so
  // the caller's options stay unchanged.
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
}

QString NumberText(const QVariant& value) { return value.isValid() ? QString::number(value.toInt()) : QString(); }

// A date-time of 0 means no time and is stored as null; anything else becomes a local QDateTime
// with millisecond precision.
QVariant DateTimeOrNull(platform::TDateTime value) {
  if (value == 0) return {};
  const platform::DateTimeParts p = platform::DecodeDateTime(value);
  return QDateTime(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second, p.MilliSecond));
}

// The inverse of DateTimeOrNull: a null column reads back as 0, and a value keeps its local
// wall-clock parts.
platform::TDateTime DateTimeValue(const QVariant& value) {
  if (!value.isValid()) return 0;
  const QDateTime moment = value.toDateTime();
  const QDate d = moment.date();
  const QTime t = moment.time();
  return platform::EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

// Country is stored as the label's position in the country list; a text matching no label stores
// position 0.
int CountryPosition(const QString& countryText) {
  for (int i = 0; i < CountryCount(); ++i)
    if (CountryLabel(i) == countryText) return i;
  return 0;
}

// Writes every mask column except Id and Txt; a SetValue that throws leaves the remaining columns
// unwritten, and the caller cancels the whole row.
void WriteColumns(TLiveQuery& q, const TSearchMask& m, const QLocale& locale) {
  q.SetValue(QStringLiteral("SearchText"), m.SearchText);
  q.SetValue(QStringLiteral("Description"), m.IncludeDescription);
  q.SetValue(QStringLiteral("Tippfehler"), m.Tippfehler);
  q.SetValue(QStringLiteral("Seller"), m.Seller);
  q.SetValue(QStringLiteral("ExcludeSeller"), m.ExcludeSeller);
  q.SetValue(QStringLiteral("SellerType"), m.SellerBusinessType);
  q.SetValue(QStringLiteral("TopRatedSeller"), m.TopRatedSellerOnly);
  q.SetValue(QStringLiteral("FeedbackScoreMin"), WholeNumberOrNull(m.FeedbackScoreMin));
  q.SetValue(QStringLiteral("PriceMin"), PriceOrNull(m.PriceMin, locale));
  q.SetValue(QStringLiteral("PriceMax"), PriceOrNull(m.PriceMax, locale));
  q.SetValue(QStringLiteral("CategoryId"), m.CategoryId);
  q.SetValue(QStringLiteral("CategoryText"), m.CategoryText);
  q.SetValue(QStringLiteral("ItemType"), m.ItemType);
  q.SetValue(QStringLiteral("ItemCondition"), m.ItemCondition);
  q.SetValue(QStringLiteral("BidRange"), m.BidRange);
  q.SetValue(QStringLiteral("EndDate"), m.EndDate);
  q.SetValue(QStringLiteral("EndTimeFrom"), DateTimeOrNull(m.EndTimeFrom));
  q.SetValue(QStringLiteral("EndTimeTo"), DateTimeOrNull(m.EndTimeTo));
  q.SetValue(QStringLiteral("MinQuantity"), WholeNumberOrNull(m.MinQuantity));
  q.SetValue(QStringLiteral("MaxQuantity"), WholeNumberOrNull(m.MaxQuantity));
  q.SetValue(QStringLiteral("Plattform"), m.Plattform);
  // Texts: the layer refuses one that is no whole number (and stores null for an empty one).
  q.SetValue(QStringLiteral("PostalCode"), m.PostalCode);
  q.SetValue(QStringLiteral("MaxDistance"), m.MaxDistance);
  q.SetValue(QStringLiteral("LocatedIn"), m.LocatedIn);
  q.SetValue(QStringLiteral("AvailableIn"), m.AvailableIn);
  q.SetValue(QStringLiteral("Country"), CountryPosition(m.CountryText));
  q.SetValue(QStringLiteral("LocalPickUpOnly"), m.LocalPickUpOnly);
  q.SetValue(QStringLiteral("FreeShipping"), m.FreeShipping);
  q.SetValue(QStringLiteral("PayPal"), m.PayPal);
  q.SetValue(QStringLiteral("BestOfferOnly"), m.BestOfferOnly);
  // Datum is stamped with the local time of each save, an overwrite included.
  q.SetValue(QStringLiteral("Datum"), QDateTime::currentDateTime());
}

}  // namespace

QString SaveSearchToRecord(TLiveQuery& qrySearches, const TSearchMask& mask, bool overwrite, const QString& name,
                           const QLocale& locale) {
  try {
    if (overwrite) {
      qrySearches.Edit();
    } else {
      qrySearches.Append();
      qrySearches.SetValue(QStringLiteral("Txt"), name);
    }
    WriteColumns(qrySearches, mask, locale);
    qrySearches.Post();
    return {};
  } catch (const TRecordGoneError&) {
    qrySearches.Cancel();
    throw;
  } catch (const TDatabaseError& error) {
    qrySearches.Cancel();
    return error.Message();
  }
}

bool LoadSearchFromRecord(TLiveQuery& qrySearches, const QString& id, TSearchMask& mask, const QLocale& locale) {
  // Locate makes the found row the current one, so every read below comes from that row.
  if (!qrySearches.Active() || !qrySearches.Locate(QStringLiteral("Id"), id)) return false;
  // A table of an older structure may lack columns: they read as null.
  auto value = [&](const char* field) {
    const QString name = QLatin1String(field);
    return qrySearches.HasField(name) ? qrySearches.Value(name) : QVariant();
  };
  TSearchMask& m = mask;
  ResetMask(m, true);
  m.SearchText = value("SearchText").toString();
  m.IncludeDescription = value("Description").toBool();
  m.Tippfehler = value("Tippfehler").toBool();
  m.Seller = value("Seller").toString();
  m.ExcludeSeller = value("ExcludeSeller").toString();
  m.SellerBusinessType = value("SellerType").toInt();
  m.TopRatedSellerOnly = value("TopRatedSeller").toBool();
  m.FeedbackScoreMin = NumberText(value("FeedbackScoreMin"));
  m.PriceMin = PriceText(value("PriceMin"), locale);
  m.PriceMax = PriceText(value("PriceMax"), locale);
  m.CategoryId = value("CategoryId").toInt();
  m.CategoryText = value("CategoryText").toString();
  m.ItemType = value("ItemType").toInt();
  m.ItemCondition = value("ItemCondition").toInt();
  m.BidRange = value("BidRange").toInt();
  m.EndDate = value("EndDate").toInt();
  m.EndTimeFrom = DateTimeValue(value("EndTimeFrom"));
  m.EndTimeTo = DateTimeValue(value("EndTimeTo"));
  m.MinQuantity = NumberText(value("MinQuantity"));
  m.MaxQuantity = NumberText(value("MaxQuantity"));
  m.Plattform = value("Plattform").toInt();
  const QVariant postalCode = value("PostalCode");
  // Plattform is read before this because the padding width depends on the marketplace; a null
  // code gives an empty text, not "0".
  m.PostalCode = postalCode.isValid() ? RestoredPostalCode(postalCode.toInt(), m.Plattform) : QString();
  m.MaxDistance = NumberText(value("MaxDistance"));
  // Checking "Artikelverfügbarkeit" unchecks "Artikelstandort": restored in this order.
  m.LocatedIn = value("LocatedIn").toBool();
  m.AvailableIn = value("AvailableIn").toBool();
  if (m.AvailableIn) m.LocatedIn = false;
  m.CountryText = CountryLabel(value("Country").toInt());
  m.LocalPickUpOnly = value("LocalPickUpOnly").toBool();
  m.FreeShipping = value("FreeShipping").toBool();
  m.PayPal = value("PayPal").toBool();
  m.BestOfferOnly = value("BestOfferOnly").toBool();
  return true;
}

// Matches by exact name only; the id is used only for an appended entry, e.g. three items without
// a match get the new entry at position 3.
int SelectCategoryItem(std::vector<TCategoryBoxItem>& items, const QString& text, int id) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Name == text) return int(i);
  items.push_back({text, id});
  return int(items.size()) - 1;
}

QString RestoredPostalCode(int postalCode, int plattform) {
  static const QHash<QString, int> fixedLength = {
      {QStringLiteral("EBAY-DE"), 5}, {QStringLiteral("EBAY-FR"), 5},   {QStringLiteral("EBAY-IT"), 5},
      {QStringLiteral("EBAY-ES"), 5}, {QStringLiteral("EBAY-US"), 5},   {QStringLiteral("EBAY-MY"), 5},
      {QStringLiteral("EBAY-AT"), 4}, {QStringLiteral("EBAY-NLBE"), 4}, {QStringLiteral("EBAY-CH"), 4},
      {QStringLiteral("EBAY-AU"), 4}};
  // A marketplace missing from the table gets length 0, which pads nothing.
  const int length = fixedLength.value(MarketplaceGlobalId(plattform), 0);
  if (postalCode < 0) return QString::number(postalCode);
  // Pads with leading zeros to the width, e.g. 1067 on a length-5 marketplace gives "01067"; a
  // negative code above was returned unpadded.
  return QStringLiteral("%1").arg(postalCode, length, 10, QLatin1Char('0'));
}
