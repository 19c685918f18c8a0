/*
 * Tests of the search mask panel, reached only through the object names of its controls. Values
 * are typed or set into the controls and then read back with ReadMask. Other tests check
 * WriteMask, ResetMask, the input filters of the number fields, the rules that enable and clear
 * linked controls, the Delete key, and which fields count as search restrictions. The history
 * boxes with their clearing entry are checked too; their confirmation goes to scripted task
 * dialogs. Further tests save and load settings through an ini file, and check layout at the
 * design width, touch mode and the tab order. Each test builds a fresh panel with a German locale
 * and four categories, the first being "Alle" with number 0.
 */
#include "app/main/search_mask_panel.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>

#include "../../search/qstring_printer.h"
#include "app/main/date_time_field.h"
#include "app/main/history_combo_box.h"
#include "shell/kiv_ini_files.h"
#include "shell/ui/task_dialog.h"

namespace {

// A German locale gives the decimal comma that the price filters and the stored prices expect.
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Moments compared in whole milliseconds, as the program counts them.
int64_t Ms(platform::TDateTime value) { return platform::DateTimeToMilliseconds(value); }

class PanelTest : public ::testing::Test {
 protected:
  PanelTest() : Panel(nullptr, kGerman) {
    // Each category pairs a text with a number. Later picks from the category dialog are appended
    // after these four.
    Panel.FillCategories({{"Alle", 0}, {"Auto & Motorrad", 9800}, {"Bücher", 267}, {"Computer", 58058}});
    // 1005 is the design width, the same width as the main window in the screenshot tests.
    Panel.resize(1005, Panel.sizeHint().height());
  }

  template <typename T = QWidget>
  T* Get(const char* name) const {
    // A missing control records a failure that names it, then returns nullptr to the caller.
    T* control = Panel.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QLineEdit* Edit(const char* name) const { return Get<QLineEdit>(name); }
  QCheckBox* Check(const char* name) const { return Get<QCheckBox>(name); }
  QComboBox* Box(const char* name) const { return Get<QComboBox>(name); }
  THistoryComboBox* History(const char* name) const { return Get<THistoryComboBox>(name); }
  TDateTimeField* Date(const char* name) const { return Get<TDateTimeField>(name); }

  // Types into a field as a user does, key by key.
  void Type(QWidget* field, const QString& text) const { QTest::keyClicks(field, text); }

  // Every control of the mask away from its default.
  void FillEverything() const {
    // Index 15 of CbxEndDate is "Zeitbereich", which enables both date fields. Index 2 of
    // CbxCategory is "Bücher" with number 267, as WriteMaskGivesBackWhatReadMaskTook reads back.
    History("CbxSearchText")->setEditText("lego technic");
    Check("ChkIncludeDescription")->setChecked(true);
    Check("ChkTippfehler")->setChecked(true);
    Box("CbxPlattform")->setCurrentIndex(3);
    Box("CbxCategory")->setCurrentIndex(2);
    Edit("EdtPriceMin")->setText("12,5");
    Edit("EdtPriceMax")->setText("99");
    Check("ChkBestOfferOnly")->setChecked(true);
    Check("ChkFreeShipping")->setChecked(true);
    Check("ChkPayPal")->setChecked(true);
    Check("ChkLocalPickUpOnly")->setChecked(true);
    Box("CbxItemType")->setCurrentIndex(2);
    Box("CbxItemCondition")->setCurrentIndex(1);
    Box("CbxBidRange")->setCurrentIndex(7);
    Box("CbxEndDate")->setCurrentIndex(15);
    Date("EdtEndTimeFrom")->SetValue(platform::EncodeDateTime(2030, 5, 1, 18, 30));
    Date("EdtEndTimeTo")->SetValue(platform::EncodeDateTime(2030, 5, 8, 20, 0));
    Check("ChkLocatedIn")->setChecked(true);
    Box("CbxCountry")->setCurrentIndex(5);
    Edit("EdtPostalCode")->setText("01067");
    Edit("EdtMaxDistance")->setText("50");
    History("CbxExcludeSeller")->setEditText("spammer;dealer");
    Box("CbxSellerBusinessType")->setCurrentIndex(2);
    Check("ChkTopRatedSellerOnly")->setChecked(true);
    Edit("EdtFeedbackScoreMin")->setText("100");
    Edit("EdtMinQuantity")->setText("2");
    Edit("EdtMaxQuantity")->setText("10");
  }

  // Members are built in declaration order, so Dialogs exists before the panel. It records every
  // task dialog shown, which lets a test check that none appeared.
  TScriptedTaskDialogs Dialogs;
  TSearchMaskPanel Panel;
};

TEST_F(PanelTest, ControlsCarryTheirNamesLabelsAndItems) {
  EXPECT_EQ(Panel.objectName(), "PnlTop");
  // Qt reads a single "&" as a mnemonic marker, so the label shows one "&" through the doubled
  // one.
  EXPECT_EQ(Check("ChkIncludeDescription")->text(), "Auch in Beschreibung && Untertitel suchen");
  EXPECT_EQ(Box("CbxItemType")->count(), 4);
  EXPECT_EQ(Box("CbxItemType")->itemText(3), "Nur Shop-Artikel");
  EXPECT_EQ(Box("CbxBidRange")->count(), 10);
  EXPECT_EQ(Box("CbxBidRange")->itemText(6), ">1");
  EXPECT_EQ(Box("CbxEndDate")->count(), 16);
  EXPECT_EQ(Box("CbxEndDate")->itemText(15), "Zeitbereich");
  EXPECT_EQ(Box("CbxEndDate")->maxVisibleItems(), 16);
  EXPECT_EQ(Box("CbxPlattform")->maxVisibleItems(), 20);
  EXPECT_EQ(Box("CbxPlattform")->count(), 18);
  EXPECT_EQ(Box("CbxPlattform")->currentIndex(), 0);
  EXPECT_EQ(Box("CbxSellerBusinessType")->itemText(2), "Gewerblich");
  EXPECT_EQ(History("CbxSearchText")->maxVisibleItems(), 15);
  EXPECT_EQ(Get<QGroupBox>("GrpSeller")->title(), "Verkäufer");
  EXPECT_EQ(Get<QLabel>("LblDistanceUnit")->text(), "km");
  EXPECT_EQ(Get<QLabel>("LblDistanceUnit")->toolTip(), "Postleitzahl");
  const QString sellerHint = "Mehrere Verkäufernamen können mittels Semikolon getrennt eingegeben werden";
  EXPECT_EQ(History("CbxSeller")->toolTip(), sellerHint);
  EXPECT_EQ(History("CbxExcludeSeller")->toolTip(), sellerHint);
  EXPECT_EQ(Get<QLabel>("LblSeller")->toolTip(), sellerHint);
  // Each history box starts with only its clearing entry in the list and an empty edit.
  for (THistoryComboBox* box : {History("CbxSearchText"), History("CbxSeller"), History("CbxExcludeSeller")}) {
    EXPECT_EQ(box->count(), 1) << box->objectName().toStdString();
    EXPECT_EQ(box->itemText(0), "[Einträge löschen]");
    EXPECT_EQ(box->currentText(), "");
  }
}

struct LengthCase {
  const char* field;
  int maxLength;
};

class FieldLength : public PanelTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(FieldLength, TakesAtMostItsLength) {
  QLineEdit* edit = Edit(GetParam().field);
  // Ten digits are typed and the field keeps as many as its maximum length allows. For the postal
  // code that is "12345".
  Type(edit, "1234567890");
  EXPECT_EQ(edit->text().size(), GetParam().maxLength);
}

INSTANTIATE_TEST_SUITE_P(Table, FieldLength,
                         ::testing::Values(LengthCase{"EdtPostalCode", 5}, LengthCase{"EdtMaxDistance", 3},
                                           LengthCase{"EdtFeedbackScoreMin", 7}, LengthCase{"EdtMinQuantity", 5},
                                           LengthCase{"EdtMaxQuantity", 5}),
                         [](const auto& info) { return std::string(info.param.field); });

TEST_F(PanelTest, ResetEmptiesTheMaskButKeepsMarketplaceCountryAndHistories) {
  // Seeds the histories first, so the test can show that a reset keeps them.
  Panel.UpdateHistory([] {
    TSearchMask m;
    m.SearchText = "alt";
    m.Seller = "händler";
    return m;
  }());
  FillEverything();
  // true also empties the keywords. Marketplace, country and histories stay, and the country box
  // is disabled because neither location box is still checked.
  Panel.ResetMask(true);

  const TSearchMask m = Panel.ReadMask();
  EXPECT_EQ(m.SearchText, "");
  EXPECT_FALSE(m.IncludeDescription || m.Tippfehler || m.FreeShipping || m.PayPal || m.LocalPickUpOnly ||
               m.TopRatedSellerOnly || m.BestOfferOnly || m.LocatedIn || m.AvailableIn);
  for (const char* list : {"CbxCategory", "CbxItemType", "CbxItemCondition", "CbxBidRange", "CbxEndDate", "CbxSellerBusinessType"})
    EXPECT_EQ(Box(list)->currentIndex(), 0) << list;
  for (const char* field :
       {"EdtPriceMin", "EdtPriceMax", "EdtPostalCode", "EdtMaxDistance", "EdtFeedbackScoreMin", "EdtMinQuantity", "EdtMaxQuantity"})
    EXPECT_EQ(Edit(field)->text(), "") << field;
  EXPECT_EQ(m.Seller, "");
  EXPECT_EQ(m.ExcludeSeller, "");
  for (const char* date : {"EdtEndTimeFrom", "EdtEndTimeTo"}) {
    EXPECT_TRUE(Date(date)->IsEmpty()) << date;
    EXPECT_FALSE(Date(date)->isEnabled()) << date;
  }
  EXPECT_FALSE(Box("CbxCountry")->isEnabled());
  EXPECT_EQ(Box("CbxPlattform")->currentIndex(), 3);
  EXPECT_EQ(Box("CbxCountry")->currentIndex(), 5);
  EXPECT_EQ(History("CbxSearchText")->Entries(), QStringList{"alt"});
  EXPECT_EQ(History("CbxSeller")->Entries(), QStringList{"händler"});
  // After the reset only the keywords could count, and they are empty too.
  EXPECT_FALSE(Panel.HasSearchRestrictions());
}

TEST_F(PanelTest, ResetWithoutKeywordsKeepsThem) {
  FillEverything();
  // false keeps the keywords and resets everything else.
  Panel.ResetMask(false);
  EXPECT_EQ(Panel.ReadMask().SearchText, "lego technic");
  EXPECT_EQ(Box("CbxCategory")->currentIndex(), 0);
}

TEST_F(PanelTest, LocationBoxesExcludeEachOtherAndSwitchTheCountry) {
  EXPECT_FALSE(Box("CbxCountry")->isEnabled());
  QTest::mouseClick(Check("ChkLocatedIn"), Qt::LeftButton);
  EXPECT_TRUE(Box("CbxCountry")->isEnabled());
  // Checking one location box unchecks the other. The country stays enabled while either is
  // checked and is disabled once neither is.
  QTest::mouseClick(Check("ChkAvailableIn"), Qt::LeftButton);
  EXPECT_TRUE(Check("ChkAvailableIn")->isChecked());
  EXPECT_FALSE(Check("ChkLocatedIn")->isChecked());
  EXPECT_TRUE(Box("CbxCountry")->isEnabled());
  QTest::mouseClick(Check("ChkAvailableIn"), Qt::LeftButton);
  EXPECT_FALSE(Check("ChkAvailableIn")->isChecked());
  EXPECT_FALSE(Box("CbxCountry")->isEnabled());
}

TEST_F(PanelTest, TypingAnExclusionEmptiesTheSellerAndTheOtherWayRound) {
  History("CbxSeller")->setEditText("oma_erna");
  // Typing into one seller box empties the other, because a seller and an exclusion are not
  // searched together.
  Type(History("CbxExcludeSeller"), "spammer");
  EXPECT_EQ(History("CbxSeller")->currentText(), "");
  EXPECT_EQ(History("CbxExcludeSeller")->currentText(), "spammer");
  Type(History("CbxSeller"), "x");
  EXPECT_EQ(History("CbxExcludeSeller")->currentText(), "");
  EXPECT_EQ(History("CbxSeller")->currentText(), "x");
}

TEST_F(PanelTest, EmptyingTheSellerLeavesTheExclusion) {
  History("CbxExcludeSeller")->setEditText("spammer");
  // Setting the seller to empty does not clear the exclusion.
  History("CbxSeller")->setEditText("");
  EXPECT_EQ(History("CbxExcludeSeller")->currentText(), "spammer");
}

TEST_F(PanelTest, EndTimeFieldsTakePartOnlyForTheTimeRangeAndKeepTheirValues) {
  const platform::TDateTime from = platform::EncodeDateTime(2030, 1, 2, 3, 4);
  Box("CbxEndDate")->setCurrentIndex(15);
  EXPECT_TRUE(Date("EdtEndTimeFrom")->isEnabled());
  EXPECT_TRUE(Date("EdtEndTimeTo")->isEnabled());
  Date("EdtEndTimeFrom")->SetValue(from);
  // Any other end date disables both fields, but their values stay, and ReadMask still returns
  // them.
  Box("CbxEndDate")->setCurrentIndex(11);
  EXPECT_FALSE(Date("EdtEndTimeFrom")->isEnabled());
  EXPECT_FALSE(Date("EdtEndTimeTo")->isEnabled());
  EXPECT_EQ(Ms(Panel.ReadMask().EndTimeFrom), Ms(from));
}

TEST_F(PanelTest, PriceTakesOneDecimalCommaInAGermanLocale) {
  QLineEdit* price = Edit("EdtPriceMin");
  // One comma and digits are taken. A second comma, a dot, letters and a minus sign are dropped
  // key by key.
  Type(price, "1,5");
  EXPECT_EQ(price->text(), "1,5");
  Type(price, ",");
  Type(price, ".");
  Type(price, "a-");
  EXPECT_EQ(price->text(), "1,5");
  // Two backspaces leave "1", so ",25" can be typed after it, giving "1,25".
  QTest::keyClick(price, Qt::Key_Backspace);
  QTest::keyClick(price, Qt::Key_Backspace);
  Type(price, ",25");
  EXPECT_EQ(price->text(), "1,25");
}

TEST_F(PanelTest, MaximumPriceHasTheSameFilter) {
  // The second comma and the dot are dropped: 2, 0, comma, 5, 0 remain as "20,50".
  Type(Edit("EdtPriceMax"), "20,,5.0");
  EXPECT_EQ(Edit("EdtPriceMax")->text(), "20,50");
}

class WholeNumberField : public PanelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WholeNumberField, TakesDigitsOnly) {
  QLineEdit* edit = Edit(GetParam());
  // Of "1a,.2 -" only the digits 1 and 2 get through.
  Type(edit, "1a,.2 -");
  EXPECT_EQ(edit->text(), "12");
}

INSTANTIATE_TEST_SUITE_P(Table, WholeNumberField,
                         ::testing::Values("EdtPostalCode", "EdtMaxDistance", "EdtFeedbackScoreMin", "EdtMinQuantity",
                                           "EdtMaxQuantity"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(PanelTest, PastedTextIsNotFiltered) {
  QApplication::clipboard()->setText("12abc");
  // Pasting bypasses the key filter: "12abc" and "1.000,5" arrive unchanged.
  QTest::keyClick(Edit("EdtPostalCode"), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Edit("EdtPostalCode")->text(), "12abc");
  QApplication::clipboard()->setText("1.000,5");
  QTest::keyClick(Edit("EdtPriceMin"), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Edit("EdtPriceMin")->text(), "1.000,5");
}

TEST_F(PanelTest, ComposedCharactersTakeTheSameRules) {
  QLineEdit* price = Edit("EdtPriceMin");
  Type(price, "1,");
  const auto compose = [price](const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(price, &event);
  };
  // The accented letter and the second comma are refused as typed keys would be. Only the "5" is
  // committed.
  compose("é");
  compose(",");
  compose("5");
  EXPECT_EQ(price->text(), "1,5");
}

TEST_F(PanelTest, CopyAndCutPassThePriceFilter) {
  QLineEdit* price = Edit("EdtPriceMin");
  Type(price, "7,5");
  price->selectAll();
  // Cutting empties the field and puts the text on the clipboard, so the filter does not block
  // shortcut keys.
  QTest::keyClick(price, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(price->text(), "");
  EXPECT_EQ(QApplication::clipboard()->text(), "7,5");
}

class DeleteKey : public PanelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeleteKey, PutsTheListOnItsFirstItem) {
  QComboBox* box = Box(GetParam());
  box->setCurrentIndex(2);
  // Delete puts each of these lists back on its first item.
  QTest::keyClick(box, Qt::Key_Delete);
  EXPECT_EQ(box->currentIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DeleteKey,
                         ::testing::Values("CbxItemType", "CbxItemCondition", "CbxEndDate", "CbxCategory", "CbxCountry",
                                           "CbxBidRange", "CbxSellerBusinessType"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(PanelTest, DeleteKeyLeavesTheMarketplace) {
  Box("CbxPlattform")->setCurrentIndex(2);
  // The marketplace list keeps its selection on Delete.
  QTest::keyClick(Box("CbxPlattform"), Qt::Key_Delete);
  EXPECT_EQ(Box("CbxPlattform")->currentIndex(), 2);
}

TEST_F(PanelTest, DeleteKeyResetsTheEndTimeRangeAndItsFields) {
  Box("CbxEndDate")->setCurrentIndex(15);
  // Going back to the first end date also disables the two date fields.
  QTest::keyClick(Box("CbxEndDate"), Qt::Key_Delete);
  EXPECT_FALSE(Date("EdtEndTimeFrom")->isEnabled());
}

struct RestrictionCase {
  const char* name;
  std::function<void(TSearchMaskPanel&)> set;
  bool restricted;
};

class Restriction : public PanelTest, public ::testing::WithParamInterface<RestrictionCase> {};

template <typename T>
T* Find(TSearchMaskPanel& panel, const char* name) {
  // Without Get's EXPECT, so the setters below can run on any panel inside a test parameter.
  return panel.findChild<T*>(QString::fromLatin1(name));
}

// Tick, Fill, Pick and Say each return a setter for one kind of control, so a case table entry can
// name the control and its value.
std::function<void(TSearchMaskPanel&)> Tick(const char* name) {
  return [name](TSearchMaskPanel& p) { Find<QCheckBox>(p, name)->setChecked(true); };
}
std::function<void(TSearchMaskPanel&)> Fill(const char* name, const char* text) {
  return [name, text](TSearchMaskPanel& p) { Find<QLineEdit>(p, name)->setText(text); };
}
std::function<void(TSearchMaskPanel&)> Pick(const char* name, int position) {
  return [name, position](TSearchMaskPanel& p) { Find<QComboBox>(p, name)->setCurrentIndex(position); };
}
std::function<void(TSearchMaskPanel&)> Say(const char* name, const char* text) {
  return [name, text](TSearchMaskPanel& p) { Find<QComboBox>(p, name)->setEditText(QString::fromUtf8(text)); };
}

TEST_P(Restriction, CountsOrNot) {
  // Keywords are entered first, so each case differs only by the control it sets.
  History("CbxSearchText")->setEditText("lego");
  GetParam().set(Panel);
  EXPECT_EQ(Panel.HasSearchRestrictions(), GetParam().restricted);
}

// The location boxes, marketplace, country, best offer and description search do not count as
// restrictions. Every other filter does. A category appended with number 0 counts too, so the
// check goes by the selected entry, since "Alle" also has number 0 and does not count.
INSTANTIATE_TEST_SUITE_P(
    Table, Restriction,
    ::testing::Values(RestrictionCase{"KeywordsOnly", [](TSearchMaskPanel&) {}, false},
                      RestrictionCase{"BestOfferOnly", Tick("ChkBestOfferOnly"), false},
                      RestrictionCase{"IncludeDescription", Tick("ChkIncludeDescription"), false},
                      RestrictionCase{"LocatedIn", Tick("ChkLocatedIn"), false},
                      RestrictionCase{"AvailableIn", Tick("ChkAvailableIn"), false},
                      RestrictionCase{"Marketplace", Pick("CbxPlattform", 4), false},
                      RestrictionCase{"Country", Pick("CbxCountry", 4), false},
                      RestrictionCase{"Category", Pick("CbxCategory", 1), true},
                      RestrictionCase{"PriceMin", Fill("EdtPriceMin", "1"), true},
                      RestrictionCase{"PriceMax", Fill("EdtPriceMax", "1"), true},
                      RestrictionCase{"MinQuantity", Fill("EdtMinQuantity", "1"), true},
                      RestrictionCase{"MaxQuantity", Fill("EdtMaxQuantity", "1"), true},
                      RestrictionCase{"FreeShipping", Tick("ChkFreeShipping"), true},
                      RestrictionCase{"PayPal", Tick("ChkPayPal"), true},
                      RestrictionCase{"LocalPickUp", Tick("ChkLocalPickUpOnly"), true},
                      RestrictionCase{"TopRatedSeller", Tick("ChkTopRatedSellerOnly"), true},
                      RestrictionCase{"ItemCondition", Pick("CbxItemCondition", 1), true},
                      RestrictionCase{"ItemType", Pick("CbxItemType", 1), true},
                      RestrictionCase{"SellerType", Pick("CbxSellerBusinessType", 1), true},
                      RestrictionCase{"BidRange", Pick("CbxBidRange", 1), true},
                      RestrictionCase{"EndDate", Pick("CbxEndDate", 1), true},
                      RestrictionCase{"PostalCode", Fill("EdtPostalCode", "10115"), true},
                      RestrictionCase{"MaxDistance", Fill("EdtMaxDistance", "5"), true},
                      RestrictionCase{"FeedbackScore", Fill("EdtFeedbackScoreMin", "5"), true},
                      RestrictionCase{"Seller", Say("CbxSeller", "oma"), true},
                      RestrictionCase{"ExcludedSeller", Say("CbxExcludeSeller", "oma"), true},
                      RestrictionCase{"AppendedCategoryWithoutNumber",
                                      [](TSearchMaskPanel& p) { p.SelectCategory("Sammeln & Seltenes", 0); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, BusyDisablesEverythingAndIdleReappliesTheRules) {
  QAction assistant("Assistent");
  QAction category("Kategorie");
  // The small buttons follow their actions, so the actions are attached before the enabled states
  // are checked.
  Panel.SetSmallButtonActions(&assistant, &category);
  Check("ChkAvailableIn")->setChecked(true);
  // Busy disables every control, including ones the rules would enable.
  Panel.SetControlsEnabled(false);
  for (const char* name : {"CbxSearchText", "EdtPriceMin", "ChkTippfehler", "CbxPlattform", "CbxCountry", "CbxSeller",
                           "EdtFeedbackScoreMin", "EdtEndTimeFrom", "BtnSearchAssistant", "BtnSelectCategory"})
    EXPECT_FALSE(Get(name)->isEnabled()) << name;
  // Idle applies the rules again: the country is enabled because ChkAvailableIn is checked, and
  // the date fields stay off because the end date is not the time range.
  Panel.SetControlsEnabled(true);
  EXPECT_TRUE(Get("CbxSearchText")->isEnabled());
  EXPECT_TRUE(Get("BtnSelectCategory")->isEnabled());
  EXPECT_TRUE(Box("CbxCountry")->isEnabled());
  EXPECT_FALSE(Date("EdtEndTimeFrom")->isEnabled());
}

TEST_F(PanelTest, SmallButtonsRunTheirActions) {
  QAction assistant("Suchbegriffs-Assistent");
  assistant.setToolTip("Suchbegriffs-Assistent aufrufen");
  QAction category("Kategorie");
  QSignalSpy assistantRuns(&assistant, &QAction::triggered);
  QSignalSpy categoryRuns(&category, &QAction::triggered);
  // Each button takes its action's tooltip, runs its own action on a click, and is disabled when
  // its action is disabled.
  Panel.SetSmallButtonActions(&assistant, &category);
  QTest::mouseClick(Get<QToolButton>("BtnSearchAssistant"), Qt::LeftButton);
  EXPECT_EQ(assistantRuns.count(), 1);
  EXPECT_EQ(categoryRuns.count(), 0);
  EXPECT_EQ(Get<QToolButton>("BtnSearchAssistant")->toolTip(), "Suchbegriffs-Assistent aufrufen");
  category.setEnabled(false);
  EXPECT_FALSE(Get("BtnSelectCategory")->isEnabled());
}

TEST_F(PanelTest, ExclusionWarningShowsOnRequestAndReportsItsClick) {
  QLabel* warning = Get<QLabel>("ImgWaningGlobalSellerExclude");
  Panel.show();
  // The warning stays hidden until it is requested. A click on it emits ExclusionWarningClicked.
  EXPECT_FALSE(warning->isVisible());
  Panel.SetExclusionWarningVisible(true);
  EXPECT_TRUE(warning->isVisible());
  EXPECT_EQ(warning->toolTip(), "Es werden Verkäufer über die globale Ausschlussliste der Einstellungen ausgeschlossen");
  QSignalSpy clicks(&Panel, &TSearchMaskPanel::ExclusionWarningClicked);
  QTest::mouseClick(warning, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
  Panel.SetExclusionWarningVisible(false);
  EXPECT_FALSE(warning->isVisible());
}

TEST_F(PanelTest, WriteMaskGivesBackWhatReadMaskTook) {
  FillEverything();
  const TSearchMask filled = Panel.ReadMask();
  Panel.ResetMask(true);
  // The marketplace survives a reset, so it is set to 0 here to show that WriteMask sets it back
  // to 3.
  Box("CbxPlattform")->setCurrentIndex(0);
  Panel.WriteMask(filled);
  const TSearchMask back = Panel.ReadMask();
  EXPECT_EQ(back.SearchText, "lego technic");
  EXPECT_EQ(back.CategoryId, 267);
  EXPECT_EQ(back.CategoryText, "Bücher");
  EXPECT_EQ(back.PriceMin, "12,5");
  EXPECT_EQ(back.ExcludeSeller, "spammer;dealer");
  EXPECT_EQ(back.EndDate, 15);
  EXPECT_EQ(Ms(back.EndTimeFrom), Ms(filled.EndTimeFrom));
  EXPECT_EQ(Ms(back.EndTimeTo), Ms(filled.EndTimeTo));
  EXPECT_EQ(back.Plattform, 3);
  EXPECT_EQ(back.Country, 5);
  EXPECT_TRUE(back.LocatedIn && back.BestOfferOnly && back.TopRatedSellerOnly && back.Tippfehler);
  // WriteMask also applies the enabling rules: the country and the date fields come back enabled.
  EXPECT_TRUE(Box("CbxCountry")->isEnabled());
  EXPECT_TRUE(Date("EdtEndTimeTo")->isEnabled());
}

TEST_F(PanelTest, WriteMaskAppendsAnUnknownCategoryWithItsNumber) {
  TSearchMask m;
  m.CategoryText = "Modellbahn";
  m.CategoryId = 180250;
  Panel.WriteMask(m);
  // An unknown category is appended as a fifth entry and selected with its number. A second write
  // finds that entry and appends nothing.
  EXPECT_EQ(Box("CbxCategory")->count(), 5);
  EXPECT_EQ(Box("CbxCategory")->currentText(), "Modellbahn");
  EXPECT_EQ(Panel.ReadMask().CategoryId, 180250);
  Panel.WriteMask(m);
  EXPECT_EQ(Box("CbxCategory")->count(), 5);
}

// eBay repeats names ("Zubehör" under many parents): two picks from the category dialog give two
// entries of the same text, and loading a saved search must select the one with its number.
TEST_F(PanelTest, ARepeatedCategoryNameIsChosenByItsNumber) {
  Panel.SelectCategory(".../Zubehör", 111);
  Panel.SelectCategory(".../Zubehör", 222);
  // Both picks are appended, giving six entries with the same text. WriteMask selects the entry by
  // its number, so switching back and forth appends nothing more.
  EXPECT_EQ(Box("CbxCategory")->count(), 6);
  TSearchMask m;
  m.CategoryText = ".../Zubehör";
  for (int id : {111, 222, 111}) {
    m.CategoryId = id;
    Panel.WriteMask(m);
    EXPECT_EQ(Panel.ReadMask().CategoryId, id);
  }
  EXPECT_EQ(Box("CbxCategory")->count(), 6);
}

TEST_F(PanelTest, HistoryPutsTheSearchedTextsOnTop) {
  TSearchMask m;
  m.SearchText = "lego";
  Panel.UpdateHistory(m);
  m.SearchText = "playmobil";
  m.ExcludeSeller = "spammer";
  Panel.UpdateHistory(m);
  m.SearchText = "lego";
  m.ExcludeSeller.clear();
  Panel.UpdateHistory(m);
  // The newest text goes on top, and a text searched again moves up instead of being added twice.
  // The clearing entry stays last, here at position 2. Empty seller fields record nothing, while
  // the exclusion from the second search stays.
  EXPECT_EQ(History("CbxSearchText")->Entries(), (QStringList{"lego", "playmobil"}));
  EXPECT_EQ(History("CbxSearchText")->itemText(2), "[Einträge löschen]");
  EXPECT_EQ(History("CbxSeller")->Entries(), QStringList{});
  EXPECT_EQ(History("CbxExcludeSeller")->Entries(), QStringList{"spammer"});
}

TEST_F(PanelTest, TheClearingEntryIsNeverRecorded) {
  TSearchMask m;
  m.SearchText = "[Einträge löschen]";
  // The clearing entry's own text is never recorded, so the list keeps only that entry.
  Panel.UpdateHistory(m);
  EXPECT_EQ(History("CbxSearchText")->Entries(), QStringList{});
  EXPECT_EQ(History("CbxSearchText")->count(), 1);
}

// Opens the list of a history box and chooses its last entry as a user does with the keys.
void ChooseClearingEntry(THistoryComboBox* box) {
  // Opens the list and takes its last item, the clearing entry, with Return, as a user would with
  // the keys.
  box->showPopup();
  QAbstractItemView* list = box->view();
  list->setCurrentIndex(list->model()->index(box->count() - 1, 0));
  QTest::keyClick(list, Qt::Key_Return);
}

struct ClearCase {
  const char* name;
  const char* box;
  bool yes;
};

class ClearingEntry : public PanelTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearingEntry, AsksAndKeepsTheTypedText) {
  const ClearCase& c = GetParam();
  THistoryComboBox* box = History(c.box);
  box->SetEntries({"eins", "zwei"});
  box->setEditText("getippt");
  // Answers the one confirmation with yes or no.
  TScriptedTaskDialogs answers({c.yes});
  ChooseClearingEntry(box);
  ASSERT_EQ(answers.Messages().size(), 1);
  EXPECT_EQ(answers.Messages()[0].Headline, "Alle Einträge löschen?");
  EXPECT_EQ(answers.Messages()[0].Text, "Sollen wirklich alle Einträge gelöscht werden?");
  EXPECT_EQ(answers.Messages()[0].Kind, TTaskKind::Confirmation);
  // Yes leaves only the clearing entry; no keeps both entries plus the clearing entry, three items
  // in all. The typed text stays either way.
  EXPECT_EQ(box->Entries(), c.yes ? QStringList{} : (QStringList{"eins", "zwei"}));
  EXPECT_EQ(box->count(), c.yes ? 1 : 3);
  EXPECT_EQ(box->itemText(box->count() - 1), "[Einträge löschen]");
  EXPECT_EQ(box->currentText(), "getippt");
}

INSTANTIATE_TEST_SUITE_P(Table, ClearingEntry,
                         ::testing::Values(ClearCase{"SearchTextJa", "CbxSearchText", true},
                                           ClearCase{"SearchTextNein", "CbxSearchText", false},
                                           ClearCase{"SellerJa", "CbxSeller", true},
                                           ClearCase{"ExcludeSellerNein", "CbxExcludeSeller", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, ChoosingTheClearingEntryForTheSellerKeepsTheExclusion) {
  History("CbxSeller")->SetEntries({"oma"});
  History("CbxExcludeSeller")->setEditText("spammer");
  TScriptedTaskDialogs answers({false});
  // Choosing the clearing entry is not typing, so the exclusion is kept and the seller edit is
  // left empty.
  ChooseClearingEntry(History("CbxSeller"));
  EXPECT_EQ(History("CbxExcludeSeller")->currentText(), "spammer");
  EXPECT_EQ(History("CbxSeller")->currentText(), "");
}

TEST_F(PanelTest, ChoosingAnOrdinaryEntryAsksNothing) {
  THistoryComboBox* box = History("CbxSearchText");
  box->SetEntries({"eins", "zwei"});
  box->showPopup();
  box->view()->setCurrentIndex(box->view()->model()->index(1, 0));
  QTest::keyClick(box->view(), Qt::Key_Return);
  // An ordinary entry is taken without a question and becomes the edit text.
  EXPECT_EQ(Dialogs.Messages().size(), 0);
  EXPECT_EQ(box->currentText(), "zwei");
}

TEST_F(PanelTest, EnterInTheKeywordBoxRequestsTheSearch) {
  QSignalSpy requests(&Panel, &TSearchMaskPanel::SearchRequested);
  Type(History("CbxSearchText"), "lego");
  // Both the Return key and the keypad Enter request a search.
  QTest::keyClick(History("CbxSearchText"), Qt::Key_Return);
  EXPECT_EQ(requests.count(), 1);
  QTest::keyClick(History("CbxSearchText"), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(requests.count(), 2);
}

TEST_F(PanelTest, EnterWhileTheHistoryListIsOpenRequestsNothing) {
  THistoryComboBox* box = History("CbxSearchText");
  box->SetEntries({"lego"});
  QSignalSpy requests(&Panel, &TSearchMaskPanel::SearchRequested);
  Panel.show();
  box->showPopup();
  ASSERT_TRUE(box->IsListOpen());
  // While the list is open, Return belongs to the list: it takes the entry and closes the list,
  // but no search is requested.
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClick(box->view(), Qt::Key_Return);  // takes the entry and closes the list
  EXPECT_EQ(requests.count(), 0);
  EXPECT_FALSE(box->IsListOpen());
  EXPECT_EQ(box->currentText(), "lego");
}

TEST_F(PanelTest, EnterOnTheClearingEntryTextRequestsNothing) {
  QSignalSpy requests(&Panel, &TSearchMaskPanel::SearchRequested);
  // The clearing entry's text in the edit is not searched.
  History("CbxSearchText")->setEditText("[Einträge löschen]");
  QTest::keyClick(History("CbxSearchText"), Qt::Key_Return);
  EXPECT_EQ(requests.count(), 0);
}

TEST_F(PanelTest, EnterInAnotherFieldRequestsNothing) {
  QSignalSpy requests(&Panel, &TSearchMaskPanel::SearchRequested);
  // Only the keyword box requests a search on Enter.
  QTest::keyClick(History("CbxSeller"), Qt::Key_Return);
  QTest::keyClick(Edit("EdtPriceMin"), Qt::Key_Return);
  EXPECT_EQ(requests.count(), 0);
}

class SettingsTest : public PanelTest {
 protected:
  QString IniPath() const { return Folder.filePath("Virelo.ini"); }
  // A fresh folder for each test. QTemporaryDir removes it when the test ends.
  QTemporaryDir Folder;
};

TEST_F(SettingsTest, MaskAndHistoriesSurviveARestart) {
  FillEverything();
  Panel.SelectCategory("Modellbahn", 180250);
  History("CbxSearchText")->SetEntries({"lego technic", "\"exakte phrase\"", "mit Ümlaut"});
  History("CbxSeller")->SetEntries({"oma_erna"});
  History("CbxExcludeSeller")->SetEntries({"spammer;dealer", "händler"});
  const TSearchMask saved = Panel.ReadMask();
  {
    // This ini object is destroyed at the end of the block, before a second one opens the same
    // path.
    TkivIniFile ini(IniPath(), kGerman);
    Panel.SaveSettings(ini);
  }

  TSearchMaskPanel next(nullptr, kGerman);
  // The new panel gets the same four categories, so "Modellbahn" has to come back from the stored
  // text and number.
  next.FillCategories({{"Alle", 0}, {"Auto & Motorrad", 9800}, {"Bücher", 267}, {"Computer", 58058}});
  TkivIniFile ini(IniPath(), kGerman);
  next.LoadSettings(ini);
  const TSearchMask loaded = next.ReadMask();

  // Keywords, like the best-offer box, are not stored; only the history keeps them.
  EXPECT_EQ(loaded.SearchText, "");  // only the history is kept
  EXPECT_FALSE(loaded.BestOfferOnly);
  EXPECT_EQ(loaded.CategoryText, "Modellbahn");
  EXPECT_EQ(loaded.CategoryId, 180250);
  EXPECT_EQ(loaded.IncludeDescription, saved.IncludeDescription);
  EXPECT_EQ(loaded.Tippfehler, saved.Tippfehler);
  EXPECT_EQ(loaded.PriceMin, "12,5");
  EXPECT_EQ(loaded.PriceMax, saved.PriceMax);
  EXPECT_EQ(loaded.MinQuantity, saved.MinQuantity);
  EXPECT_EQ(loaded.MaxQuantity, saved.MaxQuantity);
  EXPECT_EQ(loaded.FreeShipping, saved.FreeShipping);
  EXPECT_EQ(loaded.PayPal, saved.PayPal);
  EXPECT_EQ(loaded.LocalPickUpOnly, saved.LocalPickUpOnly);
  EXPECT_EQ(loaded.TopRatedSellerOnly, saved.TopRatedSellerOnly);
  EXPECT_EQ(loaded.Seller, saved.Seller);
  EXPECT_EQ(loaded.ExcludeSeller, "spammer;dealer");
  EXPECT_EQ(loaded.ItemCondition, saved.ItemCondition);
  EXPECT_EQ(loaded.ItemType, saved.ItemType);
  EXPECT_EQ(loaded.SellerBusinessType, saved.SellerBusinessType);
  EXPECT_EQ(loaded.BidRange, saved.BidRange);
  EXPECT_EQ(loaded.EndDate, 15);
  EXPECT_EQ(Ms(loaded.EndTimeFrom), Ms(saved.EndTimeFrom));
  EXPECT_EQ(Ms(loaded.EndTimeTo), Ms(saved.EndTimeTo));
  EXPECT_EQ(loaded.PostalCode, "01067");
  EXPECT_EQ(loaded.MaxDistance, saved.MaxDistance);
  EXPECT_EQ(loaded.FeedbackScoreMin, saved.FeedbackScoreMin);
  EXPECT_TRUE(loaded.LocatedIn);
  EXPECT_FALSE(loaded.AvailableIn);
  EXPECT_EQ(loaded.Plattform, 3);
  EXPECT_EQ(loaded.Country, 5);
  EXPECT_TRUE(next.findChild<QComboBox*>("CbxCountry")->isEnabled());
  EXPECT_TRUE(next.findChild<TDateTimeField*>("EdtEndTimeFrom")->isEnabled());

  // An exact phrase loses its enclosing quotation marks on the way through the settings file.
  EXPECT_EQ(next.findChild<THistoryComboBox*>("CbxSearchText")->Entries(),
            (QStringList{"lego technic", "exakte phrase", "mit Ümlaut"}));
  EXPECT_EQ(next.findChild<THistoryComboBox*>("CbxSeller")->Entries(), QStringList{"oma_erna"});
  EXPECT_EQ(next.findChild<THistoryComboBox*>("CbxExcludeSeller")->Entries(), (QStringList{"spammer;dealer", "händler"}));
  EXPECT_EQ(next.findChild<THistoryComboBox*>("CbxSearchText")->itemText(3), "[Einträge löschen]");
}

TEST_F(SettingsTest, KeysAreWrittenInTheirFixedOrder) {
  TkivIniFile ini(IniPath(), kGerman);
  Panel.SelectCategory("Modellbahn", 180250);
  Panel.SaveSettings(ini);
  // ReadSection lists the keys in the order they were written, and the order is fixed. Keywords
  // and the best-offer box have no key.
  EXPECT_EQ(ini.ReadSection("FrmMain"),
            (QStringList{"ChkIncludeDescription", "ChkTippfehler", "CbxCategory", "CategoryId", "CbxSeller",
                         "CbxExcludeSeller", "CbxPlattform", "CbxCountry", "ChkAvailableIn", "ChkLocatedIn", "EdtPriceMin",
                         "EdtPriceMax", "EdtMinQuantity", "EdtMaxQuantity", "ChkPayPal", "ChkLocalPickUpOnly",
                         "ChkTopRatedSellerOnly", "ChkFreeShipping", "CbxItemCondition", "CbxItemType",
                         "CbxSellerBusinessType", "CbxBidRange", "CbxEndDate", "EdtEndTimeFrom", "EdtEndTimeTo",
                         "EdtPostalCode", "EdtMaxDistance", "EdtFeedbackScoreMin"}));
}

TEST_F(SettingsTest, TheFirstCategoryDropsItsNumber) {
  TkivIniFile ini(IniPath(), kGerman);
  Panel.SelectCategory("Modellbahn", 180250);
  Panel.SaveSettings(ini);
  Box("CbxCategory")->setCurrentIndex(0);
  // Selecting the first category again and saving removes the CategoryId key and writes the text
  // "Alle". The "?" default would show a missing key.
  Panel.SaveSettings(ini);
  EXPECT_FALSE(ini.ValueExists("FrmMain", "CategoryId"));
  EXPECT_EQ(ini.ReadString("FrmMain", "CbxCategory", "?"), "Alle");
}

TEST_F(SettingsTest, HistoriesStopAtTheFirstGapAndOldEntriesAreErased) {
  {
    TkivIniFile ini(IniPath(), kGerman);
    // The history keys count from "0". The gap at "2" ends the reading, so "vier" is never loaded.
    ini.WriteString("CbxSearchText", "0", "eins");
    ini.WriteString("CbxSearchText", "1", "zwei");
    ini.WriteString("CbxSearchText", "3", "vier");
    ini.WriteString("CbxSeller", "0", "  mit Leerzeichen  ");
  }
  TkivIniFile ini(IniPath(), kGerman);
  Panel.LoadSettings(ini);
  EXPECT_EQ(History("CbxSearchText")->Entries(), (QStringList{"eins", "zwei"}));
  // Surrounding spaces are trimmed from stored entries.
  EXPECT_EQ(History("CbxSeller")->Entries(), QStringList{"mit Leerzeichen"});
  EXPECT_EQ(History("CbxExcludeSeller")->Entries(), QStringList{});
  EXPECT_EQ(History("CbxExcludeSeller")->count(), 1);

  History("CbxSearchText")->SetEntries({"neu"});
  // Saving erases the old keys, so one entry leaves only "0" in the section.
  Panel.SaveSettings(ini);
  EXPECT_EQ(ini.ReadSection("CbxSearchText"), QStringList{"0"});
}

TEST_F(SettingsTest, MissingFileGivesTheDefaults) {
  TkivIniFile ini(IniPath(), kGerman);
  Panel.LoadSettings(ini);
  const TSearchMask m = Panel.ReadMask();
  EXPECT_EQ(m.CategoryText, "Alle");
  EXPECT_EQ(m.Plattform, 0);
  EXPECT_EQ(m.Country, 0);
  EXPECT_FALSE(Panel.HasSearchRestrictions());
  EXPECT_FALSE(Box("CbxCountry")->isEnabled());
  EXPECT_FALSE(Date("EdtEndTimeFrom")->isEnabled());
  // Without a file nothing is appended, the first entries stay selected, and nothing counts as a
  // restriction.
  EXPECT_EQ(Box("CbxCategory")->count(), 4);
}

struct StoredCategoryCase {
  const char* name;
  const char* text;  // nullptr: no key
  const char* id;    // nullptr: no key
  const char* selected;
  int selectedId;
  int entries;
};

class StoredCategory : public SettingsTest, public ::testing::WithParamInterface<StoredCategoryCase> {};

TEST_P(StoredCategory, IsSelectedOrAppended) {
  const StoredCategoryCase& c = GetParam();
  {
    TkivIniFile ini(IniPath(), kGerman);
    // A null pointer in the case writes no key at all, which differs from an empty value.
    if (c.text) ini.WriteString("FrmMain", "CbxCategory", QString::fromUtf8(c.text));
    if (c.id) ini.WriteString("FrmMain", "CategoryId", c.id);
  }
  TkivIniFile ini(IniPath(), kGerman);
  Panel.LoadSettings(ini);
  EXPECT_EQ(Box("CbxCategory")->currentText(), QString::fromUtf8(c.selected));
  EXPECT_EQ(Panel.ReadMask().CategoryId, c.selectedId);
  EXPECT_EQ(Box("CbxCategory")->count(), c.entries);
}

// A known text without a number takes that entry's number. A stored number overrules the entry's,
// so "Bücher" with 999 is appended as a fifth entry. An empty text falls back to "Alle" with
// number 0, whatever the stored number.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredCategory,
    ::testing::Values(StoredCategoryCase{"Missing", nullptr, nullptr, "Alle", 0, 4},
                      StoredCategoryCase{"AmongTheEntries", "Bücher", "267", "Bücher", 267, 4},
                      StoredCategoryCase{"AmongTheEntriesWithoutNumber", "Bücher", nullptr, "Bücher", 267, 4},
                      // The stored number is the category searched; the name alone picks no other.
                      StoredCategoryCase{"NameOfAnEntryWithAnotherNumber", "Bücher", "999", "Bücher", 999, 5},
                      StoredCategoryCase{"PickedInTheDialog", "Modellbahn", "180250", "Modellbahn", 180250, 5},
                      StoredCategoryCase{"PickedWithoutNumber", "Modellbahn", nullptr, "Modellbahn", 0, 5},
                      StoredCategoryCase{"EmptyText", "", "5", "Alle", 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct PositionCase {
  const char* name;
  const char* key;
  const char* stored;
  int selected;
};

class StoredPosition : public SettingsTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(StoredPosition, OutsideTheListSelectsTheFirstEntry) {
  const PositionCase& c = GetParam();
  {
    TkivIniFile ini(IniPath(), kGerman);
    ini.WriteString("FrmMain", c.key, c.stored);
  }
  TkivIniFile ini(IniPath(), kGerman);
  Panel.LoadSettings(ini);
  EXPECT_EQ(Box(c.key)->currentIndex(), c.selected);
}

// Stored positions outside the list select the first entry. The marketplace has 18 items, so 17 is
// the last valid one and 18 is beyond it. "de" cannot be read as a number, and the item type list
// has 4 items, so 4 is beyond it.
INSTANTIATE_TEST_SUITE_P(Table, StoredPosition,
                         ::testing::Values(PositionCase{"CountryInside", "CbxCountry", "7", 7},
                                           PositionCase{"CountryBeyond", "CbxCountry", "100000", 0},
                                           PositionCase{"CountryNegative", "CbxCountry", "-1", 0},
                                           PositionCase{"MarketplaceInside", "CbxPlattform", "17", 17},
                                           PositionCase{"MarketplaceBeyond", "CbxPlattform", "18", 0},
                                           PositionCase{"MarketplaceUnreadable", "CbxPlattform", "de", 0},
                                           PositionCase{"ListingTypeBeyond", "CbxItemType", "4", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Labels and check boxes get at least the room their texts need.
void ExpectTextsWhole(TSearchMaskPanel& panel) {
  for (QWidget* widget : panel.findChildren<QWidget*>()) {
    // Only visible labels and check boxes are checked, each against its minimum size hint in both
    // width and height.
    if (!widget->isVisible() || !(qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget))) continue;
    EXPECT_GE(widget->width(), widget->minimumSizeHint().width()) << widget->objectName().toStdString();
    EXPECT_GE(widget->height(), widget->minimumSizeHint().height()) << widget->objectName().toStdString();
  }
}

TEST_F(PanelTest, EveryTextIsWholeAtTheDesignWidth) {
  Panel.SetExclusionWarningVisible(true);
  Panel.resize(1005, Panel.sizeHint().height());
  Panel.show();
  QApplication::processEvents();
  ExpectTextsWhole(Panel);
  // At the design width the mask fits without a horizontal scroll bar.
  EXPECT_FALSE(Panel.findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
  // A picture is saved only when VIRELO_SCREENSHOTS names a folder.
  if (const QString folder = qEnvironmentVariable("VIRELO_SCREENSHOTS"); !folder.isEmpty())
    Panel.grab().save(QDir(folder).filePath("search_mask_panel.png"));
}

TEST_F(PanelTest, ANarrowWindowScrollsTheMaskSidewaysInsteadOfSqueezingIt) {
  Panel.show();
  Panel.resize(1005, Panel.sizeHint().height());
  const int designHeight = Panel.sizeHint().height();
  Panel.resize(830, designHeight);
  QApplication::processEvents();
  // At 830 pixels wide the mask scrolls sideways, and the height hint grows by the room the scroll
  // bar takes.
  EXPECT_GT(Panel.sizeHint().height(), designHeight);  // room for the scroll bar
  Panel.resize(830, Panel.sizeHint().height());
  QApplication::processEvents();
  EXPECT_TRUE(Panel.findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
  ExpectTextsWhole(Panel);
  // The panel can go at least as narrow as 830 pixels; the scroll area takes the rest.
  EXPECT_LE(Panel.minimumSizeHint().width(), 830);
}

// The widget that Tab moves to from `from`, as the focus chain gives it.
QWidget* NextByTab(QWidget* from) {
  // Follows the focus chain the way Tab does: it skips widgets without tab focus, with a focus
  // proxy, disabled or hidden. It stops at the start widget after a full round, so the loop always
  // ends.
  QWidget* next = from->nextInFocusChain();
  while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || next->focusProxy() || !next->isEnabled() ||
                          !next->isVisible()))
    next = next->nextInFocusChain();
  return next;
}

TEST_F(PanelTest, TouchModeMakesTheFieldsTallerAndGoesBack) {
  const int desktopHeight = Panel.sizeHint().height();
  Panel.SetTouchMode(true);
  EXPECT_GT(Panel.sizeHint().height(), desktopHeight);
  for (const char* name : {"CbxSearchText", "EdtPriceMin", "ChkPayPal", "EdtEndTimeFrom", "CbxSellerBusinessType"})
    EXPECT_GE(Get(name)->minimumHeight(), 32) << name;
  Panel.resize(1005, Panel.sizeHint().height());
  if (const QString folder = qEnvironmentVariable("VIRELO_SCREENSHOTS"); !folder.isEmpty())
    Panel.grab().save(QDir(folder).filePath("search_mask_panel_touch.png"));
  Panel.SetTouchMode(false);
  EXPECT_EQ(Panel.sizeHint().height(), desktopHeight);
  Panel.resize(1005, Panel.sizeHint().height());
  Panel.show();
  QApplication::processEvents();
  ExpectTextsWhole(Panel);
}

TEST_F(PanelTest, TabGoesAlongTheRows) {
  // The time range and ChkLocatedIn enable the date fields and the country box, so these take part
  // in the chain.
  Box("CbxEndDate")->setCurrentIndex(15);
  Check("ChkLocatedIn")->setChecked(true);
  Panel.show();
  const char* order[] = {"CbxSearchText", "BtnSearchAssistant", "CbxPlattform", "ChkIncludeDescription", "ChkTippfehler",
                         "CbxCategory", "BtnSelectCategory", "EdtPriceMin", "EdtPriceMax", "CbxItemType",
                         "CbxItemCondition", "CbxBidRange", "ChkFreeShipping", "ChkPayPal", "CbxEndDate",
                         "EdtEndTimeFrom", "EdtEndTimeTo", "EdtMinQuantity", "EdtMaxQuantity", "ChkLocalPickUpOnly",
                         "ChkBestOfferOnly", "ChkLocatedIn", "ChkAvailableIn", "CbxCountry", "EdtPostalCode",
                         "EdtMaxDistance", "CbxSeller", "CbxExcludeSeller", "CbxSellerBusinessType",
                         "EdtFeedbackScoreMin", "ChkTopRatedSellerOnly"};
  QAction assistant("Assistent");
  QAction category("Kategorie");
  Panel.SetSmallButtonActions(&assistant, &category);
  for (size_t i = 1; i < std::size(order); ++i) {
    QWidget* expected = Get(order[i]);
    // Compound controls take focus through their proxy, so the expected widget and the start of
    // each step are both compared by proxy.
    if (expected->focusProxy()) expected = expected->focusProxy();
    EXPECT_EQ(NextByTab(Get(order[i - 1])->focusProxy() ? Get(order[i - 1])->focusProxy() : Get(order[i - 1])), expected)
        << order[i - 1] << " -> " << order[i];
  }
}

}  // namespace
