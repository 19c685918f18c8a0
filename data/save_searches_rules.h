// The rules of the saved-search dialog that need no window: its two modes, its captions and which
// of its controls are enabled.
#pragma once

#include <QString>

enum class TDialogMode { dmLoad, dmSave };

struct TSaveSearchesCaptions {
  QString Window;
  QString BtnOK;  // "&&" shows one ampersand on a button
};

TSaveSearchesCaptions SaveSearchesCaptions(TDialogMode mode);

struct TSaveSearchesInput {
  TDialogMode Mode = TDialogMode::dmLoad;
  bool SaveNew = true;         // "Als neue Sucheinstellung speichern" is selected
  bool NameEmpty = true;       // the name field holds no character at all (a blank counts)
  bool HasFocusedRow = false;  // the grid has a focused saved search
};

struct TSaveSearchesEnabled {
  bool EdtTxt = false;
  bool BtnOK = false;
  bool BtnLoad = false;
  bool BtnDelete = false;
};

// The enabling rule, applied on show, on every click of either option, on every change of the
// name and after each move of the focused row.
TSaveSearchesEnabled SaveSearchesEnabled(const TSaveSearchesInput& input);
