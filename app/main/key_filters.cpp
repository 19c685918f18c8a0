/*
 * Turns key presses into the character codes the shared typed-character rules expect, and applies
 * those rules to number fields. TNumberKeyFilter checks each key press, and each committed
 * input-method string, against the field's current text. Returning true from eventFilter swallows
 * the event before the QLineEdit sees it. TDeleteSelectsFirstFilter does the same for the Delete
 * key on a combo box.
 */
#include "app/main/key_filters.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "search/typed_char_filter.h"

std::optional<char16_t> TypedChar(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace:
      return kCharBackspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
      return std::nullopt;
    default:
      break;
  }
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers & Qt::ControlModifier) {
    // Ctrl with a letter gives its control code: Ctrl+A gives 1, Ctrl+V gives Key_V minus Key_A
    // plus 1, that is 22.
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) return static_cast<char16_t>(event.key() - Qt::Key_A + 1);
    return std::nullopt;
  }
  if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  const QString text = event.text();
  // An empty text or DEL (127) types nothing.
  if (text.isEmpty() || text.at(0).unicode() == 127) return std::nullopt;
  return text.at(0).unicode();
}

TNumberKeyFilter::TNumberKeyFilter(TKind kind, QLocale locale, QObject* parent)
    : QObject(parent), FKind(kind), FLocale(std::move(locale)) {}

bool TNumberKeyFilter::Accepts(char16_t typed, const QString& fieldText) const {
  if (FKind == TKind::WholeNumber) return AcceptDigitChar(typed);
  const QString separator = FLocale.decimalPoint();
  // A locale without a decimal point falls back to '.', and only the separator's first character
  // is passed on.
  return AcceptPriceChar(typed, fieldText, separator.isEmpty() ? QChar(u'.') : separator.at(0));
}

bool TNumberKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  const auto* edit = qobject_cast<QLineEdit*>(watched);
  QString text = edit ? edit->text() : QString();
  if (event->type() == QEvent::KeyPress) {
    const std::optional<char16_t> typed = TypedChar(*static_cast<QKeyEvent*>(event));
    // Keys that type no character pass through; a refused character is swallowed.
    return typed && !Accepts(*typed, text);
  }
  // Characters composed by an input method (dead keys, compose sequences) take the same rules.
  if (event->type() == QEvent::InputMethod) {
    for (const QChar c : static_cast<QInputMethodEvent*>(event)->commitString()) {
      // Each committed character is judged against the text plus the characters before it, as if
      // typed one after another; one refusal drops the whole commit.
      if (!Accepts(c.unicode(), text)) return true;
      text += c;
    }
  }
  return false;
}

bool TDeleteSelectsFirstFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Delete) return false;
  auto* box = qobject_cast<QComboBox*>(watched);
  // Without items the Delete press goes on to the box unchanged.
  if (!box || box->count() == 0) return false;
  box->setCurrentIndex(0);
  return true;
}
