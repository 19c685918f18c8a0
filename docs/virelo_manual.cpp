// virelo-manual: turns the manual's HTML source into the PDF manual that lies beside the program.
// Usage: virelo-manual SOURCE.html TARGET.pdf
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

// A QGuiApplication exists before any text layout or PDF output.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Exit code 2 means wrong usage; 1 means a file could not be read or written.
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: virelo-manual SOURCE.html TARGET.pdf\n");
    return 2;
  }
  QFile source(args.at(1));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "virelo-manual: cannot read %s\n", qPrintable(args.at(1)));
    return 1;
  }
  QTextDocument document;
  // The source is taken as UTF-8.
  document.setHtml(QString::fromUtf8(source.readAll()));
  QPdfWriter pdf(args.at(2));
  pdf.setTitle(QStringLiteral("Virelo – Handbuch"));
  pdf.setCreator(QStringLiteral("Virelo"));
  pdf.setPageSize(QPageSize(QPageSize::A4));
  // The margins are 20 mm left and right and 18 mm top and bottom.
  pdf.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
  document.print(&pdf);
  // Success is judged only by the target file existing afterwards.
  if (!QFile::exists(args.at(2))) {
    std::fprintf(stderr, "virelo-manual: cannot write %s\n", qPrintable(args.at(2)));
    return 1;
  }
  return 0;
}
