/*
 * Derives the saved-search dialog's captions and the enabling of its controls from the mode and a
 * few input flags alone.
 */
#include "data/save_searches_rules.h"

TSaveSearchesCaptions SaveSearchesCaptions(TDialogMode mode) {
  if (mode == TDialogMode::dmSave)
    return {QStringLiteral("Sucheinstellungen speichern"), QStringLiteral("Speichern")};
  return {QStringLiteral("Sucheinstellungen laden"), QStringLiteral("Laden && Suchen")};
}

TSaveSearchesEnabled SaveSearchesEnabled(const TSaveSearchesInput& in) {
  TSaveSearchesEnabled enabled;
  enabled.EdtTxt = in.SaveNew;
  if (in.Mode == TDialogMode::dmSave) {
    // Saving as new needs a name and overwriting needs a row: SaveNew with an empty name disables
    // OK even when a row is focused.
    enabled.BtnOK = in.SaveNew ? !in.NameEmpty : in.HasFocusedRow;
  } else {
    enabled.BtnOK = in.HasFocusedRow;
    enabled.BtnLoad = in.HasFocusedRow;
  }
  enabled.BtnDelete = in.HasFocusedRow;
  return enabled;
}
