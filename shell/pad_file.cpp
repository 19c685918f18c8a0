/*
 * Parses a version file with libxml2 and answers path queries on it. Parse owns the libxml
 * document through TDocument, which frees it on every early return and when the TPadFile goes.
 */
#include "shell/pad_file.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <climits>
#include <mutex>

struct TPadFile::TDocument {
  xmlDocPtr Doc = nullptr;
  ~TDocument() {
    // Freeing happens here, so any path of Parse that returns nullptr after xmlReadMemory still
    // releases the document.
    if (Doc) xmlFreeDoc(Doc);
  }
};

namespace {

void InitLibxml() {
  static std::once_flag once;
  // call_once makes the initialisation happen once even when Parse runs on several threads.
  std::call_once(once, [] { xmlInitParser(); });
}

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

}  // namespace

TPadFile::TPadFile(std::unique_ptr<TDocument> document) : FDocument(std::move(document)) {}
TPadFile::~TPadFile() = default;

std::unique_ptr<TPadFile> TPadFile::Parse(const QByteArray& bytes) {
  InitLibxml();
  // xmlReadMemory takes an int length, so larger input is refused before the cast below.
  if (bytes.size() > INT_MAX) return nullptr;
  // NONET forbids network loads during parsing, and the two silencing flags keep libxml from
  // printing diagnostics. Entity substitution is not requested.
  constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  auto document = std::make_unique<TDocument>();
  document->Doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr, kOptions);
  // A document with an internal or external subset, that is, any DOCTYPE, is refused even when it
  // is well-formed.
  if (!document->Doc || document->Doc->intSubset || document->Doc->extSubset) return nullptr;
  return std::unique_ptr<TPadFile>(new TPadFile(std::move(document)));
}

std::optional<QString> TPadFile::ElementText(const char* path) const {
  std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(xmlXPathNewContext(FDocument->Doc),
                                                                           &xmlXPathFreeContext);
  if (!context) return std::nullopt;
  std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> found(xmlXPathEvalExpression(X(path), context.get()),
                                                                       &xmlXPathFreeObject);
  // Any result other than a non-empty node set, including a malformed path, counts as no element.
  if (!found || found->type != XPATH_NODESET || xmlXPathNodeSetIsEmpty(found->nodesetval)) return std::nullopt;
  // Only the first matching node is used. Its content is the concatenated text of all its
  // descendants.
  xmlChar* content = xmlNodeGetContent(found->nodesetval->nodeTab[0]);
  // A null content gives an empty text rather than nothing, so the element still counts as
  // present.
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(content ? content : X("")));
  xmlFree(content);
  return text;
}
