// Copying, loading and saving object trees through their XML form.
#include <zip.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "ebaykit/text_util.h"
#include "ebaykit/xeno_xml.h"
#include "ebaykit/xwsdl_class.h"

namespace {

// Reads from the stream's current position to its end, not from its start; a read that stops early
// raises nothing here.
std::string ReadWhole(std::istream& stream) {
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// A root name of only blanks counts as none, so the class name is used instead. For example, "
// Item " gives "Item", while "  " gives ClassName().
std::string RootName(const TXWSDLClass& obj, const std::string& rootNode) {
  const std::string trimmed = xeno::Trim(rootNode);
  return trimmed.empty() ? std::string(obj.ClassName()) : trimmed;
}

// zip_discard frees the archive without writing it, so any exception before a successful zip_close
// leaves the file on disk as it was.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};

}  // namespace

// Both class names must match exactly. The copy goes through UTF-16 XML text that carries an XML
// declaration and no BOM, with the default root name.
void TXWSDLClass::CopyFrom(const TXWSDLClass& from) {
  if (std::string_view(from.ClassName()) != ClassName())
    throw EXWSDLError(std::string("TXWSDLClass.CopyFrom : FromObject must be ") + ClassName());
  TXenoXml xml;
  const std::u16string text = xml.XWSDLObjectToWideString(&from, "", true, false);
  // The text is read into a fresh object first, so that a copy that fails leaves this one as it was.
  if (ClassInfo().Create) {
    // This trial object is destroyed at the end of the block. When the class has no Create
    // function, no trial is made, and a failing parse goes straight into this object.
    std::unique_ptr<TXWSDLClass> trial(ClassInfo().Create());
    xml.XWSDLObjectFromWideString(trial.get(), text);
  }
  xml.XWSDLObjectFromWideString(this, text);
}

std::u16string TXWSDLClass::ToUnicodeString(const std::string& rootNode, bool xmlDeclaration, bool bom) const {
  return TXenoXml().XWSDLObjectToWideString(this, rootNode, xmlDeclaration, bom);
}

void TXWSDLClass::FromUnicodeString(std::u16string_view utf16XmlStr) {
  TXenoXml().XWSDLObjectFromWideString(this, utf16XmlStr);
}

void TXWSDLClass::LoadFromStream(std::istream& stream) {
  TXenoXml().XMLStreamToXWSDLObject(this, ReadWhole(stream), nullptr);
}

void TXWSDLClass::LoadFromFile(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw EXWSDLError("Cannot open file \"" + fileName + "\"");
  LoadFromStream(file);
}

// The libzip error code filled in by zip_open is not passed on in the message.
void TXWSDLClass::LoadFromZipFile(const std::string& fileName) {
  int error = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open(fileName.c_str(), ZIP_RDONLY, &error));
  if (!archive) throw EXWSDLError("Cannot open ZIP archive \"" + fileName + "\"");
  zip_stat_t stat;
  // Only the entry at index 0 is read, whatever its name. Its stat must succeed first so that
  // stat.size is valid for the buffer below.
  zip_file_t* entry = zip_stat_index(archive.get(), 0, 0, &stat) == 0 ? zip_fopen_index(archive.get(), 0, 0) : nullptr;
  if (!entry) throw EXWSDLError("ZIP archive \"" + fileName + "\" has no readable entry");
  std::string content(static_cast<size_t>(stat.size), '\0');
  const zip_int64_t read = zip_fread(entry, content.data(), stat.size);
  // The entry is closed before the length check, so a short read does not leak the handle.
  zip_fclose(entry);
  if (read != static_cast<zip_int64_t>(stat.size)) throw EXWSDLError("Cannot read ZIP archive \"" + fileName + "\"");
  TXenoXml().XMLStreamToXWSDLObject(this, content, nullptr);
}

void TXWSDLClass::SaveToStream(std::ostream& stream, const std::string& rootNode, const std::string& encoding,
                               bool bom) const {
  std::string bytes;
  TXenoXml().XWSDLObjectToXMLStream(this, bytes, rootNode, "", encoding, bom);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TXWSDLClass::SaveToFile(const std::string& fileName, const std::string& rootNode, const std::string& encoding,
                             bool bom) const {
  // The document is complete before the file is touched: a refused write leaves no file behind.
  std::ostringstream document;
  SaveToStream(document, rootNode, encoding, bom);
  // An existing file is truncated and replaced.
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  if (!file) throw EXWSDLError("Cannot create file \"" + fileName + "\"");
  const std::string bytes = std::move(document).str();
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The flush is checked so that a failed write raises; the destructor then closes the file.
  if (!file.flush()) throw EXWSDLError("Cannot write file \"" + fileName + "\"");
}

void TXWSDLClass::SaveToZipFile(const std::string& fileName, const std::string& rootNode,
                                const std::string& encoding, bool bom) const {
  // The trimmed name serves both as the XML root and as the entry name, so root " Item " gives
  // root Item and entry Item.xml.
  const std::string root = RootName(*this, rootNode);
  std::string bytes;
  TXenoXml().XWSDLObjectToXMLStream(this, bytes, root, "", encoding, bom);
  int error = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open(fileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
  if (!archive) throw EXWSDLError("Cannot create ZIP archive \"" + fileName + "\"");
  // With freep set to 0, libzip does not own the buffer. It reads `bytes` only at zip_close, which
  // happens while `bytes` is still alive.
  zip_source_t* source = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
  // On success the archive owns the source. On failure the source stays with the caller and must
  // be freed here.
  const zip_int64_t index = source ? zip_file_add(archive.get(), (root + ".xml").c_str(), source, ZIP_FL_OVERWRITE) : -1;
  if (index < 0) {
    if (source) zip_source_free(source);
    throw EXWSDLError("Cannot write ZIP archive \"" + fileName + "\"");
  }
  zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  // A failing zip_close leaves the archive open, and ZipCloser discards it. A successful one frees
  // the handle, so release() keeps the deleter from touching it again.
  if (zip_close(archive.get()) != 0) throw EXWSDLError("Cannot write ZIP archive \"" + fileName + "\"");
  archive.release();
}
