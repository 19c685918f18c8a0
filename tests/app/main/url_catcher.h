// Catches the addresses handed to the desktop (QDesktopServices::openUrl) while it lives,
// instead of opening them.
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>
#include <string>
#include <vector>

// Catches openUrl calls for six schemes by registering this object as their handler. Other schemes
// are not caught.
class TUrlCatcher : public QObject {
  Q_OBJECT

 public:
  // Each scheme is handled by the slot named "Catch", so that name must stay a slot of this class.
  TUrlCatcher() {
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"})
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Catch");
  }
  // Unsets the same six schemes, so both lists must stay alike.
  ~TUrlCatcher() override {
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"})
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  // Returns the caught addresses as std::string in catch order, so gtest can compare and print
  // them.
  std::vector<std::string> Addresses() const {
    std::vector<std::string> texts;
    for (const QUrl& url : Urls) texts.push_back(url.toString().toStdString());
    return texts;
  }
  // Grows by one per caught call and is never cleared.
  QList<QUrl> Urls;

 public slots:
  void Catch(const QUrl& url) { Urls.append(url); }
};
