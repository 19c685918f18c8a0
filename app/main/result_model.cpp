/*
 * Table model that shows the result table's rows in 31 fixed columns. Attach takes a pointer to
 * each table row in the table's order and Detach drops them, each inside a model reset. data gives
 * the raw value for GridRawRole and EditRole, display text only for the countdown, and colours and
 * a struck-out font from one style worked out from the row, the column and the stored time FNow.
 */
#include "app/main/result_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

#include "app/core/result_view_rules.h"
#include "widgets/grid/grid_column.h"

namespace {

// Indexed by column number, so the order must match the Col constants; the assert checks only the
// count.
const char* const kFieldNames[] = {
    "Picture", "Nr", "Title", "SubTitle", "CountDown", "Gesamt", "BuyItNowPrice", "CurrentPrice", "ShippingCost",
    "Currency", "BidCount", "Category", "Category2", "StartTime", "EndTime", "Condition", "eBayPlus", "ListingType",
    "PositiveFeedback", "FeedbackScore", "TopRatedSeller", "Location", "Land", "PostalCode", "PayPal",
    "BestOfferEnabled", "SellerUserName", "StoreName", "RecentListing", "CategoryPath", "CategoryPath2"};
static_assert(std::size(kFieldNames) == TResultGridModel::ColumnCount);

const QColor kRecentBackground(255, 255, 128);
const QColor kCountDownText(Qt::red);

// An absent optional becomes an invalid QVariant rather than an empty string or zero.
QVariant Text(const std::optional<std::string>& s) { return s ? QVariant(QString::fromStdString(*s)) : QVariant(); }
QVariant Text(const std::string& s) { return QVariant(QString::fromStdString(s)); }
template <class T>
QVariant Number(const std::optional<T>& v) {
  return v ? QVariant::fromValue(*v) : QVariant();
}

}  // namespace

TResultGridModel::TResultGridModel(const TResultTable& table, QObject* parent) : QAbstractTableModel(parent), FTable(table) {}

QString TResultGridModel::FieldName(int column) {
  return column >= 0 && column < ColumnCount ? QString::fromLatin1(kFieldNames[column]) : QString();
}

void TResultGridModel::Attach() {
  beginResetModel();
  FRows.clear();
  // The model holds pointers to the table's rows, not copies; a change to the table while attached
  // is not seen by the model until the next Attach.
  FRows.reserve(FTable.Count());
  for (const TResultRow& row : FTable) FRows.push_back(&row);
  FAttached = true;
  endResetModel();
}

void TResultGridModel::Detach() {
  beginResetModel();
  FRows.clear();
  FRows.shrink_to_fit();
  FAttached = false;
  endResetModel();
}

const TResultRow* TResultGridModel::Row(int row) const {
  return row >= 0 && row < static_cast<int>(FRows.size()) ? FRows[static_cast<size_t>(row)] : nullptr;
}

int TResultGridModel::RowOf(const std::string& nr) const {
  // The rows are held in the table's Nr order.
  const auto it = std::lower_bound(FRows.begin(), FRows.end(), nr,
                                   [](const TResultRow* row, const std::string& key) { return row->Nr < key; });
  return it != FRows.end() && (*it)->Nr == nr ? static_cast<int>(it - FRows.begin()) : -1;
}

void TResultGridModel::PictureChanged(int row) {
  // Row numbers outside the model, including -1 from RowOf, emit nothing.
  if (Row(row)) emit dataChanged(index(row, ColPicture), index(row, ColPicture));
}

int TResultGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TResultGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TResultGridModel::Raw(const TResultRow& r, int column) const {
  switch (column) {
    case ColPicture:
      // fromRawData does not copy the bytes, so the QVariant points into the row's picture and
      // stays valid only while that picture is unchanged.
      return r.Picture ? QVariant(QByteArray::fromRawData(r.Picture->data(), static_cast<qsizetype>(r.Picture->size()))) : QVariant();
    case ColNr: return Text(r.Nr);
    case ColTitle: return Text(r.Title);
    case ColSubTitle: return Text(r.SubTitle);
    // The countdown is worked out at the stored time FNow, not the current clock, so all rows
    // agree until SetNow is called again.
    case ColCountDown: return Number(TResultTable::CountDown(r, FNow));
    case ColGesamt: return Number(r.Gesamt);
    case ColBuyItNowPrice: return Number(r.BuyItNowPrice);
    case ColCurrentPrice: return Number(r.CurrentPrice);
    case ColShippingCost: return Number(r.ShippingCost);
    case ColCurrency: return Text(r.Currency);
    case ColBidCount: return Number(r.BidCount);
    case ColCategory: return Text(r.Category);
    case ColCategory2: return Text(r.Category2);
    case ColStartTime: return Number(r.StartTime);
    case ColEndTime: return Number(r.EndTime);
    case ColCondition: return Text(r.Condition);
    case ColeBayPlus: return Text(r.eBayPlus);
    case ColListingType: return Number(r.ListingType);
    case ColPositiveFeedback: return Number(r.PositiveFeedback);
    case ColFeedbackScore: return r.FeedbackScore ? QVariant(static_cast<qlonglong>(*r.FeedbackScore)) : QVariant();
    case ColTopRatedSeller: return Text(r.TopRatedSeller);
    case ColLocation: return Text(r.Location);
    case ColLand: return Text(r.Land);
    case ColPostalCode: return Text(r.PostalCode);
    case ColPayPal: return Text(r.PayPal);
    case ColBestOfferEnabled: return Text(r.BestOfferEnabled);
    case ColSellerUserName: return Text(r.SellerUserName);
    case ColStoreName: return Text(r.StoreName);
    case ColRecentListing: return Text(r.RecentListing);
    case ColCategoryPath: return Text(r.CategoryPath);
    case ColCategoryPath2: return Text(r.CategoryPath2);
    default: return {};
  }
}

QVariant TResultGridModel::data(const QModelIndex& index, int role) const {
  const TResultRow* row = Row(index.row());
  if (!row) return {};
  switch (role) {
    case GridRawRole:
    case Qt::EditRole: return Raw(*row, index.column());
    case Qt::DisplayRole:
      if (index.column() == ColCountDown) return ViewCountDownGetDisplayText(*row, FNow, FLocale);
      return {};
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
      // The style is worked out once for all three roles; the Buy It Now column passes true, so
      // its strike-out can differ from the rest of the row.
      const TResultStyle style = ViewStylesGetContentStyle(*row, index.column() == ColBuyItNowPrice, FNow);
      if (role == Qt::BackgroundRole) return StyleIsRecent(style) ? QVariant(QBrush(kRecentBackground)) : QVariant();
      if (role == Qt::ForegroundRole) return StyleIsCountDown(style) ? QVariant(QBrush(kCountDownText)) : QVariant();
      if (!StyleIsStrikeOut(style)) return {};
      // Starts from the font given to SetBaseFont, so only the strike-out differs from the grid's
      // font.
      QFont font = FBaseFont;
      font.setStrikeOut(true);
      return font;
    }
    default: return {};
  }
}

QVariant TResultGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // Horizontal headers give the field name for both GridFieldRole and DisplayRole; vertical
  // headers give nothing.
  if (role == GridFieldRole || role == Qt::DisplayRole) return FieldName(section);
  return {};
}
