// Event filters of the search mask: the typed-character rules of the number fields and the
// Delete key that puts a fixed list back on its first item.
#pragma once

#include <QLocale>
#include <QObject>
#include <optional>

class QKeyEvent;

// The character a key press types as the number fields' rules count it: printable text as
// itself, backspace as 8, Ctrl with a letter as that letter's control code. Nothing for keys
// that type no character (cursor keys, Delete, Tab, Enter, Escape, Insert, Alt shortcuts).
std::optional<char16_t> TypedChar(const QKeyEvent& event);

// Installed on a QLineEdit: discards every typed character its rule refuses. Pasted text is not
// filtered (Ctrl+V passes as a key, the text it inserts is not looked at).
class TNumberKeyFilter : public QObject {
  Q_OBJECT
 public:
  enum class TKind { Price, WholeNumber };
  TNumberKeyFilter(TKind kind, QLocale locale, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Accepts(char16_t typed, const QString& fieldText) const;

  TKind FKind;
  QLocale FLocale;
};

// Installed on a QComboBox: the Delete key selects the first item.
class TDeleteSelectsFirstFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
