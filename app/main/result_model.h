// TResultGridModel: the result table QryResults as a table model for the result grid. It reads the
// rows in place (a list of pointers into the table, taken when attached) and hands out raw values,
// the countdown text and the content styles, worked out when a cell is read.
#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QLocale>
#include <functional>
#include <vector>

#include "data/result_table.h"
#include "platform/datetime.h"

class TResultGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The view's columns in their start-up order; the model's columns are the same.
  enum TColumn {
    ColPicture, ColNr, ColTitle, ColSubTitle, ColCountDown, ColGesamt, ColBuyItNowPrice, ColCurrentPrice,
    ColShippingCost, ColCurrency, ColBidCount, ColCategory, ColCategory2, ColStartTime, ColEndTime,
    ColCondition, ColeBayPlus, ColListingType, ColPositiveFeedback, ColFeedbackScore, ColTopRatedSeller,
    ColLocation, ColLand, ColPostalCode, ColPayPal, ColBestOfferEnabled, ColSellerUserName, ColStoreName,
    ColRecentListing, ColCategoryPath, ColCategoryPath2, ColumnCount
  };

  explicit TResultGridModel(const TResultTable& table, QObject* parent = nullptr);

  // Reads the table's rows (Nr order); detached, the model is empty and never touches the table,
  // which may then be emptied and filled.
  void Attach();
  void Detach();
  bool IsAttached() const { return FAttached; }

  // The moment the countdown and the styles are worked out for; set before every repaint.
  void SetNow(platform::TDateTime nowLocal) { FNow = nowLocal; }
  platform::TDateTime Now() const { return FNow; }
  void SetLocale(const QLocale& locale) { FLocale = locale; }
  // The font the struck-out style adds its strike-out to.
  void SetBaseFont(const QFont& font) { FBaseFont = font; }

  const TResultRow* Row(int row) const;
  // The model row of an item number; -1 when it is not shown (detached, or no such row).
  int RowOf(const std::string& nr) const;
  // A row's picture arrived: its picture cell is painted anew.
  void PictureChanged(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The field name of a column ("Nr", "CountDown", ...).
  static QString FieldName(int column);

 private:
  QVariant Raw(const TResultRow& row, int column) const;

  const TResultTable& FTable;
  std::vector<const TResultRow*> FRows;
  bool FAttached = false;
  platform::TDateTime FNow = 0;
  QLocale FLocale;
  QFont FBaseFont;
};
