/*
 * Builds the ribbon from three layers: TRibbonButton mirrors one QAction, TRibbonGroup arranges
 * its buttons in a grid or a single row, and TRibbon holds the tab row, the groups and the key
 * tips. Groups are filled through AddLarge, AddSmall and NewColumn, and each addition rebuilds the
 * group's layout. On every resize, FitGroups measures the group layout and switches groups to
 * compact buttons from the right end until the groups fit. Key tips run through an
 * application-wide event filter. Its state is FKeyTipLevel (0, 1 or 2), FAltPending for a clean
 * Alt press, and FBadges, the labels drawn over the ribbon.
 */
#include "app/main/ribbon.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The accent colour, inserted into the style sheet as %1: it is the top border of the selected tab
// and the border of pressed or checked buttons.
constexpr const char* kAccent = "#f08a24";

// Badges are found again by this property when they are removed.
constexpr const char* kBadgeProperty = "ribbonKeyTip";

}  // namespace

// ---------------------------------------------------------------------------------------------
TRibbonButton::TRibbonButton(QAction* action, TRibbonButtonSize size, QWidget* parent, const QString& caption)
    : QToolButton(parent), FAction(action), FSize(size), FCaption(caption) {
  // The name is "Btn" followed by the action's object name without its first three characters; an
  // action named "ActSearch" gives "BtnSearch".
  setObjectName(QStringLiteral("Btn") + action->objectName().mid(3));
  setAutoRaise(true);
  // Tab focus only: the button takes the focus by Tab or by KeyTipTyped's setFocus, but not by a
  // click.
  setFocusPolicy(Qt::TabFocus);
  // Every change of the action (text, icon, enabled or checked state, hints) is copied onto the
  // button by Sync.
  connect(action, &QAction::changed, this, &TRibbonButton::Sync);
  // The action is triggered by hand rather than set as the button's default action. The isEnabled
  // check keeps a click from running an action that was disabled after the last Sync.
  connect(this, &QToolButton::clicked, action, [this] {
    // A split button's press runs its own action; its arrow opens the menu.
    if (FAction->isEnabled()) FAction->trigger();
  });
  // The first Sync makes the button show the action's current state before any change signal
  // arrives.
  Sync();
}

// Re-syncs on every call, even when the value is unchanged; SetCompact is the one that skips.
void TRibbonButton::SetTablet(bool tablet) {
  FTablet = tablet;
  Sync();
}

void TRibbonButton::SetCompact(bool compact) {
  // FitGroups calls this for every group on every resize, so an unchanged value returns at once
  // without a Sync.
  if (FCompact == compact) return;
  FCompact = compact;
  Sync();
}

// The defaults are 16 and 32. The new sizes reach the button only through the Sync below.
void TRibbonButton::SetIconSizes(int small, int large) {
  FSmall = small;
  FLarge = large;
  Sync();
}

void TRibbonButton::Sync() {
  // A non-empty caption passed to the constructor replaces the action's text.
  const QString text = FCaption.isEmpty() ? FAction->text() : FCaption;
  setText(text);
  setIcon(FAction->icon());
  setEnabled(FAction->isEnabled());
  setCheckable(FAction->isCheckable());
  setChecked(FAction->isChecked());
  setStatusTip(FAction->statusTip());
  // In tablet or compact mode no text is drawn, so the tooltip carries the caption on a first line
  // above the action's tooltip.
  setToolTip(FTablet || FCompact ? text + QStringLiteral("\n") + FAction->toolTip() : FAction->toolTip());
  if (FTablet) {
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Tablet icons are three quarters of the large size: with the default 32 they are 24 pixels.
    setIconSize(QSize(FLarge * 3 / 4, FLarge * 3 / 4));
    setMinimumWidth(0);
  } else if (FSize == TRibbonButtonSize::Large) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(FLarge, FLarge));
    // With FLargeWidth 0, the minimum width is 0 and imposes no extra width.
    setMinimumWidth(FLargeWidth);
    // Vertically expanding so that a large button fills the three grid rows it spans in
    // TRibbonGroup::Relayout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  } else {
    // A compact small button loses its text and keeps only its icon.
    setToolButtonStyle(FCompact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(FSmall, FSmall));
    setMinimumWidth(0);
    // Fixed vertically, so a small button keeps its own height when three are stacked.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
}

// ---------------------------------------------------------------------------------------------
TRibbonGroup::TRibbonGroup(const QString& caption, const QString& keyTip, QWidget* parent)
    : QWidget(parent), KeyTip(keyTip), FBody(new QWidget(this)), FCaption(new QLabel(caption, this)) {
  // FBody holds the buttons and gets a fresh layout from each Relayout; the caption label sits
  // below it.
  setObjectName(QStringLiteral("RibbonGroup"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 1);
  outer->setSpacing(1);
  // Stretch 1 gives FBody all spare height, so the caption stays at the bottom edge.
  outer->addWidget(FBody, 1);
  FCaption->setObjectName(QStringLiteral("RibbonGroupCaption"));
  FCaption->setAlignment(Qt::AlignCenter);
  outer->addWidget(FCaption);
  // Relayout runs even with no items, so FBody always has a layout; SetCompact dereferences it
  // without a check.
  Relayout();
}

QString TRibbonGroup::Caption() const { return FCaption->text(); }

// A large button gets its own column. FBreakPending makes the next small button open a new column
// instead of sharing one with it.
TRibbonButton* TRibbonGroup::AddLarge(QAction* action, const QString& keyTip, int width) {
  auto* button = new TRibbonButton(action, TRibbonButtonSize::Large, FBody);
  button->KeyTip = keyTip;
  button->SetFixedLargeWidth(width);
  // FItems keeps the order and the column breaks for Relayout. FButtons serves mode changes and
  // key tips.
  FItems.push_back({button, true});
  FButtons << button;
  FBreakPending = true;
  // The whole body layout is rebuilt for each added button.
  Relayout();
  return button;
}

TRibbonButton* TRibbonGroup::AddSmall(QAction* action, const QString& keyTip, const QString& caption) {
  auto* button = new TRibbonButton(action, TRibbonButtonSize::Small, FBody, caption);
  button->KeyTip = keyTip;
  // A pending break, from NewColumn or from a preceding large button, is used by this button and
  // then cleared.
  FItems.push_back({button, FBreakPending});
  FButtons << button;
  FBreakPending = false;
  Relayout();
  return button;
}

// Only marks the break; nothing moves until the next AddSmall.
void TRibbonGroup::NewColumn() { FBreakPending = true; }

void TRibbonGroup::SetTablet(bool tablet) {
  FTablet = tablet;
  for (TRibbonButton* button : FButtons) button->SetTablet(tablet);
  // The tablet style uses a single row instead of the grid, so the layout is rebuilt.
  Relayout();
}

// The compact state is kept only in the buttons; the group stores none.
void TRibbonGroup::SetCompact(bool compact) {
  for (TRibbonButton* button : FButtons) button->SetCompact(compact);
  // Sizes are needed at once, not after the next layout pass.
  FBody->layout()->invalidate();
  FBody->updateGeometry();
  // The group's own layout is invalidated too, so the next sizeHint of the ribbon's group layout
  // in FitGroups sees the narrower group.
  layout()->invalidate();
  updateGeometry();
}

void TRibbonGroup::SetTouch(bool touch) {
  FTouch = touch;
  Relayout();
}

void TRibbonGroup::Relayout() {
  // A widget can hold only one layout, so the old one is deleted first. The buttons stay children
  // of FBody and are added again to the new layout.
  delete FBody->layout();
  // Touch mode spaces items 8 pixels apart, otherwise 1.
  const int spacing = FTouch ? 8 : 1;
  if (FTablet) {
    // Tablet style puts all buttons in one row in the order they were added, ignoring column
    // breaks and button sizes.
    auto* row = new QHBoxLayout(FBody);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (const TItem& item : FItems) row->addWidget(item.Button, 0, Qt::AlignVCenter);
    return;
  }
  // Large buttons take a column of their own; small ones stack three to a column.
  auto* grid = new QGridLayout(FBody);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(FTouch ? 10 : 0);
  grid->setVerticalSpacing(spacing);
  // The column starts at -1, so the first item always opens column 0.
  int column = -1, row = 0;
  for (const TItem& item : FItems) {
    // A new column starts at an explicit break, at the first item, once three small buttons fill a
    // column, or for any large button. Large, Small, Small, Small, Small gives: the large button
    // in column 0, three small ones in column 1, and the fourth in column 2, row 0.
    if (item.NewColumn || column < 0 || row == 3 || item.Button->ButtonSize() == TRibbonButtonSize::Large) {
      ++column;
      row = 0;
    }
    if (item.Button->ButtonSize() == TRibbonButtonSize::Large) {
      grid->addWidget(item.Button, 0, column, 3, 1);
      // Row 3 marks the column as full, so the next item opens a new column.
      row = 3;
    } else {
      grid->addWidget(item.Button, row++, column, Qt::AlignLeft | Qt::AlignTop);
    }
  }
  // Rows 0 to 2 keep their natural height, and an empty fourth row takes the spare height, so
  // small buttons stay at the top.
  for (int r = 0; r < 3; ++r) grid->setRowStretch(r, 0);
  grid->setRowStretch(3, 1);
}

// ---------------------------------------------------------------------------------------------
TRibbon::TRibbon(QWidget* parent)
    : QWidget(parent), FTabs(new QTabBar(this)), FHelpButton(new QToolButton(this)), FGroupArea(new QWidget(this)) {
  setObjectName(QStringLiteral("Ribbon"));
  // Needed for a plain QWidget to paint the #Ribbon background from the style sheet.
  setAttribute(Qt::WA_StyledBackground);
  // The ribbon's texts are a size smaller than the window's, as in the usual ribbon look.
  QFont small = font();
  // One point smaller, but never below 7: 9 pt becomes 8 pt, and 7.5 pt becomes 7 pt.
  small.setPointSizeF(std::max(7.0, small.pointSizeF() - 1.0));
  setFont(small);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* tabRow = new QHBoxLayout;
  tabRow->setContentsMargins(6, 2, 4, 0);
  FTabs->setObjectName(QStringLiteral("RibbonTabs"));
  FTabs->addTab(QStringLiteral("Start"));
  FTabs->setDrawBase(false);
  FTabs->setExpanding(false);
  // Double-clicking the tab collapses or expands the group area.
  connect(FTabs, &QTabBar::tabBarDoubleClicked, this, [this] { SetShowTabGroups(!FShowTabGroups); });
  tabRow->addWidget(FTabs);
  // The stretch pushes the help button to the right end of the tab row.
  tabRow->addStretch(1);
  FHelpButton->setObjectName(QStringLiteral("RibbonHelpButton"));
  FHelpButton->setAutoRaise(true);
  FHelpButton->setIcon(QIcon(QStringLiteral(":/icons/help.svg")));
  FHelpButton->setIconSize(QSize(16, 16));
  FHelpButton->setToolTip(QStringLiteral("Hilfe"));
  FHelpButton->setStatusTip(QStringLiteral("Hilfe"));
  FHelpButton->setAccessibleName(QStringLiteral("Hilfe"));
  connect(FHelpButton, &QToolButton::clicked, this, &TRibbon::HelpClicked);
  tabRow->addWidget(FHelpButton);
  outer->addLayout(tabRow);

  FGroupArea->setObjectName(QStringLiteral("RibbonGroups"));
  FGroupArea->setAttribute(Qt::WA_StyledBackground);
  FGroupLayout = new QHBoxLayout(FGroupArea);
  FGroupLayout->setContentsMargins(2, 2, 2, 2);
  FGroupLayout->setSpacing(0);
  outer->addWidget(FGroupArea);
  ApplyStyleSheet();
  // Keys go to whichever widget has the focus, so the filter is installed on the whole
  // application. eventFilter then drops everything outside this ribbon's window.
  qApp->installEventFilter(this);
}

TRibbonGroup* TRibbon::AddGroup(const QString& caption, const QString& keyTip) {
  auto* group = new TRibbonGroup(caption, keyTip, FGroupArea);
  // A 1-pixel separator goes before every group except the first.
  if (!FGroups.isEmpty()) {
    auto* line = new QFrame(FGroupArea);
    line->setObjectName(QStringLiteral("RibbonSeparator"));
    line->setFixedWidth(1);
    FGroupLayout->addWidget(line);
  }
  // Groups appear left to right in the order of the AddGroup calls.
  FGroupLayout->addWidget(group);
  FGroups << group;
  return group;
}

// Groups added after a stretch appear to the right of it.
void TRibbon::AddStretch() { FGroupLayout->addStretch(1); }

void TRibbon::AddMenuKeyTip(const QString& keyTip, QAction* action, TRibbonButton* anchor) {
  // Stored as raw pointers; these tips are drawn only at level 2 and matched in KeyTipTyped.
  FMenuKeyTips.push_back({keyTip, action, anchor});
}

void TRibbon::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Every resize refits the groups to the new width.
  FitGroups();
}

void TRibbon::FitGroups() {
  // Too narrow for every caption: the small buttons of the groups lose their captions from the
  // right end on, as far as needed.
  for (TRibbonGroup* group : FGroups) group->SetCompact(false);
  // Once all groups are uncompacted, the layout is invalidated so its sizeHint is recomputed at
  // full width.
  FGroupLayout->invalidate();
  // Works from the last group leftwards and stops as soon as the hint fits the width. If two
  // groups are too many, the last two become compact and the rest keep their captions. If even all
  // compact groups do not fit, the loop ends with every group compact.
  for (qsizetype i = FGroups.size() - 1; i >= 0 && FGroupLayout->sizeHint().width() > width(); --i) {
    FGroups[i]->SetCompact(true);
    FGroupLayout->invalidate();
  }
}

void TRibbon::SetShowTabGroups(bool show) {
  // Stored apart from the area's visibility: key tips can show a collapsed area for a while and
  // restore it from this flag.
  FShowTabGroups = show;
  FGroupArea->setVisible(show);
}

void TRibbon::SetTabletStyle(bool tablet) {
  FTablet = tablet;
  for (TRibbonGroup* group : FGroups) group->SetTablet(tablet);
  FitGroups();
}

void TRibbon::SetTouchMode(bool touch) {
  FTouch = touch;
  for (TRibbonGroup* group : FGroups) group->SetTouch(touch);
  // Touch mode puts 6 pixels between groups.
  FGroupLayout->setSpacing(touch ? 6 : 0);
  // The button padding in the style sheet depends on touch mode.
  ApplyStyleSheet();
  FitGroups();
}

void TRibbon::SetIconSizes(int small, int large) {
  // Applies to the buttons of the groups that exist now; buttons added later keep the defaults 16
  // and 32.
  for (TRibbonGroup* group : FGroups)
    for (TRibbonButton* button : group->Buttons()) button->SetIconSizes(small, large);
  FHelpButton->setIconSize(QSize(small, small));
}

void TRibbon::ApplyStyleSheet() {
  // %2 in the sheet below: touch mode pads buttons 6 by 8 pixels instead of 2 by 2.
  const QString pad = FTouch ? QStringLiteral("6px 8px") : QStringLiteral("2px 2px");
  setStyleSheet(QStringLiteral(
                    "#Ribbon { background: #f4f4f4; border-bottom: 1px solid #d6d6d6; }"
                    "#RibbonTabs::tab { padding: 3px 16px; margin-right: 2px; border: 1px solid transparent;"
                    "  color: #333; background: transparent; }"
                    "#RibbonTabs::tab:selected { background: #ffffff; border: 1px solid #d6d6d6; border-bottom: none;"
                    "  border-top: 3px solid %1; }"
                    "#RibbonGroups { background: #ffffff; border-top: 1px solid #d6d6d6; }"
                    "#RibbonSeparator { background: #e0e0e0; margin: 4px 2px; }"
                    "#RibbonGroupCaption { color: #6b6b6b; }"
                    "TRibbonButton { padding: %2; border: 1px solid transparent; border-radius: 2px; color: #222; }"
                    "TRibbonButton:hover { background: #fde9d4; border-color: #f6bd86; }"
                    "TRibbonButton:pressed, TRibbonButton:checked { background: #fbd3aa; border-color: %1; }"
                    "TRibbonButton:disabled { color: #a0a0a0; }"
                    "TRibbonButton::menu-button { border-left: 1px solid transparent; width: 14px; }"
                    "TRibbonButton::menu-button:hover { border-left-color: #f6bd86; }")
                    .arg(QLatin1String(kAccent), pad));
}

// ---------------------------------------------------------------------------------------------
// Key tips

QLabel* TRibbon::Badge(const QString& text, QWidget* anchor, bool below) {
  // The badge is a child of the ribbon itself, so it can lie over any group or the tab row.
  auto* badge = new QLabel(text, this);
  badge->setProperty(kBadgeProperty, true);
  badge->setObjectName(QStringLiteral("KeyTip"));
  badge->setStyleSheet(QStringLiteral(
      "background: #3a3a3a; color: #ffffff; border-radius: 2px; padding: 0px 3px; font-weight: bold;"));
  badge->adjustSize();
  // The anchor's rectangle in the ribbon's coordinates.
  const QRect r(anchor->mapTo(this, QPoint(0, 0)), anchor->size());
  // Below: centred horizontally and straddling the anchor's bottom edge. Otherwise: 4 pixels in
  // from the left edge and centred vertically, 2 pixels lower.
  const QPoint at = below ? QPoint(r.center().x() - badge->width() / 2, r.bottom() - badge->height() / 2)
                          : QPoint(r.left() + 4, r.center().y() - badge->height() / 2 + 2);
  // Clamped inside the ribbon. The max(0, …) keeps the upper bound from falling below 0 when a
  // badge is wider or taller than the ribbon, which std::clamp does not allow.
  badge->move(QPoint(std::clamp(at.x(), 0, std::max(0, width() - badge->width())),
                     std::clamp(at.y(), 0, std::max(0, height() - badge->height()))));
  badge->show();
  badge->raise();
  // Kept as QPointer, so a badge deleted elsewhere becomes null rather than dangling.
  FBadges << badge;
  return badge;
}

QStringList TRibbon::VisibleKeyTips() const {
  QStringList texts;
  // Null pointers and hidden badges are skipped.
  for (const auto& badge : FBadges)
    if (badge && badge->isVisible()) texts << badge->text();
  return texts;
}

void TRibbon::ShowKeyTips(int level) {
  // Each call deletes all badges first, so every level is drawn from scratch, and level 0 leaves
  // none.
  for (const auto& badge : FBadges) delete badge.data();
  FBadges.clear();
  // Only level 0 restores the group area; going back from 2 to 1 leaves a temporarily shown area
  // visible.
  if (level == 0 && FGroupsShownForTips) {
    FGroupsShownForTips = false;
    FGroupArea->setVisible(FShowTabGroups);
  }
  FKeyTipLevel = level;
  if (level == 1) {
    // The badge is moved again so it sits under the first tab itself rather than under the middle
    // of the whole tab bar.
    const QRect tab = FTabs->tabRect(0);
    auto* badge = Badge(TabKeyTip, FTabs, true);
    badge->move(FTabs->mapTo(this, QPoint(tab.center().x() - badge->width() / 2, tab.bottom() - badge->height() / 2)));
  } else if (level == 2) {
    // Badges are placed over the buttons, so a collapsed group area is shown for as long as the
    // tips are on screen.
    if (!FGroupArea->isVisible()) {
      FGroupsShownForTips = true;
      FGroupArea->setVisible(true);
    }
    for (TRibbonGroup* group : FGroups) {
      for (TRibbonButton* button : group->Buttons())
        if (!button->KeyTip.isEmpty()) Badge(button->KeyTip, button, button->ButtonSize() == TRibbonButtonSize::Large);
      if (!group->KeyTip.isEmpty()) {
        // The group's badge is placed on its caption label, found by object name; without one it
        // is placed on the group.
        QLabel* caption = group->findChild<QLabel*>(QStringLiteral("RibbonGroupCaption"));
        Badge(group->KeyTip, caption ? static_cast<QWidget*>(caption) : group, true);
      }
    }
    for (const TMenuKeyTip& tip : FMenuKeyTips) {
      QLabel* badge = Badge(tip.KeyTip, tip.Anchor, false);
      // Menu tips are moved to the top right corner of their anchor button, replacing Badge's
      // position and its clamping.
      badge->move(tip.Anchor->mapTo(this, QPoint(tip.Anchor->width() - badge->width(), 0)));
    }
  }
}

bool TRibbon::KeyTipTyped(const QString& key) {
  // At level 1 only the tab's tip moves on to level 2. Any other letter or digit is swallowed and
  // the tab's tip stays.
  if (FKeyTipLevel == 1) {
    if (key.compare(TabKeyTip, Qt::CaseInsensitive) == 0) ShowKeyTips(2);
    return true;
  }
  // A button's tip wins over a group's tip with the same letter.
  for (TRibbonGroup* group : FGroups)
    for (TRibbonButton* button : group->Buttons())
      if (button->KeyTip.compare(key, Qt::CaseInsensitive) == 0) {
        // The tips are hidden before the action runs; a disabled action is not run, but the tips
        // still close.
        ShowKeyTips(0);
        if (button->Action()->isEnabled()) button->Action()->trigger();
        return true;
      }
  for (const TMenuKeyTip& tip : FMenuKeyTips)
    if (tip.KeyTip.compare(key, Qt::CaseInsensitive) == 0) {
      ShowKeyTips(0);
      if (tip.Action->isEnabled()) tip.Action->trigger();
      return true;
    }
  for (TRibbonGroup* group : FGroups)
    if (group->KeyTip.compare(key, Qt::CaseInsensitive) == 0) {
      ShowKeyTips(0);
      // A group's tip focuses the first enabled button in the group; if none is enabled, the focus
      // stays where it was.
      for (TRibbonButton* button : group->Buttons())
        if (button->isEnabled()) {
          button->setFocus(Qt::ShortcutFocusReason);
          break;
        }
      return true;
    }
  // A key that matches no tip is still consumed, and the tips stay on screen.
  return true;
}

bool TRibbon::eventFilter(QObject* watched, QEvent* event) {
  // Only the keys that reach this ribbon's window count.
  auto* widget = qobject_cast<QWidget*>(watched);
  // Ignored: non-widgets, widgets of other windows, and all events while the ribbon is hidden.
  if (!widget || widget->window() != window() || !isVisible()) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Alt pressed on its own, with no other modifier and not as an auto-repeat, arms
      // FAltPending. The press itself passes on.
      if (key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == 0 && !key->isAutoRepeat()) {
        FAltPending = true;
        return false;
      }
      // Any other key disarms it, so Alt+letter combinations do not toggle the tips on release.
      FAltPending = false;
      if (FKeyTipLevel == 0) return false;
      if (key->key() == Qt::Key_Escape) {
        // Escape goes back one level, from 2 to 1 or from 1 to 0, and is consumed.
        ShowKeyTips(FKeyTipLevel - 1);
        return true;
      }
      // Letters and digits are upper-cased and always consumed by KeyTipTyped.
      if (!key->text().isEmpty() && key->text().at(0).isLetterOrNumber()) return KeyTipTyped(key->text().toUpper());
      // Other keys, such as arrows or Tab, hide the tips and pass on.
      ShowKeyTips(0);
      return false;
    }
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Alt && FAltPending) {
        FAltPending = false;
        // Releasing an armed Alt toggles the tips: level 0 goes to 1, any other level goes to 0.
        // The release is consumed.
        ShowKeyTips(FKeyTipLevel == 0 ? 1 : 0);
        return true;
      }
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::WindowDeactivate:
      FAltPending = false;
      // A mouse press anywhere in the window, or the window losing activation, hides the tips; the
      // event still passes on.
      if (FKeyTipLevel != 0) ShowKeyTips(0);
      return false;
    default:
      return false;
  }
}
