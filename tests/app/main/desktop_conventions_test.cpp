// The main window as a desktop expects it: its identity matches the installed desktop entry, the
// keyboard walks the search mask in reading order, and assistive technology hears every control
// by its label.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>

#include "app/main/application_identity.h"
#include "app/main/date_time_field.h"
#include "case_name.h"
#include "gui_fixture.h"

namespace {

// The installed desktop entry as the build configured it.
QString DesktopEntryValue(const QString& key) {
  QFile file(QStringLiteral(VIRELO_PACKAGING_BUILD_DIR "/de.virelo.Virelo.desktop"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QStringLiteral("<no desktop entry>");
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.startsWith(key.toUtf8() + '=')) return QString::fromUtf8(line.mid(key.size() + 1));
  return QString();
}

TEST(ApplicationIdentity, MatchesTheDesktopEntry) {
  SetUpApplicationIdentity();
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("de.virelo.Virelo"));
  // Qt gives the X11 window the application name as its class.
  EXPECT_EQ(DesktopEntryValue(QStringLiteral("StartupWMClass")), QApplication::applicationName());
  EXPECT_EQ(DesktopEntryValue(QStringLiteral("Icon")), QGuiApplication::desktopFileName());
  EXPECT_EQ(DesktopEntryValue(QStringLiteral("Exec")), QStringLiteral("virelo"));
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  EXPECT_FALSE(QApplication::windowIcon().pixmap(48, 48).isNull()) << "the SVG icon draws";
}

TEST(ApplicationIdentity, MainWindowCarriesTheIcon) {
  SetUpApplicationIdentity();
  TWindowFixture f;
  TFrmMain& w = f.Open();
  EXPECT_FALSE(w.windowIcon().isNull());
  EXPECT_EQ(w.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

// The control a focused part belongs to: a combo box's line edit and the date field's text field
// stand for their control.
QWidget* ControlOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (qobject_cast<QComboBox*>(w) || qobject_cast<TDateTimeField*>(w)) return w;
  return widget;
}

// Every control of the mask switched on: the end-time fields take part, the country box is open.
TFrmMain& OpenWithEveryControlEnabled(TWindowFixture& f) {
  TFrmMain& w = f.Open();
  w.findChild<QComboBox*>(QStringLiteral("CbxEndDate"))->setCurrentIndex(15);
  w.findChild<QCheckBox*>(QStringLiteral("ChkLocatedIn"))->setChecked(true);
  return w;
}

const QStringList kReadingOrder{
    // keywords, marketplace; scope, category
    "CbxSearchText", "BtnSearchAssistant", "CbxPlattform", "ChkIncludeDescription", "ChkTippfehler", "CbxCategory",
    "BtnSelectCategory",
    // then column by column: price and listing, end and quantity, location, seller
    "EdtPriceMin", "EdtPriceMax", "CbxItemType", "CbxItemCondition", "CbxBidRange", "ChkFreeShipping", "ChkPayPal",
    "CbxEndDate", "EdtEndTimeFrom", "EdtEndTimeTo", "EdtMinQuantity", "EdtMaxQuantity", "ChkLocalPickUpOnly",
    "ChkBestOfferOnly", "ChkLocatedIn", "ChkAvailableIn", "CbxCountry", "EdtPostalCode", "EdtMaxDistance", "CbxSeller",
    "CbxExcludeSeller", "CbxSellerBusinessType", "EdtFeedbackScoreMin", "ChkTopRatedSellerOnly"};

TEST(SearchMaskKeyboard, TabWalksTheMaskInReadingOrder) {
  TWindowFixture f;
  TFrmMain& w = OpenWithEveryControlEnabled(f);
  w.findChild<QWidget*>(QStringLiteral("CbxSearchText"))->setFocus();
  QStringList visited;
  for (qsizetype i = 0; i < kReadingOrder.size(); ++i) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    visited << ControlOf(focus)->objectName();
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  EXPECT_EQ(visited.join(QLatin1Char(' ')).toStdString(), kReadingOrder.join(QLatin1Char(' ')).toStdString());
}

TEST(SearchMaskKeyboard, ShiftTabWalksBack) {
  TWindowFixture f;
  TFrmMain& w = OpenWithEveryControlEnabled(f);
  w.findChild<QWidget*>(kReadingOrder.last())->setFocus();
  QStringList visited;
  for (qsizetype i = 0; i < kReadingOrder.size(); ++i) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    visited.prepend(ControlOf(focus)->objectName());
    QTest::keyClick(focus, Qt::Key_Backtab);
  }
  EXPECT_EQ(visited.join(QLatin1Char(' ')).toStdString(), kReadingOrder.join(QLatin1Char(' ')).toStdString());
}

struct NameCase {
  const char* control;
  const char* name;
};

class AccessibleName : public ::testing::TestWithParam<NameCase> {};

// What a screen reader announces as the control's name. Qt on Linux gives a fixed-list combo box
// its selected entry as name and names the box through the "labelled by" relation to its label.
QString HeardName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  if (!accessible) return QString();
  const auto* box = qobject_cast<QComboBox*>(widget);
  if (box && !box->isEditable()) {
    const auto labels = accessible->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
  }
  return accessible->text(QAccessible::Name);
}

// The name is heard on the control and on the part that takes the focus when Tab reaches it.
TEST_P(AccessibleName, IsTheLabel) {
  const NameCase& c = GetParam();
  TWindowFixture f;
  TFrmMain& w = OpenWithEveryControlEnabled(f);
  auto* control = w.findChild<QWidget*>(QString::fromUtf8(c.control));
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(HeardName(control).toStdString(), c.name);
  control->setFocus();
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(HeardName(focused).toStdString(), c.name) << focused->metaObject()->className();
}

INSTANTIATE_TEST_SUITE_P(
    Table, AccessibleName,
    ::testing::Values(NameCase{"CbxSearchText", "Suchbegriff(e)"},
                      NameCase{"BtnSearchAssistant", "Suchbegriffs-Assistent aufrufen"},
                      NameCase{"CbxPlattform", "Plattform"},
                      NameCase{"ChkIncludeDescription", "Auch in Beschreibung & Untertitel suchen"},
                      NameCase{"ChkTippfehler", "Tippfehlersuche"}, NameCase{"CbxCategory", "Kategorie"},
                      NameCase{"BtnSelectCategory", "Erweiterte Kategorieauswahl"},
                      NameCase{"EdtPriceMin", "Preis von"}, NameCase{"EdtPriceMax", "Preis bis"},
                      NameCase{"CbxItemType", "Angebotstyp"}, NameCase{"CbxItemCondition", "Artikelzustand"},
                      NameCase{"CbxBidRange", "Anzahl Gebote"}, NameCase{"ChkFreeShipping", "Kostenloser Versand"},
                      NameCase{"ChkPayPal", "PayPal"}, NameCase{"CbxEndDate", "Angebotsende"},
                      NameCase{"EdtEndTimeFrom", "Angebotsende von"}, NameCase{"EdtEndTimeTo", "Angebotsende bis"},
                      NameCase{"EdtMinQuantity", "Verfügbare Menge"}, NameCase{"EdtMaxQuantity", "Verfügbare Menge bis"},
                      NameCase{"ChkLocalPickUpOnly", "Abholung möglich"}, NameCase{"ChkBestOfferOnly", "Preisvorschlag"},
                      NameCase{"ChkLocatedIn", "Artikelstandort"}, NameCase{"ChkAvailableIn", "Artikelverfügbarkeit"},
                      NameCase{"CbxCountry", "Land"}, NameCase{"EdtPostalCode", "PLZ"},
                      NameCase{"EdtMaxDistance", "Umkreis"}, NameCase{"CbxSeller", "Verkäufer"},
                      NameCase{"CbxExcludeSeller", "Ausschließen"}, NameCase{"CbxSellerBusinessType", "Verkäufertyp"},
                      NameCase{"EdtFeedbackScoreMin", "Bewertungspunkte mindestens"},
                      NameCase{"ChkTopRatedSellerOnly", "Nur Verkäufer mit Top-Bewertung"}),
    [](const auto& info) { return CaseName(info.param.control); });

// Beyond the mask: whatever the keyboard reaches in the whole window is heard by a name.
TEST(AccessibleNames, EveryControlTheKeyboardReachesHasOne) {
  TWindowFixture f;
  TFrmMain& w = OpenWithEveryControlEnabled(f);
  QStringList unnamed;
  QWidget* start = w.findChild<QWidget*>(QStringLiteral("CbxSearchText"));
  QWidget* widget = start;
  do {
    const bool reachable = (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled() &&
                           !widget->focusProxy();
    if (reachable && HeardName(widget).trimmed().isEmpty())
      unnamed << QStringLiteral("%1 (%2)").arg(widget->objectName(), QString::fromUtf8(widget->metaObject()->className()));
    widget = widget->nextInFocusChain();
  } while (widget && widget != start);
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
