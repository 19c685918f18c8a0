/*
 * Writes a batch of pictures into the table, with the view's painting off for the whole batch
 * through a scoped guard. Each written row is found in the model by its Nr; while the grid is
 * detached, RowOf gives -1 and PictureChanged emits nothing. The focused source row is read before
 * the writes and focused again only if they moved it.
 */
#include "app/main/picture_hand_over.h"

#include "widgets/grid/grid_view.h"
#include "app/main/result_grid.h"
#include "data/result_table.h"

namespace {

// Suspends the painting of a widget for a scope, also when the scope is left by an exception.
class TRepaintSuspension {
 public:
  // Keeps the earlier updates state, so the destructor restores that state and does not simply
  // switch painting on.
  explicit TRepaintSuspension(QWidget* widget) : FWidget(widget), FWasEnabled(widget->updatesEnabled()) {
    FWidget->setUpdatesEnabled(false);
  }
  ~TRepaintSuspension() { FWidget->setUpdatesEnabled(FWasEnabled); }
  TRepaintSuspension(const TRepaintSuspension&) = delete;
  TRepaintSuspension& operator=(const TRepaintSuspension&) = delete;

 private:
  QWidget* FWidget;
  bool FWasEnabled;
};

}  // namespace

void HandOverPictures(TResultGrid& grid, TResultTable& table, std::span<TPictureWork> batch,
                      const std::function<bool()>& terminated) {
  TRepaintSuspension suspended(grid.View);
  const int focused = grid.FocusedSourceRow();
  TResultGridModel& model = *grid.Results();
  WritePictureBatch(
      batch, [&table](const std::string& nr) { return table.LocateForEdit(nr); }, terminated,
      [&model](const TResultRow& row) { model.PictureChanged(model.RowOf(row.Nr)); });
  if (focused >= 0 && grid.FocusedSourceRow() != focused) grid.View->FocusSourceRow(focused);
}
