/*
 * Keeps the clearing entry as the last item below the history texts and stores the text shown
 * before a choice in FLastCbxText. The choice can come from the list, the wheel or the cursor
 * keys. ConfirmClear puts that text back once the receiver of ClearRequested has asked the user.
 * The constructor and SetEntries both leave no current item, so the box shows edit text rather
 * than a selected entry.
 */
#include "app/main/history_combo_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

THistoryComboBox::THistoryComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  // NoInsert keeps Enter from adding the typed text; the history changes only through SetEntries.
  setInsertPolicy(QComboBox::NoInsert);
  setDuplicatesEnabled(true);
  setCompleter(nullptr);
  addItem(ClearEntry);
  setCurrentIndex(-1);
  connect(this, &QComboBox::activated, this, &THistoryComboBox::Chosen);
}

QStringList THistoryComboBox::Entries() const {
  QStringList entries;
  // Stopping at i + 1 leaves out the last item, the clearing entry; with only that item the result
  // is empty.
  for (int i = 0; i + 1 < count(); ++i) entries << itemText(i);
  return entries;
}

void THistoryComboBox::SetEntries(const QStringList& entries) {
  const QString text = currentText();
  // Blocked so that clearing and refilling send no index or text signals; the text saved above is
  // put back afterwards.
  const QSignalBlocker blocker(this);
  clear();
  addItems(entries);
  addItem(ClearEntry);
  setCurrentIndex(-1);
  setEditText(text);
}

bool THistoryComboBox::IsListOpen() const { return view() && view()->isVisible(); }

void THistoryComboBox::showPopup() {
  FLastCbxText = currentText();
  QComboBox::showPopup();
}

// Choosing an item with the cursor keys while the list is closed also passes through Chosen;
// the text to come back to is the one before the keys moved.
void THistoryComboBox::keyPressEvent(QKeyEvent* event) {
  // The clearing entry's own text is never remembered, so stepping onto it does not make it the
  // text to return to.
  if (!IsListOpen() && currentText() != ClearEntry) FLastCbxText = currentText();
  QComboBox::keyPressEvent(event);
}

void THistoryComboBox::wheelEvent(QWheelEvent* event) {
  if (!IsListOpen() && currentText() != ClearEntry) FLastCbxText = currentText();
  QComboBox::wheelEvent(event);
}

void THistoryComboBox::Chosen(int index) {
  // Only the last item counts, and only when it really is the clearing entry.
  if (index == count() - 1 && itemText(index) == ClearEntry) emit ClearRequested();
}

void THistoryComboBox::ConfirmClear(bool yes) {
  if (yes) SetEntries({});
  setCurrentIndex(-1);
  setEditText(FLastCbxText);
}
