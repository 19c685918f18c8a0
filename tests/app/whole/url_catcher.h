// Catches the addresses the program hands to the desktop (browser, mail program) while it lives,
// instead of opening them.
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

class TUrlCatcher : public QObject {
  Q_OBJECT

 public:
  TUrlCatcher() {
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Catch");
  }
  ~TUrlCatcher() override {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  TUrlCatcher(const TUrlCatcher&) = delete;
  TUrlCatcher& operator=(const TUrlCatcher&) = delete;

  QList<QUrl> Urls;

 public slots:
  void Catch(const QUrl& url) { Urls.append(url); }

 private:
  static constexpr const char* kSchemes[] = {"http", "https", "mailto", "file"};
};
