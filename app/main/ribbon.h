// The ribbon of the main window: a tab row with one tab and a help button at its right end, and
// below it the groups of buttons with their captions. Every button shows a QAction (caption, icon,
// enabled and ticked state, hint). Double-clicking the tab collapses or expands the groups.
// Key tips: pressing and releasing Alt shows the tab's tip; typing it shows the tips of the
// buttons and groups; typing one of those runs its button or moves the focus into its group.
#pragma once

#include <QList>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QAction;
class QBoxLayout;
class QLabel;
class QMenu;
class QTabBar;
class QVBoxLayout;

enum class TRibbonButtonSize { Large, Small };

class TRibbonButton : public QToolButton {
  Q_OBJECT
 public:
  // `caption` replaces the action's caption on the button when it is not empty.
  TRibbonButton(QAction* action, TRibbonButtonSize size, QWidget* parent, const QString& caption = {});
  QAction* Action() const { return FAction; }
  TRibbonButtonSize ButtonSize() const { return FSize; }
  QString KeyTip;
  void SetTablet(bool tablet);
  // Icon only, for a ribbon too narrow for every caption.
  void SetCompact(bool compact);
  void SetIconSizes(int small, int large);
  void SetFixedLargeWidth(int width) { FLargeWidth = width; Sync(); }

 private:
  void Sync();
  QAction* FAction;
  TRibbonButtonSize FSize;
  QString FCaption;
  bool FTablet = false, FCompact = false;
  int FSmall = 16, FLarge = 32, FLargeWidth = 0;
};

class TRibbonGroup : public QWidget {
  Q_OBJECT
 public:
  TRibbonGroup(const QString& caption, const QString& keyTip, QWidget* parent);
  TRibbonButton* AddLarge(QAction* action, const QString& keyTip = {}, int width = 0);
  TRibbonButton* AddSmall(QAction* action, const QString& keyTip = {}, const QString& caption = {});
  // The following small buttons begin a new column.
  void NewColumn();
  QString Caption() const;
  QString KeyTip;
  const QList<TRibbonButton*>& Buttons() const { return FButtons; }
  void SetTablet(bool tablet);
  void SetTouch(bool touch);
  void SetCompact(bool compact);

 private:
  void Relayout();
  struct TItem {
    TRibbonButton* Button;
    bool NewColumn;
  };
  QList<TItem> FItems;
  QList<TRibbonButton*> FButtons;
  bool FBreakPending = false;
  bool FTablet = false, FTouch = false;
  QWidget* FBody;
  QLabel* FCaption;
};

class TRibbon : public QWidget {
  Q_OBJECT
 public:
  explicit TRibbon(QWidget* parent);
  TRibbonGroup* AddGroup(const QString& caption, const QString& keyTip = {});
  void AddStretch();
  // A key tip for an entry of a button's drop-down menu, shown beside that button.
  void AddMenuKeyTip(const QString& keyTip, QAction* action, TRibbonButton* anchor);
  const QList<TRibbonGroup*>& Groups() const { return FGroups; }
  QTabBar* Tabs() const { return FTabs; }
  QToolButton* HelpButton() const { return FHelpButton; }
  QString TabKeyTip = QStringLiteral("R");

  bool ShowTabGroups() const { return FShowTabGroups; }
  void SetShowTabGroups(bool show);
  bool TabletStyle() const { return FTablet; }
  void SetTabletStyle(bool tablet);
  bool TouchMode() const { return FTouch; }
  void SetTouchMode(bool touch);
  void SetIconSizes(int small, int large);

  // Key tips: 0 hidden, 1 the tab's tip, 2 the tips of the buttons and groups.
  int KeyTipLevel() const { return FKeyTipLevel; }
  // The badges on screen, for tests: their texts.
  QStringList VisibleKeyTips() const;

 signals:
  void HelpClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitGroups();
  void ApplyStyleSheet();
  void ShowKeyTips(int level);
  bool KeyTipTyped(const QString& key);
  QLabel* Badge(const QString& text, QWidget* anchor, bool below);
  QTabBar* FTabs;
  QToolButton* FHelpButton;
  QWidget* FGroupArea;
  QBoxLayout* FGroupLayout;
  QList<TRibbonGroup*> FGroups;
  struct TMenuKeyTip {
    QString KeyTip;
    QAction* Action;
    TRibbonButton* Anchor;
  };
  QList<TMenuKeyTip> FMenuKeyTips;
  QList<QPointer<QLabel>> FBadges;
  bool FShowTabGroups = true, FTablet = false, FTouch = false;
  bool FAltPending = false, FGroupsShownForTips = false;
  int FKeyTipLevel = 0;
};
