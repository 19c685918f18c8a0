/*
 * Builds the search mask and converts it to and from TSearchMask and the settings file. The
 * constructor runs CreateControls, CreateLayout, ConnectRules, SetTabOrder, NameControls and
 * ResetMask in that order, because each step uses what the one before it made. Four rules react to
 * changes: the end-date choice enables the date fields, the two location checks exclude each other
 * and enable the country list, and the two seller boxes clear each other. FEnableControls is
 * shared by SetControlsEnabled and the rule methods, so a rule never enables a field while the
 * mask is disabled. ReadMask and WriteMask convert to and from TSearchMask, LoadSettings and
 * SaveSettings read and write the ini file, and UpdateHistory and PutOnTop keep the history lists.
 */
#include "app/main/search_mask_panel.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/main/date_time_field.h"
#include "app/main/history_combo_box.h"
#include "app/main/key_filters.h"
#include "search/countries.h"
#include "search/history_list.h"
#include "search/marketplaces.h"
#include "shell/kiv_ini_files.h"
#include "shell/ui/task_dialog.h"

namespace {

// The ini section for single values; the history lists go into sections named after their boxes.
const QString kSection = QStringLiteral("FrmMain");
// Rows of the mask lie this far apart; the touch mode spaces them out and makes the fields taller.
constexpr int kDesktopSpacing = 4;
constexpr int kTouchSpacing = 10;
// In touch mode fields are at least this tall; desktop mode sets the minimum back to 0.
constexpr int kTouchFieldHeight = 32;
// Shared by both seller boxes and their two labels.
const QString kSellerHint = QStringLiteral("Mehrere Verkäufernamen können mittels Semikolon getrennt eingegeben werden");

void SetHint(QWidget* widget, const QString& hint) {
  widget->setToolTip(hint);
  widget->setStatusTip(hint);
}

// Selects a position of a fixed list; a position outside the list keeps the selection.
void SelectPosition(QComboBox* box, int position) {
  // -1 and positions at or past the end are rejected. With 3 items, position 5 leaves the box as
  // it is.
  if (position >= 0 && position < box->count()) box->setCurrentIndex(position);
}

QStringList MarketplaceLabels() {
  // Labels in index order, so a box position equals the marketplace index that ReadMask stores as
  // Plattform.
  QStringList labels;
  for (int i = 0; i < MarketplaceCount(); ++i) labels << MarketplaceLabel(i);
  return labels;
}

QStringList CountryLabels() {
  // In index order as well, so a box position is the country index stored as Country.
  QStringList labels;
  for (int i = 0; i < CountryCount(); ++i) labels << CountryLabel(i);
  return labels;
}

// A searched text goes to the top of its box's list.
void PutOnTop(THistoryComboBox* box, const QString& text) {
  // The clearing entry is added for UpdateHistoryList and removed from its result, so SetEntries
  // receives names only.
  QStringList items = box->Entries();
  items << THistoryComboBox::ClearEntry;
  UpdateHistoryList(items, text);
  items.removeAll(THistoryComboBox::ClearEntry);
  box->SetEntries(items);
}

}  // namespace

// The fields sit on a content widget inside a frameless scroll area: a window narrower than the
// mask shows a horizontal scroll bar instead of squeezing the fields.
TSearchMaskPanel::TSearchMaskPanel(QWidget* parent, QLocale locale)
    : QWidget(parent), FLocale(std::move(locale)), FScroll(new QScrollArea(this)), FContent(new QWidget) {
  setObjectName(QStringLiteral("PnlTop"));
  // Vertically fixed: the panel is exactly PanelHeight tall.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Controls must exist before the layout places them and before the rules connect to them.
  CreateControls();
  CreateLayout();
  ConnectRules();
  FScroll->setFrameShape(QFrame::NoFrame);
  // The scroll area only holds the fields: Tab goes from the ribbon straight to the first field.
  FScroll->setFocusPolicy(Qt::NoFocus);
  // No vertical scroll bar: the panel grows to the content's height instead.
  FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The content stretches to the panel's width whenever the panel is wider than the content's
  // minimum.
  FScroll->setWidgetResizable(true);
  // FContent is handed over only after CreateLayout has given it its layout.
  FScroll->setWidget(FContent);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FScroll);
  SetTabOrder();
  NameControls();
  // ResetMask also runs both rule methods once, so the enabled states match the empty mask.
  ResetMask(true);
}

// Compared with the content's minimum width, not its preferred width.
bool TSearchMaskPanel::NeedsScrollBar() const { return width() < FContent->minimumSizeHint().width(); }

int TSearchMaskPanel::PanelHeight() const {
  // Adds the bar's height only while a bar is shown, so it never covers the fields: content 180 px
  // tall plus a 17 px bar gives 197.
  const int bar = NeedsScrollBar() ? FScroll->horizontalScrollBar()->sizeHint().height() : 0;
  return FContent->sizeHint().height() + bar;
}

QSize TSearchMaskPanel::sizeHint() const { return {FContent->sizeHint().width(), PanelHeight()}; }

// Minimum width 0 lets the window get narrower than the mask; the scroll bar takes over.
QSize TSearchMaskPanel::minimumSizeHint() const { return {0, PanelHeight()}; }

void TSearchMaskPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A width change can show or hide the scroll bar and so change the needed height. The parent
  // layout is asked again only when the height is actually off, which avoids a resize loop.
  if (height() != PanelHeight()) updateGeometry();
}

QLabel* TSearchMaskPanel::MakeLabel(const QString& name, const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, FContent);
  label->setObjectName(name);
  // The buddy carries the mnemonic and is the widget that NameControls names after the label.
  label->setBuddy(buddy);
  return label;
}

QComboBox* TSearchMaskPanel::MakeFixedList(const QString& name, const QStringList& items, int rows) {
  auto* box = new QComboBox(FContent);
  box->setObjectName(name);
  box->addItems(items);
  box->setMaxVisibleItems(rows);
  return box;
}

QLineEdit* TSearchMaskPanel::MakeNumberEdit(const QString& name, int maxLength, bool price) {
  auto* edit = new QLineEdit(FContent);
  edit->setObjectName(name);
  // A maxLength of 0 leaves the length unlimited.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  using TKind = TNumberKeyFilter::TKind;
  // The key filter is a child of its edit. Price edits get the price kind; all other number edits
  // take whole numbers.
  edit->installEventFilter(new TNumberKeyFilter(price ? TKind::Price : TKind::WholeNumber, FLocale, edit));
  return edit;
}

QCheckBox* TSearchMaskPanel::MakeCheck(const QString& name, const QString& text) {
  auto* check = new QCheckBox(text, FContent);
  check->setObjectName(name);
  return check;
}

THistoryComboBox* TSearchMaskPanel::MakeHistoryBox(const QString& name) {
  auto* box = new THistoryComboBox(FContent);
  box->setObjectName(name);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(10);
  // Choosing the clearing entry asks for confirmation before anything is deleted.
  connect(box, &THistoryComboBox::ClearRequested, this, [this, box] { AskClearHistory(box); });
  return box;
}

void TSearchMaskPanel::CreateControls() {
  CbxSearchText = MakeHistoryBox(QStringLiteral("CbxSearchText"));
  CbxSearchText->setMaxVisibleItems(15);
  // Watched so that Return or Enter in the search box can start a search.
  CbxSearchText->installEventFilter(this);
  BtnSearchAssistant = new QToolButton(FContent);
  BtnSearchAssistant->setObjectName(QStringLiteral("BtnSearchAssistant"));
  ChkIncludeDescription = MakeCheck(QStringLiteral("ChkIncludeDescription"), QStringLiteral("Auch in Beschreibung && Untertitel suchen"));
  ChkTippfehler = MakeCheck(QStringLiteral("ChkTippfehler"), QStringLiteral("Tippfehlersuche"));
  CbxPlattform = MakeFixedList(QStringLiteral("CbxPlattform"), MarketplaceLabels(), 20);
  CbxCategory = MakeFixedList(QStringLiteral("CbxCategory"), {}, 20);
  // Index 0, "Alle" with data 0, stands for no category in ReadMask and SaveSettings.
  CbxCategory->addItem(QStringLiteral("Alle"), 0);
  CbxCategory->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  CbxCategory->setMinimumContentsLength(16);
  BtnSelectCategory = new QToolButton(FContent);
  BtnSelectCategory->setObjectName(QStringLiteral("BtnSelectCategory"));
  for (QToolButton* button : {BtnSearchAssistant, BtnSelectCategory}) {
    button->setText(QStringLiteral("…"));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    // Both small buttons stay disabled until SetSmallButtonActions binds actions to them.
    button->setEnabled(false);
  }

  EdtPriceMin = MakeNumberEdit(QStringLiteral("EdtPriceMin"), 0, true);
  EdtPriceMax = MakeNumberEdit(QStringLiteral("EdtPriceMax"), 0, true);
  ChkBestOfferOnly = MakeCheck(QStringLiteral("ChkBestOfferOnly"), QStringLiteral("Preisvorschlag"));
  ChkFreeShipping = MakeCheck(QStringLiteral("ChkFreeShipping"), QStringLiteral("Kostenloser Versand"));
  ChkPayPal = MakeCheck(QStringLiteral("ChkPayPal"), QStringLiteral("PayPal"));
  ChkLocalPickUpOnly = MakeCheck(QStringLiteral("ChkLocalPickUpOnly"), QStringLiteral("Abholung möglich"));

  CbxItemType = MakeFixedList(QStringLiteral("CbxItemType"),
                              {QStringLiteral("Alle"), QStringLiteral("Auktionen"), QStringLiteral("Sofortkaufen"),
                               QStringLiteral("Nur Shop-Artikel")});
  CbxItemCondition = MakeFixedList(QStringLiteral("CbxItemCondition"),
                                   {QStringLiteral("Alle"), QStringLiteral("Neu"), QStringLiteral("Gebraucht")});
  CbxBidRange = MakeFixedList(QStringLiteral("CbxBidRange"),
                              {QStringLiteral("Alle"), QStringLiteral("0"), QStringLiteral("0-1"), QStringLiteral("0-3"),
                               QStringLiteral("0-5"), QStringLiteral("0-10"), QStringLiteral(">1"), QStringLiteral(">10"),
                               QStringLiteral(">20"), QStringLiteral(">30")},
                              10);
  CbxEndDate = MakeFixedList(QStringLiteral("CbxEndDate"),
                             {QStringLiteral("Alle"), QStringLiteral("1 Minute"), QStringLiteral("3 Minuten"),
                              QStringLiteral("5 Minuten"), QStringLiteral("10 Minuten"), QStringLiteral("30 Minuten"),
                              QStringLiteral("1 Stunde"), QStringLiteral("2 Stunden"), QStringLiteral("4 Stunden"),
                              QStringLiteral("6 Stunden"), QStringLiteral("12 Stunden"), QStringLiteral("1 Tag"),
                              QStringLiteral("2 Tage"), QStringLiteral("3 Tage"), QStringLiteral("5 Tage"),
                              QStringLiteral("Zeitbereich")},
                             16);
  EdtEndTimeFrom = new TDateTimeField(FContent, FLocale);
  EdtEndTimeFrom->setObjectName(QStringLiteral("EdtEndTimeFrom"));
  EdtEndTimeTo = new TDateTimeField(FContent, FLocale);
  EdtEndTimeTo->setObjectName(QStringLiteral("EdtEndTimeTo"));

  ChkLocatedIn = MakeCheck(QStringLiteral("ChkLocatedIn"), QStringLiteral("Artikelstandort"));
  ChkAvailableIn = MakeCheck(QStringLiteral("ChkAvailableIn"), QStringLiteral("Artikelverfügbarkeit"));
  CbxCountry = MakeFixedList(QStringLiteral("CbxCountry"), CountryLabels(), 20);
  CbxCountry->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  CbxCountry->setMinimumContentsLength(12);
  // The open list is as wide as the longest country name plus 24 pixels, while the closed box is
  // sized for 12 characters.
  CbxCountry->view()->setMinimumWidth(CbxCountry->view()->sizeHintForColumn(0) + 24);
  // Postal codes take at most 5 digits, and the distance at most 3.
  EdtPostalCode = MakeNumberEdit(QStringLiteral("EdtPostalCode"), 5, false);
  EdtMaxDistance = MakeNumberEdit(QStringLiteral("EdtMaxDistance"), 3, false);
  LblDistanceUnit = MakeLabel(QStringLiteral("LblDistanceUnit"), QStringLiteral("km"), nullptr);
  SetHint(LblDistanceUnit, QStringLiteral("Postleitzahl"));

  GrpSeller = new QGroupBox(QStringLiteral("Verkäufer"), FContent);
  GrpSeller->setObjectName(QStringLiteral("GrpSeller"));
  CbxSeller = MakeHistoryBox(QStringLiteral("CbxSeller"));
  CbxExcludeSeller = MakeHistoryBox(QStringLiteral("CbxExcludeSeller"));
  SetHint(CbxSeller, kSellerHint);
  SetHint(CbxExcludeSeller, kSellerHint);
  CbxSellerBusinessType = MakeFixedList(QStringLiteral("CbxSellerBusinessType"),
                                        {QStringLiteral("Alle"), QStringLiteral("Privat"), QStringLiteral("Gewerblich")});
  ChkTopRatedSellerOnly = MakeCheck(QStringLiteral("ChkTopRatedSellerOnly"), QStringLiteral("Nur Verkäufer mit Top-Bewertung"));
  EdtFeedbackScoreMin = MakeNumberEdit(QStringLiteral("EdtFeedbackScoreMin"), 7, false);
  ImgWaningGlobalSellerExclude = new QLabel(FContent);
  ImgWaningGlobalSellerExclude->setObjectName(QStringLiteral("ImgWaningGlobalSellerExclude"));
  ImgWaningGlobalSellerExclude->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  ImgWaningGlobalSellerExclude->setCursor(Qt::PointingHandCursor);
  SetHint(ImgWaningGlobalSellerExclude,
          QStringLiteral("Es werden Verkäufer über die globale Ausschlussliste der Einstellungen ausgeschlossen"));
  // The filter turns a left-click release on the icon into ExclusionWarningClicked. The icon stays
  // hidden until SetExclusionWarningVisible shows it.
  ImgWaningGlobalSellerExclude->installEventFilter(this);
  ImgWaningGlobalSellerExclude->hide();

  EdtMinQuantity = MakeNumberEdit(QStringLiteral("EdtMinQuantity"), 5, false);
  EdtMaxQuantity = MakeNumberEdit(QStringLiteral("EdtMaxQuantity"), 5, false);

  // One filter, owned by the panel, is shared by the seven fixed lists.
  auto* deleteSelectsFirst = new TDeleteSelectsFirstFilter(this);
  for (QComboBox* box : {CbxItemType, CbxItemCondition, CbxEndDate, CbxCategory, CbxCountry, CbxBidRange, CbxSellerBusinessType})
    box->installEventFilter(deleteSelectsFirst);
}

void TSearchMaskPanel::CreateLayout() {
  const QFontMetrics metrics(font());
  // Width of the given number of zeros plus 16 pixels for frame and margins: with a zero 7 pixels
  // wide, 6 digits give 58 pixels.
  const auto digitsWide = [&](QLineEdit* edit, int digits) {
    edit->setFixedWidth(metrics.horizontalAdvance(QString(digits, QLatin1Char('0'))) + 16);
  };
  digitsWide(EdtPriceMin, 6);
  digitsWide(EdtPriceMax, 6);
  digitsWide(EdtMinQuantity, 5);
  digitsWide(EdtMaxQuantity, 5);
  digitsWide(EdtPostalCode, 5);
  digitsWide(EdtMaxDistance, 3);
  digitsWide(EdtFeedbackScoreMin, 7);

  // The trailing stretch keeps a row's widgets at its left edge; pass false to let a widget take
  // the width.
  const auto row = [](std::initializer_list<QWidget*> widgets, bool stretch = true) {
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    for (QWidget* widget : widgets) line->addWidget(widget);
    if (stretch) line->addStretch(1);
    return line;
  };

  // Keywords, scope, marketplace and category.
  auto* top = new QGridLayout;
  top->setHorizontalSpacing(6);
  top->setVerticalSpacing(kDesktopSpacing);
  top->addWidget(MakeLabel(QStringLiteral("LblSearchText"), QStringLiteral("Suchbegriff(e)"), CbxSearchText), 0, 0);
  auto* searchLine = row({CbxSearchText, BtnSearchAssistant}, false);
  // The search box takes all width left over in its cell; the button keeps its own size.
  searchLine->setStretch(0, 1);
  top->addLayout(searchLine, 0, 1);
  top->addWidget(MakeLabel(QStringLiteral("LblPlattform"), QStringLiteral("Plattform"), CbxPlattform), 0, 2);
  top->addWidget(CbxPlattform, 0, 3);
  top->addLayout(row({ChkIncludeDescription, ChkTippfehler}), 1, 1);
  top->addWidget(MakeLabel(QStringLiteral("LblCategory"), QStringLiteral("Kategorie"), CbxCategory), 1, 2);
  auto* categoryLine = row({CbxCategory, BtnSelectCategory}, false);
  categoryLine->setStretch(0, 1);
  top->addLayout(categoryLine, 1, 3);
  // Spare width is split 3 to 1 between the search text column and the category column.
  top->setColumnStretch(1, 3);
  top->setColumnStretch(3, 1);

  // Price, listing type, condition, bids; shipping and payment.
  auto* listing = new QGridLayout;
  listing->addWidget(MakeLabel(QStringLiteral("LblPriceMin"), QStringLiteral("Preis von"), EdtPriceMin), 0, 0);
  listing->addLayout(row({EdtPriceMin, MakeLabel(QStringLiteral("LblPriceMax"), QStringLiteral("bis"), EdtPriceMax), EdtPriceMax}),
                     0, 1);
  listing->addWidget(MakeLabel(QStringLiteral("LblItemType"), QStringLiteral("Angebotstyp"), CbxItemType), 1, 0);
  listing->addWidget(CbxItemType, 1, 1);
  listing->addWidget(MakeLabel(QStringLiteral("LblItemCondition"), QStringLiteral("Artikelzustand"), CbxItemCondition), 2, 0);
  listing->addWidget(CbxItemCondition, 2, 1);
  listing->addWidget(MakeLabel(QStringLiteral("LblBidRange"), QStringLiteral("Anzahl Gebote"), CbxBidRange), 3, 0);
  listing->addWidget(CbxBidRange, 3, 1);
  // The shipping and payment checks span both columns.
  listing->addLayout(row({ChkFreeShipping, ChkPayPal}), 4, 0, 1, 2);

  // End of the listing, quantity; pick-up and price proposals.
  auto* ending = new QGridLayout;
  ending->addWidget(MakeLabel(QStringLiteral("LblEndDate"), QStringLiteral("Angebotsende"), CbxEndDate), 0, 0);
  ending->addWidget(CbxEndDate, 0, 1);
  ending->addWidget(MakeLabel(QStringLiteral("LblEndTimeFrom"), QStringLiteral("Von"), EdtEndTimeFrom), 1, 0);
  ending->addWidget(EdtEndTimeFrom, 1, 1);
  ending->addWidget(MakeLabel(QStringLiteral("LblEndTimeTo"), QStringLiteral("Bis"), EdtEndTimeTo), 2, 0);
  ending->addWidget(EdtEndTimeTo, 2, 1);
  ending->addLayout(row({MakeLabel(QStringLiteral("LblMinQuantity"), QStringLiteral("Verfügbare Menge"), EdtMinQuantity),
                         EdtMinQuantity, MakeLabel(QStringLiteral("LblMaxQuantity"), QStringLiteral("bis"), EdtMaxQuantity),
                         EdtMaxQuantity}),
                    3, 0, 1, 2);
  ending->addLayout(row({ChkLocalPickUpOnly, ChkBestOfferOnly}), 4, 0, 1, 2);

  // Location.
  auto* location = new QGridLayout;
  location->addWidget(ChkLocatedIn, 0, 0, 1, 2);
  location->addWidget(ChkAvailableIn, 1, 0, 1, 2);
  location->addWidget(MakeLabel(QStringLiteral("LblCountry"), QStringLiteral("Land"), CbxCountry), 2, 0);
  location->addWidget(CbxCountry, 2, 1);
  location->addWidget(MakeLabel(QStringLiteral("LblPostalCode"), QStringLiteral("PLZ"), EdtPostalCode), 3, 0);
  location->addLayout(row({EdtPostalCode}), 3, 1);
  QLabel* maxDistance = MakeLabel(QStringLiteral("LblMaxDistance"), QStringLiteral("Umkreis"), EdtMaxDistance);
  SetHint(maxDistance, QStringLiteral("Postleitzahl"));
  location->addWidget(maxDistance, 4, 0);
  location->addLayout(row({EdtMaxDistance, LblDistanceUnit}), 4, 1);

  // Seller.
  auto* seller = new QGridLayout(GrpSeller);
  // 6 pixels left and right, 4 at the bottom; the style's top margin is kept so the title has
  // room.
  seller->setContentsMargins(6, seller->contentsMargins().top(), 6, 4);
  QLabel* sellerLabel = MakeLabel(QStringLiteral("LblSeller"), QStringLiteral("Verkäufer"), CbxSeller);
  QLabel* excludeLabel = MakeLabel(QStringLiteral("LblExcludeSeller"), QStringLiteral("Ausschließen"), CbxExcludeSeller);
  SetHint(sellerLabel, kSellerHint);
  SetHint(excludeLabel, kSellerHint);
  seller->addWidget(sellerLabel, 0, 0);
  seller->addWidget(CbxSeller, 0, 1);
  seller->addWidget(excludeLabel, 1, 0);
  seller->addWidget(CbxExcludeSeller, 1, 1);
  seller->addWidget(ImgWaningGlobalSellerExclude, 1, 2);
  seller->addWidget(MakeLabel(QStringLiteral("LblSellerBusinessType"), QStringLiteral("Verkäufertyp"), CbxSellerBusinessType), 2, 0);
  seller->addWidget(CbxSellerBusinessType, 2, 1);
  seller->addLayout(row({MakeLabel(QStringLiteral("LblFeedbackScoreMin"), QStringLiteral("Bewertungspunkte mindestens"),
                                   EdtFeedbackScoreMin),
                         EdtFeedbackScoreMin}),
                    3, 0, 1, 3);
  seller->addWidget(ChkTopRatedSellerOnly, 4, 0, 1, 3);
  seller->setHorizontalSpacing(4);
  seller->setVerticalSpacing(kDesktopSpacing);
  seller->setColumnStretch(1, 1);
  // Column 2 always reserves 16 pixels, so showing the warning icon does not shift the seller
  // fields.
  seller->setColumnMinimumWidth(2, 16);

  auto* criteria = new QHBoxLayout;
  criteria->setSpacing(6);
  // Each of the three columns is wrapped with a stretch below it, so shorter columns stay at the
  // top.
  for (QGridLayout* column : {listing, ending, location}) {
    column->setVerticalSpacing(kDesktopSpacing);
    column->setHorizontalSpacing(4);
    auto* holder = new QVBoxLayout;
    holder->addLayout(column);
    holder->addStretch(1);
    criteria->addLayout(holder);
  }
  // The seller group takes the spare width of the criteria row.
  criteria->addWidget(GrpSeller, 1);

  auto* outer = new QVBoxLayout(FContent);
  outer->setContentsMargins(6, 4, 6, 4);
  outer->setSpacing(4);
  outer->addLayout(top);
  outer->addLayout(criteria);
}

void TSearchMaskPanel::ConnectRules() {
  connect(CbxEndDate, &QComboBox::currentIndexChanged, this, &TSearchMaskPanel::EnableEdtEndTime);
  connect(ChkLocatedIn, &QCheckBox::toggled, this, &TSearchMaskPanel::ChkLocatedInPropertiesChange);
  connect(ChkAvailableIn, &QCheckBox::toggled, this, &TSearchMaskPanel::ChkAvailableInPropertiesChange);
  connect(CbxSeller, &QComboBox::editTextChanged, this, &TSearchMaskPanel::CbxSellerPropertiesChange);
  connect(CbxExcludeSeller, &QComboBox::editTextChanged, this, &TSearchMaskPanel::CbxExcludeSellerPropertiesChange);
}

// The date fields take part only for "Zeitbereich"; their values stay while they are disabled.
void TSearchMaskPanel::EnableEdtEndTime() {
  // Both fields are enabled only for the range choice and only while the mask itself is enabled.
  const bool range = CbxEndDate->currentIndex() == kEndDateTimeRange;
  EdtEndTimeFrom->setEnabled(FEnableControls && range);
  EdtEndTimeTo->setEnabled(FEnableControls && range);
}

void TSearchMaskPanel::ChkLocatedInPropertiesChange() {
  // Checking one location box unchecks the other; that box's handler then sees it unchecked and
  // changes nothing more.
  if (ChkLocatedIn->isChecked()) ChkAvailableIn->setChecked(false);
  ApplyLocationRule();
}

void TSearchMaskPanel::ChkAvailableInPropertiesChange() {
  if (ChkAvailableIn->isChecked()) ChkLocatedIn->setChecked(false);
  ApplyLocationRule();
}

void TSearchMaskPanel::ApplyLocationRule() {
  // The country list is enabled when either location box is checked and the mask is enabled.
  CbxCountry->setEnabled(FEnableControls && (ChkLocatedIn->isChecked() || ChkAvailableIn->isChecked()));
}

// A seller list and an exclusion list exclude each other. The clearing entry of a history list
// is not a seller name: choosing it must not empty the other box.
void TSearchMaskPanel::CbxSellerPropertiesChange() {
  const QString text = CbxSeller->currentText();
  // Clearing the other box fires its own handler with empty text, which does nothing, so the two
  // boxes do not clear each other back and forth.
  if (!text.isEmpty() && text != THistoryComboBox::ClearEntry) CbxExcludeSeller->setEditText(QString());
}

void TSearchMaskPanel::CbxExcludeSellerPropertiesChange() {
  const QString text = CbxExcludeSeller->currentText();
  if (!text.isEmpty() && text != THistoryComboBox::ClearEntry) CbxSeller->setEditText(QString());
}

void TSearchMaskPanel::AskClearHistory(THistoryComboBox* box) {
  const bool yes = TaskDialog::Ask(this, {TTaskKind::Confirmation, QStringLiteral("Alle Einträge löschen?"),
                                          QStringLiteral("Sollen wirklich alle Einträge gelöscht werden?")});
  // The answer goes to the box in both cases, yes or no.
  box->ConfirmClear(yes);
}

QList<THistoryComboBox*> TSearchMaskPanel::HistoryBoxes() const { return {CbxSearchText, CbxSeller, CbxExcludeSeller}; }

bool TSearchMaskPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == CbxSearchText && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return or Enter starts a search and is consumed. It does not when the drop-down list is
    // open, where the key picks an entry, or when the text is the clearing entry.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !CbxSearchText->IsListOpen() &&
        CbxSearchText->currentText() != THistoryComboBox::ClearEntry) {
      emit SearchRequested();
      return true;
    }
  }
  // A left click on the warning icon is consumed and reported.
  if (watched == ImgWaningGlobalSellerExclude && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    emit ExclusionWarningClicked();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

TSearchMask TSearchMaskPanel::ReadMask() const {
  TSearchMask m;
  m.SearchText = CbxSearchText->currentText();
  m.IncludeDescription = ChkIncludeDescription->isChecked();
  m.Tippfehler = ChkTippfehler->isChecked();
  // "Alle" at index 0 always gives id 0, whatever data it carries; other entries give their item
  // data.
  m.CategoryId = CbxCategory->currentIndex() > 0 ? CbxCategory->currentData().toInt() : 0;
  m.CategoryText = CbxCategory->currentText();
  m.PriceMin = EdtPriceMin->text();
  m.PriceMax = EdtPriceMax->text();
  m.MinQuantity = EdtMinQuantity->text();
  m.MaxQuantity = EdtMaxQuantity->text();
  m.FreeShipping = ChkFreeShipping->isChecked();
  m.PayPal = ChkPayPal->isChecked();
  m.LocalPickUpOnly = ChkLocalPickUpOnly->isChecked();
  m.TopRatedSellerOnly = ChkTopRatedSellerOnly->isChecked();
  m.BestOfferOnly = ChkBestOfferOnly->isChecked();
  m.Seller = CbxSeller->currentText();
  m.ExcludeSeller = CbxExcludeSeller->currentText();
  // max(0, …) turns -1, an empty selection, into 0.
  m.ItemCondition = std::max(0, CbxItemCondition->currentIndex());
  m.ItemType = std::max(0, CbxItemType->currentIndex());
  m.SellerBusinessType = std::max(0, CbxSellerBusinessType->currentIndex());
  m.BidRange = std::max(0, CbxBidRange->currentIndex());
  m.EndDate = std::max(0, CbxEndDate->currentIndex());
  m.EndTimeFrom = EdtEndTimeFrom->Value();
  m.EndTimeTo = EdtEndTimeTo->Value();
  m.PostalCode = EdtPostalCode->text();
  m.MaxDistance = EdtMaxDistance->text();
  m.FeedbackScoreMin = EdtFeedbackScoreMin->text();
  m.LocatedIn = ChkLocatedIn->isChecked();
  m.AvailableIn = ChkAvailableIn->isChecked();
  m.Plattform = std::max(0, CbxPlattform->currentIndex());
  m.CountryText = CbxCountry->currentText();
  m.Country = std::max(0, CbxCountry->currentIndex());
  return m;
}

// In the order of the saved-search columns, with the rules reacting as the values change.
void TSearchMaskPanel::WriteMask(const TSearchMask& m) {
  // Because the seller rule reacts, the exclusion list written after the seller wins when both are
  // non-empty: the seller box ends empty.
  CbxSearchText->setEditText(m.SearchText);
  ChkIncludeDescription->setChecked(m.IncludeDescription);
  ChkTippfehler->setChecked(m.Tippfehler);
  CbxSeller->setEditText(m.Seller);
  CbxExcludeSeller->setEditText(m.ExcludeSeller);
  SelectPosition(CbxSellerBusinessType, m.SellerBusinessType);
  ChkTopRatedSellerOnly->setChecked(m.TopRatedSellerOnly);
  EdtFeedbackScoreMin->setText(m.FeedbackScoreMin);
  EdtPriceMin->setText(m.PriceMin);
  EdtPriceMax->setText(m.PriceMax);
  // With a stored text, the category is matched by text and id and added when missing. Without
  // text, it is looked up by id, and an unknown id falls back to "Alle".
  if (!m.CategoryText.isEmpty()) {
    SelectCategory(m.CategoryText, m.CategoryId);
  } else {
    const int byId = m.CategoryId == 0 ? 0 : CbxCategory->findData(m.CategoryId);
    CbxCategory->setCurrentIndex(std::max(0, byId));
  }
  SelectPosition(CbxItemType, m.ItemType);
  SelectPosition(CbxItemCondition, m.ItemCondition);
  SelectPosition(CbxBidRange, m.BidRange);
  SelectPosition(CbxEndDate, m.EndDate);
  EdtEndTimeFrom->SetValue(m.EndTimeFrom);
  EdtEndTimeTo->SetValue(m.EndTimeTo);
  EdtMinQuantity->setText(m.MinQuantity);
  EdtMaxQuantity->setText(m.MaxQuantity);
  SelectPosition(CbxPlattform, m.Plattform);
  EdtPostalCode->setText(m.PostalCode);
  EdtMaxDistance->setText(m.MaxDistance);
  // If both location flags are true, AvailableIn is checked last and unchecks LocatedIn.
  ChkLocatedIn->setChecked(m.LocatedIn);
  ChkAvailableIn->setChecked(m.AvailableIn);
  // The stored position is used when there is no text or its text still matches. Otherwise the
  // text is searched, for a list whose order changed. A text that is not found leaves the
  // selection as it was.
  if (m.CountryText.isEmpty() || CbxCountry->itemText(m.Country) == m.CountryText)
    SelectPosition(CbxCountry, m.Country);
  else if (const int byText = CbxCountry->findText(m.CountryText); byText >= 0)
    CbxCountry->setCurrentIndex(byText);
  ChkLocalPickUpOnly->setChecked(m.LocalPickUpOnly);
  ChkFreeShipping->setChecked(m.FreeShipping);
  ChkPayPal->setChecked(m.PayPal);
  ChkBestOfferOnly->setChecked(m.BestOfferOnly);
  // The rules run again at the end, so the enabled states follow the final values even where a
  // setter sent no change signal.
  ApplyLocationRule();
  EnableEdtEndTime();
}

void TSearchMaskPanel::WriteTrimmedTexts(const QString& searchText, const QString& seller) {
  // An unchanged text is not written again: the seller rule reacts to every change.
  if (CbxSearchText->currentText() != searchText) CbxSearchText->setEditText(searchText);
  if (CbxSeller->currentText() != seller) CbxSeller->setEditText(seller);
}

void TSearchMaskPanel::ResetMask(bool clearKeywords) {
  // With clearKeywords false the search text stays. The marketplace and country are never reset.
  if (clearKeywords) CbxSearchText->setEditText(QString());
  ChkIncludeDescription->setChecked(false);
  ChkTippfehler->setChecked(false);
  CbxCategory->setCurrentIndex(0);
  for (QLineEdit* edit : {EdtPriceMin, EdtPriceMax, EdtMinQuantity, EdtMaxQuantity}) edit->clear();
  for (QCheckBox* check : {ChkFreeShipping, ChkPayPal, ChkLocalPickUpOnly}) check->setChecked(false);
  CbxSeller->setEditText(QString());
  CbxExcludeSeller->setEditText(QString());
  ChkTopRatedSellerOnly->setChecked(false);
  for (QComboBox* box : {CbxItemCondition, CbxItemType, CbxSellerBusinessType, CbxBidRange, CbxEndDate}) box->setCurrentIndex(0);
  EdtEndTimeFrom->Clear();
  EdtEndTimeTo->Clear();
  EdtPostalCode->clear();
  EdtMaxDistance->clear();
  ChkLocatedIn->setChecked(false);
  ChkAvailableIn->setChecked(false);
  EdtFeedbackScoreMin->clear();
  ChkBestOfferOnly->setChecked(false);
  ApplyLocationRule();
  EnableEdtEndTime();
}

bool TSearchMaskPanel::HasSearchRestrictions() const {
  // Any chosen category counts as a restriction, besides what ::HasSearchRestrictions finds in the
  // mask.
  return CbxCategory->currentIndex() > 0 || ::HasSearchRestrictions(ReadMask());
}

void TSearchMaskPanel::SetControlsEnabled(bool enable) {
  FEnableControls = enable;
  // Only direct children of FContent are touched. The seller fields were reparented into the group
  // box by its layout, so they follow the box's enabled state.
  for (QWidget* child : FContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Windows, such as popups, are skipped.
    if (child->isWindow()) continue;
    // A tool button with an action stays off while that action is disabled.
    if (auto* button = qobject_cast<QToolButton*>(child); button && button->defaultAction())
      button->setEnabled(enable && button->defaultAction()->isEnabled());
    else
      child->setEnabled(enable);
  }
  // The rules run afterwards, because the loop has just enabled the date fields and the country
  // list regardless of them.
  ApplyLocationRule();
  EnableEdtEndTime();
}

void TSearchMaskPanel::SetExclusionWarningVisible(bool visible) { ImgWaningGlobalSellerExclude->setVisible(visible); }

void TSearchMaskPanel::SetSmallButtonActions(QAction* assistant, QAction* selectCategory) {
  const auto bind = [this](QToolButton* button, QAction* action) {
    // A null action leaves that button unbound and disabled.
    if (!action) return;
    button->setDefaultAction(action);
    // An action without an icon gets a text-only button showing "…".
    button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    if (action->icon().isNull()) button->setText(QStringLiteral("…"));
    button->setEnabled(FEnableControls && action->isEnabled());
    button->setAccessibleName(action->statusTip());
  };
  bind(BtnSearchAssistant, assistant);
  bind(BtnSelectCategory, selectCategory);
}

void TSearchMaskPanel::FillCategories(const std::vector<TCategoryBoxItem>& items) {
  CbxCategory->clear();
  for (const TCategoryBoxItem& item : items) CbxCategory->addItem(item.Name, item.Id);
  // An empty list still yields "Alle" with id 0, so index 0 always exists.
  if (CbxCategory->count() == 0) CbxCategory->addItem(QStringLiteral("Alle"), 0);
  CbxCategory->setCurrentIndex(0);
}

void TSearchMaskPanel::SelectCategory(const QString& text, int categoryId) {
  int index = -1;
  // Picks the first item with the same text and, unless categoryId is 0, the same id; an id of 0
  // matches on text alone.
  for (int i = 0; i < CbxCategory->count() && index < 0; ++i)
    if (CbxCategory->itemText(i) == text && (categoryId == 0 || CbxCategory->itemData(i).toInt() == categoryId))
      index = i;
  if (index < 0) {
    // A missing category is added at the end with the given id and then selected.
    CbxCategory->addItem(text, categoryId);
    index = CbxCategory->count() - 1;
  }
  CbxCategory->setCurrentIndex(index);
}

void TSearchMaskPanel::UpdateHistory(const TSearchMask& mask) {
  PutOnTop(CbxSearchText, mask.SearchText);
  PutOnTop(CbxSeller, mask.Seller);
  PutOnTop(CbxExcludeSeller, mask.ExcludeSeller);
}

void TSearchMaskPanel::CommitEdits() {
  // Takes text still being typed into the date fields into their values; SaveSettings calls this
  // before reading Value.
  EdtEndTimeFrom->Commit();
  EdtEndTimeTo->Commit();
}

void TSearchMaskPanel::FocusControl(const QString& name) {
  // Searches all descendants by object name; an unknown name does nothing.
  if (auto* control = findChild<QWidget*>(name)) control->setFocus();
}

void TSearchMaskPanel::LoadSettings(TkivIniFile& ini) {
  for (THistoryComboBox* box : HistoryBoxes()) {
    QStringList entries;
    // Entries are read under keys "0", "1", … until the first empty or missing one. Stored keys 0,
    // 1 and 3 load only the first two.
    for (int i = 0;; ++i) {
      const QString entry = ini.ReadString(box->objectName(), QString::number(i), QString());
      if (entry.isEmpty()) break;
      entries << entry;
    }
    box->SetEntries(entries);
  }
  // Each default is the field's current value, so a missing key leaves that field unchanged.
  ChkIncludeDescription->setChecked(ini.ReadBool(kSection, ChkIncludeDescription->objectName(), ChkIncludeDescription->isChecked()));
  ChkTippfehler->setChecked(ini.ReadBool(kSection, ChkTippfehler->objectName(), ChkTippfehler->isChecked()));
  // An empty stored text is no category of its own: it leaves the box on "Alle".
  const QString category = ini.ReadString(kSection, CbxCategory->objectName(), CbxCategory->currentText());
  if (category.isEmpty())
    CbxCategory->setCurrentIndex(0);
  else
    SelectCategory(category, ini.ReadInteger(kSection, QStringLiteral("CategoryId"), 0));
  CbxSeller->setEditText(ini.ReadString(kSection, CbxSeller->objectName(), QString()));
  CbxExcludeSeller->setEditText(ini.ReadString(kSection, CbxExcludeSeller->objectName(), QString()));
  // A stored position beyond a list (a list that became shorter) selects its first entry.
  for (QComboBox* box : {CbxPlattform, CbxCountry}) {
    const int position = ini.ReadInteger(kSection, box->objectName(), 0);
    // Like SelectPosition, but a stored position outside the list falls back to entry 0 instead of
    // keeping the current one.
    box->setCurrentIndex(position >= 0 && position < box->count() ? position : 0);
  }
  ChkAvailableIn->setChecked(ini.ReadBool(kSection, ChkAvailableIn->objectName(), ChkAvailableIn->isChecked()));
  ChkLocatedIn->setChecked(ini.ReadBool(kSection, ChkLocatedIn->objectName(), ChkLocatedIn->isChecked()));
  // Called directly so the location rule runs even when neither toggle signal fired; if both flags
  // were stored true, this also clears AvailableIn.
  ChkLocatedInPropertiesChange();
  for (QLineEdit* edit : {EdtPriceMin, EdtPriceMax, EdtMinQuantity, EdtMaxQuantity})
    edit->setText(ini.ReadString(kSection, edit->objectName(), edit->text()));
  for (QCheckBox* check : {ChkFreeShipping, ChkPayPal, ChkLocalPickUpOnly, ChkTopRatedSellerOnly})
    check->setChecked(ini.ReadBool(kSection, check->objectName(), check->isChecked()));
  for (QComboBox* box : {CbxItemCondition, CbxItemType, CbxSellerBusinessType, CbxBidRange, CbxEndDate})
    SelectPosition(box, ini.ReadInteger(kSection, box->objectName(), box->currentIndex()));
  // Runs here because setting an unchanged end-date position sends no signal.
  EnableEdtEndTime();
  for (TDateTimeField* field : {EdtEndTimeFrom, EdtEndTimeTo})
    field->SetValue(ini.ReadDateTime(kSection, field->objectName(), field->Value()));
  for (QLineEdit* edit : {EdtPostalCode, EdtMaxDistance, EdtFeedbackScoreMin})
    edit->setText(ini.ReadString(kSection, edit->objectName(), edit->text()));
}

void TSearchMaskPanel::SaveSettings(TkivIniFile& ini) {
  for (THistoryComboBox* box : HistoryBoxes()) {
    // The section is erased first, so a list that got shorter leaves no old keys behind. Going
    // from 5 entries to 3, keys 3 and 4 would otherwise load again.
    ini.EraseSection(box->objectName());
    const QStringList entries = box->Entries();
    for (int i = 0; i < entries.size(); ++i) ini.WriteString(box->objectName(), QString::number(i), entries.at(i));
  }
  ini.WriteBool(kSection, ChkIncludeDescription->objectName(), ChkIncludeDescription->isChecked());
  ini.WriteBool(kSection, ChkTippfehler->objectName(), ChkTippfehler->isChecked());
  ini.WriteString(kSection, CbxCategory->objectName(), CbxCategory->currentText());
  // The id is written only for a real category; with "Alle" the key is deleted, and loading then
  // matches by text with id 0.
  if (CbxCategory->currentIndex() > 0)
    ini.WriteInteger(kSection, QStringLiteral("CategoryId"), CbxCategory->currentData().toInt());
  else
    ini.DeleteKey(kSection, QStringLiteral("CategoryId"));
  ini.WriteString(kSection, CbxSeller->objectName(), CbxSeller->currentText());
  ini.WriteString(kSection, CbxExcludeSeller->objectName(), CbxExcludeSeller->currentText());
  ini.WriteInteger(kSection, CbxPlattform->objectName(), CbxPlattform->currentIndex());
  ini.WriteInteger(kSection, CbxCountry->objectName(), CbxCountry->currentIndex());
  ini.WriteBool(kSection, ChkAvailableIn->objectName(), ChkAvailableIn->isChecked());
  ini.WriteBool(kSection, ChkLocatedIn->objectName(), ChkLocatedIn->isChecked());
  for (QLineEdit* edit : {EdtPriceMin, EdtPriceMax, EdtMinQuantity, EdtMaxQuantity})
    ini.WriteString(kSection, edit->objectName(), edit->text());
  for (QCheckBox* check : {ChkPayPal, ChkLocalPickUpOnly, ChkTopRatedSellerOnly, ChkFreeShipping})
    ini.WriteBool(kSection, check->objectName(), check->isChecked());
  for (QComboBox* box : {CbxItemCondition, CbxItemType, CbxSellerBusinessType, CbxBidRange, CbxEndDate})
    ini.WriteInteger(kSection, box->objectName(), box->currentIndex());
  // Pending date text is committed before the values are written.
  CommitEdits();
  for (TDateTimeField* field : {EdtEndTimeFrom, EdtEndTimeTo}) ini.WriteDateTime(kSection, field->objectName(), field->Value());
  for (QLineEdit* edit : {EdtPostalCode, EdtMaxDistance, EdtFeedbackScoreMin})
    ini.WriteString(kSection, edit->objectName(), edit->text());
}

// Along the rows of the mask: keywords and scope, then column by column.
void TSearchMaskPanel::SetTabOrder() {
  const QList<QWidget*> order{CbxSearchText, BtnSearchAssistant, CbxPlattform, ChkIncludeDescription, ChkTippfehler,
                              CbxCategory, BtnSelectCategory, EdtPriceMin, EdtPriceMax, CbxItemType, CbxItemCondition,
                              CbxBidRange, ChkFreeShipping, ChkPayPal, CbxEndDate, EdtEndTimeFrom, EdtEndTimeTo,
                              EdtMinQuantity, EdtMaxQuantity, ChkLocalPickUpOnly, ChkBestOfferOnly, ChkLocatedIn,
                              ChkAvailableIn, CbxCountry, EdtPostalCode, EdtMaxDistance, CbxSeller, CbxExcludeSeller,
                              CbxSellerBusinessType, EdtFeedbackScoreMin, ChkTopRatedSellerOnly};
  // Chains the list pairwise, each widget followed by the next.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));
}

// Assistive technology hears every control by its label. A label that says little on its own
// ("bis", "Von") is named together with its row, and the small buttons by their hints. The part of
// a control that takes the focus (a combo box's text field, the date field's text) carries the
// same name, as that is what a screen reader announces.
void TSearchMaskPanel::NameControls() {
  for (QLabel* label : FContent->findChildren<QLabel*>()) {
    if (QWidget* buddy = label->buddy())
      buddy->setAccessibleName(label->text().remove(QRegularExpression(QStringLiteral("&(?!&)"))).trimmed());
  }
  // These names are set after the loop and replace the ones taken from the labels.
  EdtPriceMax->setAccessibleName(QStringLiteral("Preis bis"));
  EdtEndTimeFrom->setAccessibleName(QStringLiteral("Angebotsende von"));
  EdtEndTimeTo->setAccessibleName(QStringLiteral("Angebotsende bis"));
  EdtMaxQuantity->setAccessibleName(QStringLiteral("Verfügbare Menge bis"));
  BtnSearchAssistant->setAccessibleName(QStringLiteral("Suchbegriffs-Assistent aufrufen"));
  BtnSelectCategory->setAccessibleName(QStringLiteral("Erweiterte Kategorieauswahl"));
  for (QComboBox* box : FContent->findChildren<QComboBox*>())
    if (box->lineEdit()) box->lineEdit()->setAccessibleName(box->accessibleName());
  for (TDateTimeField* field : {EdtEndTimeFrom, EdtEndTimeTo}) field->Edit()->setAccessibleName(field->accessibleName());
}

void TSearchMaskPanel::SetTouchMode(bool touch) {
  // Sizes settle once the style has polished the fields; polish them before they change.
  FContent->ensurePolished();
  // Every widget is polished before its minimum height changes.
  for (QWidget* widget : FContent->findChildren<QWidget*>()) widget->ensurePolished();
  // Applies to every grid on the content, the seller group's included.
  for (QGridLayout* grid : FContent->findChildren<QGridLayout*>()) grid->setVerticalSpacing(touch ? kTouchSpacing : kDesktopSpacing);
  for (QWidget* widget : FContent->findChildren<QWidget*>()) {
    // A line edit inside a combo box is skipped; the combo box itself gets the minimum height.
    const bool insideCombo = qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr;
    const bool field = qobject_cast<QComboBox*>(widget) || qobject_cast<QCheckBox*>(widget) ||
                       qobject_cast<QToolButton*>(widget) || qobject_cast<TDateTimeField*>(widget) ||
                       (qobject_cast<QLineEdit*>(widget) && !insideCombo);
    // Outside touch mode the minimum is set back to 0, so fields take their natural height.
    if (field) widget->setMinimumHeight(touch ? kTouchFieldHeight : 0);
  }
  // The group box's size follows its own layout; tell every layout item to ask again.
  for (QWidget* widget : FContent->findChildren<QWidget*>()) widget->updateGeometry();
  for (QLayout* layout : FContent->findChildren<QLayout*>()) layout->invalidate();
  // The panel's own size hint follows PanelHeight, so its parent layout is asked to recompute it
  // too.
  updateGeometry();
}
