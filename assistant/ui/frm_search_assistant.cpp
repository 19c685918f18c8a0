/*
 * Builds the keyword assistant dialog: four framed groups of hints and edits beside a column of
 * OK, Cancel and Help. The five edits are created in the constructor's initializer list and are
 * moved into their group boxes by Group. Lines gathers their texts into a TKeywordLines,
 * SearchText composes that into keyword syntax, and SetSearchText splits a text back into the
 * edits. Every edit change reruns the rule that enables OK only while some line holds text.
 * RunSearchAssistant fills a dialog with the current keywords, runs it modally and returns the
 * composed text on OK.
 */
#include "assistant/ui/frm_search_assistant.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSvgRenderer>
#include <QVBoxLayout>

// Q_INIT_RESOURCE may not be used inside a namespace, so it sits in this file-scope function,
// which the constructor calls before any picture is loaded.
static void InitAssistantResources() { Q_INIT_RESOURCE(assistant_icons); }

namespace {

constexpr int kIconSize = 24;
constexpr int kEditWidth = 420;

// Draws the SVG at device pixels and then sets the ratio. At a ratio of 2 the pixmap is 48×48
// pixels but lays out as 24×24, so it stays sharp on dense screens. The transparent fill keeps the
// parts the SVG leaves unpainted see-through.
QPixmap GroupPicture(const QString& name, qreal devicePixelRatio) {
  QSvgRenderer renderer(QStringLiteral(":/assistant/icons/%1.svg").arg(name));
  QPixmap pixmap(QSize(kIconSize, kIconSize) * devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

QLabel* PictureLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  // The ratio is taken from the parent, so a parent is required here.
  label->setPixmap(GroupPicture(name, parent->devicePixelRatioF()));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFixedSize(kIconSize, kIconSize);
  return label;
}

// A framed group: the picture at the top left, beside it the explanatory lines, then the edits.
QGroupBox* Group(const QString& caption, const QString& picture, const QStringList& lines,
                 const QList<QLineEdit*>& edits, QWidget* parent) {
  auto* box = new QGroupBox(caption, parent);
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(10);
  // The picture takes row 0, column 0. The hint lines go into column 1, and the edits fill rows 1
  // and onward of that same column, so they line up under the text and not under the picture.
  grid->addWidget(PictureLabel(picture, box), 0, 0, Qt::AlignTop);
  auto* text = new QVBoxLayout;
  text->setSpacing(0);
  for (const QString& line : lines) {
    auto* label = new QLabel(line, box);
    // A continuation line starts under the text of its hint, not under its dash.
    if (line.startsWith(u' ')) {
      label->setText(line.trimmed());
      label->setIndent(label->fontMetrics().horizontalAdvance(QStringLiteral("- ")));
    }
    text->addWidget(label);
  }
  grid->addLayout(text, 0, 1);
  int row = 1;
  for (QLineEdit* edit : edits) {
    // Edit creates the edits without a parent; from here on the box owns them.
    edit->setParent(box);
    edit->setMinimumWidth(kEditWidth);
    grid->addWidget(edit, row++, 1);
  }
  // Only the text and edit column takes extra width, so the picture column stays 24 pixels wide.
  grid->setColumnStretch(1, 1);
  return box;
}

QLineEdit* Edit(const char* name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

// The edits already exist when the Group calls receive them. The textChanged connections are made
// only after BtnOK exists, because their slot dereferences it.
TFrmSearchAssistant::TFrmSearchAssistant(QWidget* parent)
    : QDialog(parent),
      EdtInclude(Edit("EdtInclude")),
      EdtExclude(Edit("EdtExclude")),
      EdtSpelling1(Edit("EdtSpelling1")),
      EdtSpelling2(Edit("EdtSpelling2")),
      EdtSpelling3(Edit("EdtSpelling3")) {
  InitAssistantResources();
  setObjectName(QStringLiteral("FrmSearchAssistant"));
  setWindowTitle(QStringLiteral("Suchbegriffs-Assistent"));

  auto* groups = new QVBoxLayout;
  groups->addWidget(Group(QStringLiteral("Einzuschließende Suchbegriffe"), QStringLiteral("include"),
                          {QStringLiteral("Geben Sie einen oder mehrere Begriffe ein, die ZWINGEND im zu"),
                           QStringLiteral("suchenden Artikel enthalten sein sollen")},
                          {EdtInclude}, this));
  groups->addWidget(Group(QStringLiteral("Auszuschließende Suchbegriffe"), QStringLiteral("exclude"),
                          {QStringLiteral("Geben Sie einen oder mehrere Begriffe ein, die NICHT im zu suchenden"),
                           QStringLiteral("Artikel enthalten sein sollen")},
                          {EdtExclude}, this));
  groups->addWidget(
      Group(QStringLiteral("Unterschiedliche Schreibweisen"), QStringLiteral("spellings"),
            {QStringLiteral("Geben Sie pro Zeile mehrere unterschiedliche Schreibweisen für einen"),
             QStringLiteral("Begriff ein, die ZWINGEND im zu suchenden Artikel enthalten sein sollen")},
            {EdtSpelling1, EdtSpelling2, EdtSpelling3}, this));
  groups->addWidget(
      Group(QStringLiteral("Hinweise zur Eingabe"), QStringLiteral("hints"),
            {QStringLiteral("- Trennen Sie mehrere Suchbegriffe mittels Leerzeichen oder Komma"),
             QStringLiteral("- Groß-/Kleinschreibung werden nicht unterschieden"),
             QStringLiteral("- Verwenden Sie den Platzhalter * für beliebige Wortendungen, z.B."),
             QStringLiteral("  Kinder* für Kinderwagen, Kinderbuch und Kinderrad"),
             QStringLiteral("- Setzen Sie einen Begriff in Anführungszeichen wenn dieser in der"),
             QStringLiteral("  exakten Schreibweise vorkommen muss, z.B. \"photo\""),
             QStringLiteral("- Setzen Sie mehrere Begriffe in Anführungszeichen wenn diese in der"),
             QStringLiteral("  angegebenen Reihenfolge vorkommen sollen, z.B. \"VW Käfer\"")},
            {}, this));

  BtnOK = Button(QStringLiteral("OK"), "BtnOK", this);
  BtnOK->setDefault(true);
  BtnCancel = Button(QStringLiteral("Abbrechen"), "BtnCancel", this);
  BtnHelp = Button(QStringLiteral("Hilfe"), "BtnHelp", this);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnCancel);
  buttons->addSpacing(12);
  buttons->addWidget(BtnHelp);
  buttons->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(groups, 1);
  layout->addSpacing(4);
  layout->addLayout(buttons);
  // The window size follows the layout's size hint and cannot be changed by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a dialog of fixed size

  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnHelp, &QPushButton::clicked, this, &TFrmSearchAssistant::BtnHelpClick);
  // All five edits share one slot, because the OK rule looks at all lines together.
  for (QLineEdit* edit : {EdtInclude, EdtExclude, EdtSpelling1, EdtSpelling2, EdtSpelling3})
    connect(edit, &QLineEdit::textChanged, this, &TFrmSearchAssistant::EdtIncludePropertiesChange);
  // With all lines empty, OK starts disabled.
  EdtIncludePropertiesChange();
}

TKeywordLines TFrmSearchAssistant::Lines() const {
  return {EdtInclude->text(), EdtExclude->text(), {EdtSpelling1->text(), EdtSpelling2->text(), EdtSpelling3->text()}};
}

QString TFrmSearchAssistant::SearchText() const { return ComposeKeywords(Lines()); }

// setText emits textChanged, so each assignment reruns the OK rule.
void TFrmSearchAssistant::SetSearchText(const QString& text) {
  const TKeywordLines lines = SplitKeywords(text);
  EdtInclude->setText(lines.Include);
  EdtExclude->setText(lines.Exclude);
  EdtSpelling1->setText(lines.Spellings[0]);
  EdtSpelling2->setText(lines.Spellings[1]);
  EdtSpelling3->setText(lines.Spellings[2]);
}

void TFrmSearchAssistant::EdtIncludePropertiesChange() { BtnOK->setEnabled(HasAnyKeywordInput(Lines())); }

void TFrmSearchAssistant::BtnHelpClick() { emit HelpRequested(kHelpContext); }

// A show sent by the program (exec) centres the dialog. A spontaneous show, where the window
// system shows it again, keeps the current position.
void TFrmSearchAssistant::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) CentreOnScreen();
  EdtIncludePropertiesChange();
}

void TFrmSearchAssistant::CentreOnScreen() {
  // The parent's screen is used when there is a parent. The available geometry leaves out task
  // bars, and frameGeometry includes the title bar, so the whole window is centred.
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

std::optional<QString> RunSearchAssistant(QWidget* parent, const QString& keywords,
                                          const std::function<void(QWidget*, int)>& openHelp) {
  TFrmSearchAssistant dialog(parent);
  // openHelp is captured by reference; it outlives the dialog because exec returns before this
  // function does.
  QObject::connect(&dialog, &TFrmSearchAssistant::HelpRequested, &dialog, [&](int helpContext) {
    if (openHelp) openHelp(&dialog, helpContext);
  });
  dialog.SetSearchText(keywords);
  // Cancel, Escape and closing the window all give nullopt. A line of only blanks enables OK but
  // composes to an empty text, so an accepted dialog can return an empty string.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.SearchText();
}
