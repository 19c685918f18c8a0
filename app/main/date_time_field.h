// A date-and-time field that can be empty: a text field in the locale's form (short date with
// a four-digit year, hours and minutes) with a drop-down calendar that shows week numbers, a
// time field and the buttons "Jetzt", "Leeren" and "OK".
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QWidget>

#include "platform/datetime.h"

class QCalendarWidget;
class QFrame;
class QLineEdit;
class QTimeEdit;
class QToolButton;

class TDateTimeField : public QWidget {
  Q_OBJECT
 public:
  explicit TDateTimeField(QWidget* parent = nullptr, QLocale locale = QLocale());

  // Local date and time; 0 while the field is empty.
  platform::TDateTime Value() const;
  void SetValue(platform::TDateTime value);
  bool IsEmpty() const { return !FValue.isValid(); }
  void Clear();
  void SetNow();
  // Takes over text still being typed; text that does not read as a date puts the field back
  // to its value.
  void Commit();

  // The parts, for tests and for the window's focus handling.
  QLineEdit* Edit() const { return FEdit; }
  QToolButton* DropDownButton() const { return FButton; }
  QCalendarWidget* Calendar() const { return FCalendar; }
  QFrame* Popup() const { return FPopup; }
  void ShowPopup();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void ValueChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void SetDateTime(const QDateTime& value);
  void ShowText();
  void TakeCalendarChoice();
  void TakeTypedText(const QString& text);
  QString DisplayFormat() const;
  QDateTime ParseText(const QString& text) const;

  QLocale FLocale;
  QDateTime FValue;
  QLineEdit* FEdit;
  QToolButton* FButton;
  QFrame* FPopup;
  QCalendarWidget* FCalendar;
  QTimeEdit* FTime;
};

// Conversions between the program's day count and Qt's local date-time; 0 is an invalid QDateTime.
QDateTime ToQDateTime(platform::TDateTime value);
platform::TDateTime FromQDateTime(const QDateTime& value);
