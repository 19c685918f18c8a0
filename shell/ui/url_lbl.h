// TUrlLbl: a label that works as a link. Drawn underlined with a hand cursor; the font colour is
// FontColor at rest, FontColorMouseMove while the mouse is over it, FontColorMouseDown while a
// button is held on it; with ActiveLbl set, FontColorActiveLbl takes the place of the rest and hover
// colours. A click (press and release on the label) emits clicked(). It may show a picture instead
// of a text (the logo link).
#pragma once

#include <QColor>
#include <QLabel>

class TUrlLbl : public QLabel {
  Q_OBJECT

 public:
  explicit TUrlLbl(QWidget* parent = nullptr);
  explicit TUrlLbl(const QString& text, QWidget* parent = nullptr);

  QColor FontColor() const { return FFontColor; }
  void SetFontColor(const QColor& color);
  QColor FontColorMouseMove() const { return FFontColorMouseMove; }
  void SetFontColorMouseMove(const QColor& color);
  QColor FontColorMouseDown() const { return FFontColorMouseDown; }
  void SetFontColorMouseDown(const QColor& color);
  QColor FontColorActiveLbl() const { return FFontColorActiveLbl; }
  void SetFontColorActiveLbl(const QColor& color);
  bool ActiveLbl() const { return FActiveLbl; }
  void SetActiveLbl(bool active);

  // The colour the text is drawn in now.
  QColor CurrentFontColor() const;

 signals:
  void clicked();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ApplyFontColor();

  QColor FFontColor{Qt::blue};
  QColor FFontColorMouseMove{Qt::red};
  QColor FFontColorMouseDown{Qt::white};
  QColor FFontColorActiveLbl{0x80, 0x00, 0x80};  // purple
  bool FActiveLbl = false;
  bool FMouseOver = false;
  bool FMouseDown = false;
};
