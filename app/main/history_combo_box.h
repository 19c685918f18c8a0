// An editable combo box whose drop-down list holds the texts searched last and, as its last
// item, the entry "[Einträge löschen]" that empties the list after a confirmation.
#pragma once

#include <QComboBox>
#include <QStringList>

#include "search/history_list.h"

class THistoryComboBox : public QComboBox {
  Q_OBJECT
 public:
  static inline const QString& ClearEntry = kClearHistoryEntry;  // "[Einträge löschen]"

  explicit THistoryComboBox(QWidget* parent = nullptr);

  // The history entries, most recent first, without the clearing entry.
  QStringList Entries() const;
  // Replaces the entries; the clearing entry follows them. The box's text stays.
  void SetEntries(const QStringList& entries);
  bool IsListOpen() const;

  void showPopup() override;

 signals:
  // The clearing entry was chosen; the receiver asks and answers with ConfirmClear.
  void ClearRequested();

 public slots:
  // Yes empties the list; in both cases the box shows the text it had before the choice.
  void ConfirmClear(bool yes);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Chosen(int index);

  QString FLastCbxText;
};
