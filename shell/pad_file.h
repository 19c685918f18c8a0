// A version file in the PAD format (Portable Application Description) as the maker publishes it,
// read with libxml2: no network access, no DTD, no entities; a document with a DOCTYPE is refused.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class TPadFile {
 public:
  // Null when the bytes are no well-formed XML document (or carry a DOCTYPE).
  static std::unique_ptr<TPadFile> Parse(const QByteArray& bytes);
  ~TPadFile();

  // The text of the first element that the absolute path selects, nothing when there is none.
  std::optional<QString> ElementText(const char* path) const;

 private:
  struct TDocument;
  explicit TPadFile(std::unique_ptr<TDocument> document);
  std::unique_ptr<TDocument> FDocument;
};

inline constexpr const char* kPadProgramName = "/XML_DIZ_INFO/Program_Info/Program_Name";
inline constexpr const char* kPadProgramVersion = "/XML_DIZ_INFO/Program_Info/Program_Version";
inline constexpr const char* kPadReleaseYear = "/XML_DIZ_INFO/Program_Info/Program_Release_Year";
inline constexpr const char* kPadReleaseMonth = "/XML_DIZ_INFO/Program_Info/Program_Release_Month";
inline constexpr const char* kPadReleaseDay = "/XML_DIZ_INFO/Program_Info/Program_Release_Day";
