/*
 * A date-and-time entry that can be empty: a line edit with a drop-down button, and a popup frame
 * holding a calendar and a time edit. The value lives in FValue, and an invalid QDateTime means
 * empty. Each programmatic change goes through SetDateTime, which rewrites the text and emits
 * ValueChanged only when the value differs. Typed text is parsed on every edit by TakeTypedText
 * and normalised when editing ends by Commit. The popup commits pending text before it opens and
 * writes its choice back through TakeCalendarChoice.
 */
#include "app/main/date_time_field.h"

#include <algorithm>

#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Every value at or below 0, not only 0 itself, becomes an invalid QDateTime, i.e. an empty field.
QDateTime ToQDateTime(platform::TDateTime value) {
  if (value <= 0) return {};
  const platform::DateTimeParts p = platform::DecodeDateTime(value);
  return QDateTime(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second, p.MilliSecond));
}

// An invalid value becomes 0, so empty survives the round trip through ToQDateTime.
platform::TDateTime FromQDateTime(const QDateTime& value) {
  if (!value.isValid()) return 0;
  const QDate d = value.date();
  const QTime t = value.time();
  return platform::EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

// The popup is a child frame with Qt::Popup, so it shows as its own top-level window that Qt
// closes on a click outside it.
TDateTimeField::TDateTimeField(QWidget* parent, QLocale locale)
    : QWidget(parent), FLocale(std::move(locale)), FEdit(new QLineEdit(this)), FButton(new QToolButton(this)),
      FPopup(new QFrame(this, Qt::Popup)), FCalendar(new QCalendarWidget(FPopup)), FTime(new QTimeEdit(FPopup)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FEdit);
  layout->addWidget(FButton);
  setFocusProxy(FEdit);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The filter on the edit opens the popup on Alt+Down and F4; see eventFilter.
  FEdit->installEventFilter(this);
  FButton->setArrowType(Qt::DownArrow);
  // The button takes no focus, so clicking it leaves the keyboard focus in the text field.
  FButton->setFocusPolicy(Qt::NoFocus);
  FButton->setToolTip(QStringLiteral("Kalender öffnen (Alt+Pfeil nach unten)"));
  connect(FButton, &QToolButton::clicked, this, &TDateTimeField::ShowPopup);
  // editingFinished normalises the text. textEdited fires only for user typing and not for
  // setText, so ShowText never loops back into TakeTypedText.
  connect(FEdit, &QLineEdit::editingFinished, this, &TDateTimeField::Commit);
  connect(FEdit, &QLineEdit::textEdited, this, &TDateTimeField::TakeTypedText);

  FPopup->setFrameShape(QFrame::StyledPanel);
  FCalendar->setLocale(FLocale);
  FCalendar->setFirstDayOfWeek(FLocale.firstDayOfWeek());
  FCalendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
  FCalendar->setGridVisible(false);
  FTime->setLocale(FLocale);
  // The time edit shows hours and minutes only, matching the time part of DisplayFormat.
  FTime->setDisplayFormat(QStringLiteral("HH:mm"));
  auto* now = new QPushButton(QStringLiteral("Jetzt"), FPopup);
  auto* clear = new QPushButton(QStringLiteral("Leeren"), FPopup);
  auto* ok = new QPushButton(QStringLiteral("OK"), FPopup);
  // The object names let the buttons be found with findChild.
  now->setObjectName(QStringLiteral("BtnNow"));
  clear->setObjectName(QStringLiteral("BtnClear"));
  ok->setObjectName(QStringLiteral("BtnOk"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel(QStringLiteral("Uhrzeit"), FPopup));
  buttons->addWidget(FTime);
  buttons->addStretch(1);
  buttons->addWidget(now);
  buttons->addWidget(clear);
  buttons->addWidget(ok);
  auto* popupLayout = new QVBoxLayout(FPopup);
  popupLayout->setContentsMargins(4, 4, 4, 4);
  popupLayout->addWidget(FCalendar);
  popupLayout->addLayout(buttons);
  // "Jetzt" and "Leeren" take effect at once and close the popup without "OK".
  connect(now, &QPushButton::clicked, this, [this] {
    SetNow();
    FPopup->hide();
  });
  connect(clear, &QPushButton::clicked, this, [this] {
    Clear();
    FPopup->hide();
  });
  connect(ok, &QPushButton::clicked, this, &TDateTimeField::TakeCalendarChoice);
  // activated (double click or Enter in the calendar) counts the same as "OK".
  connect(FCalendar, &QCalendarWidget::activated, this, &TDateTimeField::TakeCalendarChoice);
}

// The locale's short date is widened to a four-digit year. For example, "dd.MM.yy" becomes
// "dd.MM.yyyy HH:mm".
QString TDateTimeField::DisplayFormat() const {
  QString date = FLocale.dateFormat(QLocale::ShortFormat);
  // The check keeps a format that already has "yyyy" from turning into "yyyyyyyy".
  if (!date.contains(QStringLiteral("yyyy"))) date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return date + QStringLiteral(" HH:mm");
}

QDateTime TDateTimeField::ParseText(const QString& text) const {
  QString date = FLocale.dateFormat(QLocale::ShortFormat);
  // "d" and "M" also accept one-digit days and months. With "dd.MM.yy", "5.3.2024 9:05" is read
  // with "d.M.yyyy H:mm".
  date.replace(QStringLiteral("dd"), QStringLiteral("d")).replace(QStringLiteral("MM"), QStringLiteral("M"));
  if (!date.contains(QStringLiteral("yyyy"))) date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  // simplified collapses runs of blanks, so "1.2.2024   10:00" matches the single space of the
  // format.
  const QString trimmed = text.simplified();
  // Time with seconds, then without, then none; the first pattern that parses wins. A date alone
  // gives midnight.
  for (const QString& time : {QStringLiteral(" H:mm:ss"), QStringLiteral(" H:mm"), QString()}) {
    const QDateTime value = FLocale.toDateTime(trimmed, date + time);
    if (value.isValid()) return value;
  }
  return {};
}

platform::TDateTime TDateTimeField::Value() const { return FromQDateTime(FValue); }

void TDateTimeField::SetValue(platform::TDateTime value) { SetDateTime(ToQDateTime(value)); }

void TDateTimeField::Clear() { SetDateTime({}); }

void TDateTimeField::SetNow() { SetDateTime(QDateTime::currentDateTime()); }

void TDateTimeField::SetDateTime(const QDateTime& value) {
  const bool changed = value != FValue;
  FValue = value;
  // The text is rewritten even when the value is unchanged, so rejected or unnormalised input is
  // replaced.
  ShowText();
  if (changed) emit ValueChanged();
}

void TDateTimeField::ShowText() { FEdit->setText(FValue.isValid() ? FLocale.toString(FValue, DisplayFormat()) : QString()); }

void TDateTimeField::Commit() {
  const QString text = FEdit->text().trimmed();
  if (text.isEmpty()) return Clear();
  // Text equal to the display form is not parsed again. Parsing would drop the seconds of a value
  // such as SetNow's and emit a needless ValueChanged.
  if (FValue.isValid() && text == FLocale.toString(FValue, DisplayFormat())) return;
  const QDateTime typed = ParseText(text);
  if (typed.isValid())
    SetDateTime(typed);
  else
    ShowText();
}

// A date typed in full counts at once, before the field is left (a search started by a key
// reads it); the text is put into its regular form only when the field is left.
void TDateTimeField::TakeTypedText(const QString& text) {
  // Empty text counts as a cleared field. Partial text that does not parse leaves FValue as it is.
  // The text is not rewritten here, so the cursor stays where it is.
  const QDateTime typed = text.trimmed().isEmpty() ? QDateTime() : ParseText(text);
  if ((typed.isValid() || text.trimmed().isEmpty()) && typed != FValue) {
    FValue = typed;
    emit ValueChanged();
  }
}

// Commit comes first, so the calendar shows what was typed. An empty field shows today, with the
// time at 00:00.
void TDateTimeField::ShowPopup() {
  if (!isEnabled()) return;
  Commit();
  const QDateTime shown = FValue.isValid() ? FValue : QDateTime::currentDateTime();
  FCalendar->setSelectedDate(shown.date());
  FTime->setTime(FValue.isValid() ? FValue.time() : QTime(0, 0));
  FPopup->adjustSize();
  const QRect screen = (this->screen() ? this->screen() : QApplication::primaryScreen())->availableGeometry();
  QPoint at = mapToGlobal(QPoint(0, height()));
  // If the popup would reach below the screen, it opens above the field instead.
  if (at.y() + FPopup->height() > screen.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - FPopup->height());
  // The upper bound is never below screen.left(). A popup wider than the screen would otherwise
  // give std::clamp a high bound below its low bound; here it is pinned to the left edge.
  at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() - FPopup->width())));
  FPopup->move(at);
  FPopup->show();
  FCalendar->setFocus();
}

void TDateTimeField::TakeCalendarChoice() {
  SetDateTime(QDateTime(FCalendar->selectedDate(), FTime->time()));
  FPopup->hide();
  FEdit->setFocus();
}

bool TDateTimeField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEdit && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Both keys open the popup, and returning true keeps the key from reaching the edit.
    const bool altDown = key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier);
    if (altDown || key->key() == Qt::Key_F4) {
      ShowPopup();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TDateTimeField::changeEvent(QEvent* event) {
  // Disabling the field also hides an open popup.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) FPopup->hide();
  QWidget::changeEvent(event);
}

// The minimum equals the hint, so layouts never squeeze the field below the width of its text.
QSize TDateTimeField::minimumSizeHint() const { return sizeHint(); }

QSize TDateTimeField::sizeHint() const {
  const QFontMetrics metrics(FEdit->font());
  // The width is measured on one fixed date-time in the display format, plus 14 and the button's
  // width. The height is the edit's own.
  const int text = metrics.horizontalAdvance(FLocale.toString(QDateTime(QDate(2028, 12, 28), QTime(20, 58)), DisplayFormat()));
  const QSize edit = FEdit->sizeHint();
  return {text + 14 + FButton->sizeHint().width(), edit.height()};
}
