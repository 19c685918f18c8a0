// The search mask panel PnlTop as the window sees it. Until the full mask arrives, a stand-in with
// only the search-text box keeps the window usable; it offers the same calls and signals.
#pragma once

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

#include "search/countries.h"
#include "search/search_mask.h"
#include "shell/kiv_ini_files.h"

// STAND-IN: replaced by TSearchMaskPanel (app/main/search_mask_panel.h) when it lands.
class TSearchMaskStandIn : public QWidget {
  Q_OBJECT
 public:
  explicit TSearchMaskStandIn(QWidget* parent = nullptr) : QWidget(parent), CbxSearchText(new QComboBox(this)) {
    setObjectName(QStringLiteral("PnlTop"));
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(QStringLiteral("Suchbegriff"), this));
    CbxSearchText->setObjectName(QStringLiteral("CbxSearchText"));
    CbxSearchText->setEditable(true);
    CbxSearchText->setMinimumWidth(320);
    CbxSearchText->installEventFilter(this);
    row->addWidget(CbxSearchText);
    row->addStretch(1);
  }
  QComboBox* CbxSearchText;
  TSearchMask ReadMask() const {
    TSearchMask mask = FMask;
    mask.SearchText = CbxSearchText->currentText();
    if (mask.CountryText.isEmpty()) mask.CountryText = CountryLabel(0);
    return mask;
  }
  void WriteMask(const TSearchMask& mask) {
    FMask = mask;
    CbxSearchText->setCurrentText(mask.SearchText);
  }
  void ResetMask() {}
  bool HasSearchRestrictions() const { return false; }
  void SetControlsEnabled(bool enabled) { CbxSearchText->setEnabled(enabled); }
  void LoadSettings(TkivIniFile&) {}
  void SaveSettings(TkivIniFile&) {}
  void SetExclusionWarningVisible(bool) {}
  void SetSmallButtonActions(QAction*, QAction*) {}

 signals:
  void SearchRequested();
  void ExclusionWarningClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit SearchRequested();
        return true;
      }
    }
    return QWidget::eventFilter(watched, event);
  }

 private:
  TSearchMask FMask;
};

using TMaskPanel = TSearchMaskStandIn;
