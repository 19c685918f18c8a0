// Writing the result list's text export to a file: UTF-16 little-endian with the byte-order mark,
// written to a temporary file beside the target and put in its place only when complete, so that a
// failure never leaves a half-written file or destroys the file that was there.
#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a text file: FF FE, then the text in UTF-16 LE (line breaks as they stand).
QByteArray Utf16LeWithBom(const QString& text);

// Writes `text` as Utf16LeWithBom into `path`, replacing an existing file. On failure returns false
// and sets `error` to a German message naming the file and the reason.
bool WriteExportFile(const QString& path, const QString& text, QString* error);

// The file name the save dialog hands on: a name without extension gets ".csv".
QString WithDefaultExtension(const QString& path, const QString& extension = QStringLiteral("csv"));
