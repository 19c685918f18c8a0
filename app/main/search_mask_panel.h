// The search mask PnlTop of the main window: every search criterion as a control, its rules
// (enabling, key filters, Delete key), the history lists of the keyword and seller boxes and
// the mask's keys of the settings file. The controls carry the names the settings keys and the
// search run use (CbxSearchText, EdtPriceMin, ...).
#pragma once

#include <QLocale>
#include <QWidget>
#include <vector>

#include "data/category_box.h"
#include "search/search_mask.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class TDateTimeField;
class THistoryComboBox;
class TkivIniFile;

class TSearchMaskPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TSearchMaskPanel(QWidget* parent = nullptr, QLocale locale = QLocale());

  TSearchMask ReadMask() const;
  // Puts a mask into the controls (a retry of the search run, a saved search) and applies the
  // location and end-time rules.
  void WriteMask(const TSearchMask& mask);
  // The keyword and seller texts trimmed by the search; every other control keeps its state.
  void WriteTrimmedTexts(const QString& searchText, const QString& seller);
  // "Maske leeren": marketplace, country and the history lists stay.
  void ResetMask(bool clearKeywords = true);
  // Any restriction besides the keywords ("Preisvorschlag", description, location boxes,
  // marketplace and country do not count).
  bool HasSearchRestrictions() const;
  // Idle (true) or busy (false): the whole mask, then the location and end-time rules again.
  void SetControlsEnabled(bool enable);
  bool ControlsEnabled() const { return FEnableControls; }

  // Section FrmMain (the mask's keys) and the three history sections. The window reads and
  // writes its own keys around these: before LoadSettings the update-check time and the grid
  // toggles, after it the category time stamp; before SaveSettings the grid toggles and the
  // update-check time, after it the category time stamp.
  void LoadSettings(TkivIniFile& ini);
  void SaveSettings(TkivIniFile& ini);

  void SetExclusionWarningVisible(bool visible);
  // Touch mode of the display options: taller fields, rows further apart.
  void SetTouchMode(bool touch);
  // The small buttons beside the keyword box and the category box run these actions.
  void SetSmallButtonActions(QAction* assistant, QAction* selectCategory);

  // "Alle" and the top-level categories; the selection goes back to "Alle".
  void FillCategories(const std::vector<TCategoryBoxItem>& items);
  // Selects the category entry with this text and number, appending it when missing (a category
  // picked in the category dialog or restored from the settings). Names repeat in eBay's tree
  // (".../Zubehör"), so the number decides; without one (0) the first entry with the text is taken.
  void SelectCategory(const QString& text, int categoryId);
  // After a validated search: the non-empty keyword, seller and exclusion texts move to the top
  // of their history lists.
  void UpdateHistory(const TSearchMask& mask);
  // Takes over a date still being typed into the end-time fields.
  void CommitEdits();
  // Focuses the control with this object name (a validation failure names it).
  void FocusControl(const QString& name);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // Enter in the keyword box while its list is closed.
  void SearchRequested();
  void ExclusionWarningClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void CreateLayout();
  void ConnectRules();
  void SetTabOrder();
  void NameControls();
  bool NeedsScrollBar() const;
  int PanelHeight() const;
  QLabel* MakeLabel(const QString& name, const QString& text, QWidget* buddy);
  QComboBox* MakeFixedList(const QString& name, const QStringList& items, int rows = 8);
  QLineEdit* MakeNumberEdit(const QString& name, int maxLength, bool price);
  QCheckBox* MakeCheck(const QString& name, const QString& text);
  THistoryComboBox* MakeHistoryBox(const QString& name);

  void EnableEdtEndTime();
  void ChkLocatedInPropertiesChange();
  void ChkAvailableInPropertiesChange();
  void ApplyLocationRule();
  void CbxSellerPropertiesChange();
  void CbxExcludeSellerPropertiesChange();
  void AskClearHistory(THistoryComboBox* box);
  QList<THistoryComboBox*> HistoryBoxes() const;

  QLocale FLocale;
  bool FEnableControls = true;
  QScrollArea* FScroll;
  QWidget* FContent;

  THistoryComboBox* CbxSearchText;
  QToolButton* BtnSearchAssistant;
  QCheckBox* ChkIncludeDescription;
  QCheckBox* ChkTippfehler;
  QComboBox* CbxPlattform;
  QComboBox* CbxCategory;
  QToolButton* BtnSelectCategory;

  QLineEdit* EdtPriceMin;
  QLineEdit* EdtPriceMax;
  QCheckBox* ChkBestOfferOnly;
  QCheckBox* ChkFreeShipping;
  QCheckBox* ChkPayPal;
  QCheckBox* ChkLocalPickUpOnly;

  QComboBox* CbxItemType;
  QComboBox* CbxItemCondition;
  QComboBox* CbxBidRange;
  QComboBox* CbxEndDate;
  TDateTimeField* EdtEndTimeFrom;
  TDateTimeField* EdtEndTimeTo;

  QCheckBox* ChkLocatedIn;
  QCheckBox* ChkAvailableIn;
  QComboBox* CbxCountry;
  QLineEdit* EdtPostalCode;
  QLineEdit* EdtMaxDistance;
  QLabel* LblDistanceUnit;

  QGroupBox* GrpSeller;
  THistoryComboBox* CbxSeller;
  THistoryComboBox* CbxExcludeSeller;
  QComboBox* CbxSellerBusinessType;
  QCheckBox* ChkTopRatedSellerOnly;
  QLineEdit* EdtFeedbackScoreMin;
  QLabel* ImgWaningGlobalSellerExclude;

  QLineEdit* EdtMinQuantity;
  QLineEdit* EdtMaxQuantity;
};
