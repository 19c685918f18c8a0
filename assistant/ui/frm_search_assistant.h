// TFrmSearchAssistant ("Suchbegriffs-Assistent"): composes eBay's keyword syntax from words that
// must occur, words that must not occur and up to three lines of alternative spellings. Opening
// it with a keyword text takes that text apart into the five lines.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "assistant/keyword_syntax.h"

class QLineEdit;
class QPushButton;

class TFrmSearchAssistant : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 21;

  explicit TFrmSearchAssistant(QWidget* parent = nullptr);

  // Reading composes the keyword text from the lines; writing splits a text into them.
  QString SearchText() const;
  void SetSearchText(const QString& text);

  TKeywordLines Lines() const;

 signals:
  // "Hilfe": the manual should open at this help context.
  void HelpRequested(int helpContext);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void EdtIncludePropertiesChange();
  void BtnHelpClick();
  void CentreOnScreen();

  QLineEdit* EdtInclude;
  QLineEdit* EdtExclude;
  QLineEdit* EdtSpelling1;
  QLineEdit* EdtSpelling2;
  QLineEdit* EdtSpelling3;
  QPushButton* BtnOK;
  QPushButton* BtnCancel;
  QPushButton* BtnHelp;
};

// The main window's assistant command: opens a new assistant over `keywords` and gives the
// composed text when the user confirms with OK, nothing on cancel. `openHelp` receives the dialog
// and the help context when the user asks for help.
std::optional<QString> RunSearchAssistant(QWidget* parent, const QString& keywords,
                                                 const std::function<void(QWidget*, int)>& openHelp);
