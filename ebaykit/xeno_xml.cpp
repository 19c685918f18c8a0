#include "xeno_xml.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "ebaykit/ebay_session.h"
#include "ebaykit/text_util.h"
#include "ebaykit/xeno_debug.h"
#include "ebaykit/xwsdl_array.h"
#include "ebaykit/xwsdl_values.h"

namespace {

const char* const kWriteError = "XWSDLObjectToXMLDocument : SAX Parsing Exception";
const char* const kStreamReadError = "XMLStreamToXWSDLObject : SAX Parsing Exception";
const char* const kStringReadError = "ObjectFromXMLStream : SAX Parsing Exception";

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

void InitLibxml() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

struct DocDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

DocPtr NewDocument() {
  InitLibxml();
  DocPtr doc(xmlNewDoc(X("1.0")));
  if (!doc) throw EXenoXmlError(kWriteError);
  return doc;
}

// Options for every document we read: no network, no DTD loading, no noise. A DOCTYPE is refused,
// so the only entities a document can use are the five predefined ones and character references,
// which are substituted (also inside attribute values).
constexpr int kSafeParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA | XML_PARSE_NOENT;

// A document read into a DOM: entity references stay references, and a document with a DOCTYPE
// is refused outright (eBay never sends one).
DocPtr ReadDocument(std::string_view bytes) {
  InitLibxml();
  constexpr int kDomParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
  DocPtr doc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, kDomParseOptions));
  if (doc && (doc->intSubset || doc->extSubset)) doc.reset();
  return doc;
}

// ---------------------------------------------------------------------------------------------
// Writing. Whatever the writer cannot put into a document that reads back the same is refused
// before anything is written: names that are no XML names, and texts that are not well-formed
// UTF-8 or hold characters XML does not admit (control characters, U+FFFE, U+FFFF, NUL).

// Whether text is well-formed UTF-8 made only of characters that XML 1.0 admits.
bool IsXmlText(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
      ++i;
      continue;
    }
    size_t len = 0;
    uint32_t cp = 0;
    uint32_t least = 0;
    if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1Fu, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0Fu, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07u, least = 0x10000;
    } else {
      return false;
    }
    if (s.size() - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) return false;
    i += len;
  }
  return true;
}

const std::string& CheckedText(const std::string& text) {
  if (!IsXmlText(text)) throw EXenoXmlError(kWriteError);
  return text;
}

const std::string& CheckedName(const std::string& name) {
  // No prefix: the writer declares no prefixes, and an undeclared one does not read back.
  if (!IsXmlText(name) || xmlValidateNCName(X(name.c_str()), 0) != 0) throw EXenoXmlError(kWriteError);
  return name;
}

// A text node under `node`; the serialiser escapes it.
void AppendText(xmlNode* node, const std::string& text) {
  CheckedText(text);
  if (text.size() > static_cast<size_t>(INT32_MAX)) throw EXenoXmlError(kWriteError);
  xmlNodeAddContentLen(node, X(text.data()), static_cast<int>(text.size()));
}

const char* NodeNamespace(const xmlNode* node) { return node->ns && node->ns->href ? C(node->ns->href) : ""; }

// Appends an element in namespace ns; a default-namespace declaration is made only where the
// namespace differs from the parent's.
xmlNode* AppendElement(xmlNode* parent, std::string_view name, const std::string& ns) {
  xmlNode* child = xmlNewDocNode(parent->doc, nullptr, X(std::string(name).c_str()), nullptr);
  if (!child) throw EXenoXmlError(kWriteError);
  xmlAddChild(parent, child);
  if (ns == NodeNamespace(parent)) {
    child->ns = parent->ns;
  } else {
    xmlNs* decl = xmlNewNs(child, X(CheckedText(ns).c_str()), nullptr);
    if (!decl) throw EXenoXmlError(kWriteError);
    xmlSetNs(child, decl);
  }
  return child;
}

void AppendMarkup(xmlNode* node, const std::string& markup) {
  DocPtr fragment = ReadDocument(markup);
  if (!fragment || !fragment->children) throw EXenoXmlError(kWriteError);
  xmlNode* copy = xmlDocCopyNode(fragment->children, node->doc, 1);
  if (!copy) throw EXenoXmlError(kWriteError);
  xmlAddChild(node, copy);
}

void WriteSimpleValue(const TXWSDLType* value, std::string* mimeStream, xmlNode* node) {
  if (mimeStream) {
    if (auto* binary = dynamic_cast<const TXWSDLStream*>(value)) {
      xmlNodeSetContent(node, X(""));
      mimeStream->assign(binary->Value());
      return;
    }
  }
  if (value->ValueIsXML) {
    AppendMarkup(node, value->W3CStringValue());
    return;
  }
  AppendText(node, value->W3CStringValue());
}

void WriteObject(const TXWSDLClass* obj, std::string* mimeStream, xmlNode* node, const std::string& ns) {
  if (obj->IsSimple() && !obj->IsNull()) WriteSimpleValue(static_cast<const TXWSDLType*>(obj), mimeStream, node);
  for (uint16_t i = 0; i < obj->PropCount(); ++i) {
    const TXWSDLClass* child = obj->UsedChild(i);
    if (!child || child->IsNull()) continue;
    const TXenoPropInfo& prop = obj->Prop(i);
    const std::string_view name = XenoXmlName(prop.Name);
    const std::string& childNs = child->Xmlns.empty() ? ns : child->Xmlns;
    if (prop.IsAttribute && child->IsSimple()) {
      const std::string text = static_cast<const TXWSDLType*>(child)->W3CStringValue();
      xmlSetProp(node, X(std::string(name).c_str()), X(CheckedText(text).c_str()));
    } else if (child->IsArray()) {
      auto* array = static_cast<const TXWSDLArray*>(child);
      for (int k = 0; k < array->Count(); ++k)
        WriteObject(array->Get(k), mimeStream, AppendElement(node, name, childNs), childNs);
    } else {
      WriteObject(child, mimeStream, AppendElement(node, name, childNs), childNs);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Serialising

std::string Declaration(const std::string& encoding) {
  return "<?xml version=\"1.0\" encoding=\"" + encoding + "\" standalone=\"yes\"?>";
}

bool IsUtf8(const std::string& encoding) { return xeno::SameText(encoding, "UTF-8"); }
bool IsUtf16LE(const std::string& encoding) {
  return xeno::SameText(encoding, "UTF-16") || xeno::SameText(encoding, "UTF-16LE");
}
bool IsUtf16BE(const std::string& encoding) { return xeno::SameText(encoding, "UTF-16BE"); }

// An encoding name as the declaration admits it: a letter, then letters, digits, ".", "_", "-".
bool IsEncodingName(const std::string& name) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.empty() || !letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !digit(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

// The document's nodes without declaration, no indentation and no line breaks of our own.
bool SerializeNodes(xmlDoc* doc, const char* encoding, std::string& out) {
  xmlBuffer* buffer = xmlBufferCreate();
  if (!buffer) return false;
  xmlSaveCtxt* save = xmlSaveToBuffer(buffer, encoding, XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
  bool ok = save != nullptr;
  if (ok) {
    for (xmlNode* node = doc->children; node && ok; node = node->next) {
      if (node->type == XML_DTD_NODE) continue;
      ok = xmlSaveTree(save, node) >= 0;
    }
    ok = xmlSaveClose(save) >= 0 && ok;
  }
  if (ok) out.assign(C(xmlBufferContent(buffer)), static_cast<size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return ok;
}

std::string Utf16Bytes(std::u16string_view text, bool bigEndian = false) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    const char low = static_cast<char>(c & 0xFF);
    const char high = static_cast<char>(c >> 8);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  return bytes;
}

// Whether the encoding writes the characters of a declaration as the same single bytes as ASCII,
// so that a declaration in ASCII can stand in front of a body in that encoding.
bool IsAsciiCompatible(const std::string& encoding) {
  xmlCharEncodingHandler* handler = xmlFindCharEncodingHandler(encoding.c_str());
  if (!handler) return false;
  const std::string probe = Declaration("Az09._-") + "<a b=\"c\">&amp;</a>";
  xmlBuffer* in = xmlBufferCreate();
  xmlBuffer* out = xmlBufferCreate();
  bool same = false;
  if (in && out && xmlBufferAdd(in, X(probe.c_str()), static_cast<int>(probe.size())) == 0) {
    // A stateful converter may need a second call to flush what it holds back.
    int rc = xmlCharEncOutFunc(handler, out, in);
    if (rc >= 0) rc = xmlCharEncOutFunc(handler, out, nullptr);
    same = rc >= 0 && std::string_view(C(xmlBufferContent(out)), static_cast<size_t>(xmlBufferLength(out))) == probe;
  }
  if (in) xmlBufferFree(in);
  if (out) xmlBufferFree(out);
  xmlCharEncCloseFunc(handler);
  return same;
}

// Whether bytes read back by the parser give the document again: the check for encodings whose
// conversion is up to the platform's converters.
bool ReadsBackAs(std::string_view bytes, xmlDoc* doc) {
  DocPtr back = ReadDocument(bytes);
  std::string expected, actual;
  return back && SerializeNodes(doc, "UTF-8", expected) && SerializeNodes(back.get(), "UTF-8", actual) &&
         expected == actual;
}

// The document in the given encoding. UTF-8 and UTF-16 are written here; another encoding is
// written only if it keeps ASCII's bytes, so that the declaration stays readable, and if the result
// reads back as the same document. Anything else is refused (false), and `out` is left as it was.
bool SerializeDocument(xmlDoc* doc, std::string& out, bool xmlDeclaration, const std::string& encoding, bool bom) {
  const std::string name = encoding.empty() ? "UTF-8" : encoding;
  if (!IsEncodingName(name)) return false;
  const std::string declaration = xmlDeclaration ? Declaration(name) : std::string();
  std::string body;
  if (IsUtf8(name) || IsUtf16LE(name) || IsUtf16BE(name)) {
    if (!SerializeNodes(doc, "UTF-8", body)) return false;
    if (IsUtf8(name)) {
      out = (bom ? std::string("\xEF\xBB\xBF") : std::string()) + declaration + body;
    } else {
      const bool bigEndian = IsUtf16BE(name);
      std::u16string text = bom ? std::u16string(1, u'\xFEFF') : std::u16string();
      text += XenoUtf8ToUtf16(declaration + body);
      out = Utf16Bytes(text, bigEndian);
    }
    return true;
  }
  if (!IsAsciiCompatible(name) || !SerializeNodes(doc, name.c_str(), body)) return false;
  std::string bytes = declaration + body;
  // Without a declaration the reader has to be told the encoding the way a declaration tells it.
  if (!ReadsBackAs(xmlDeclaration ? bytes : Declaration(name) + body, doc)) return false;
  out = std::move(bytes);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reading: the content handler

struct TXenoXml::Reader {
  struct FailedTag {
    bool Valid = false;
    std::string Name;
    int32_t Cpt = 0;
  };

  xmlParserCtxt* Ctxt = nullptr;
  TXWSDLClass* FBaseObj = nullptr;
  TXWSDLClass* FCurrObj = nullptr;
  const TXenoAbortFlag* FPAbort = nullptr;
  bool FHasError = false;
  std::string FChrStm;
  FailedTag FFailedTag;

  // The property found for a class and an element or attribute name, remembered for this reading.
  // The parser hands out every name of a document as one pointer into its dictionary, so a pair
  // is found again by its two addresses, without comparing a single character.
  struct KnownName {
    const TXenoTypeInfo* Type;
    const char* Name;
    int Index;
  };
  // Powers of two, at most a quarter of the slots used. The table starts small, so that it stays
  // in the cache beside the parser's own data, and doubles up to the largest size; past that, new
  // pairs are looked up every time.
  static constexpr size_t kFirstKnownNameSlots = 256;
  static constexpr size_t kMostKnownNameSlots = 4096;
  std::unique_ptr<KnownName[]> FKnownNames{new KnownName[kFirstKnownNameSlots]()};
  size_t FKnownNameMask = kFirstKnownNameSlots - 1;
  size_t FKnownNameCount = 0;

  static size_t Hash(const TXenoTypeInfo* type, const char* xmlName) {
    return (reinterpret_cast<uintptr_t>(type) >> 4) * 31 + (reinterpret_cast<uintptr_t>(xmlName) >> 3);
  }

  int PropertyOf(const TXWSDLClass* obj, const char* xmlName) {
    const TXenoTypeInfo* type = &obj->ClassInfo();
    for (size_t slot = Hash(type, xmlName) & FKnownNameMask;; slot = (slot + 1) & FKnownNameMask) {
      KnownName& known = FKnownNames[slot];
      if (known.Type == type && known.Name == xmlName) [[likely]] return known.Index;
      if (!known.Type) return Learn(known, obj, xmlName);
    }
  }

  // A pair met for the first time: looked up by name and remembered in its free slot.
  [[gnu::noinline]] int Learn(KnownName& slot, const TXWSDLClass* obj, const char* xmlName) {
    const int index = FindProperty(obj, xmlName);
    const size_t slots = FKnownNameMask + 1;
    if (FKnownNameCount < kMostKnownNameSlots / 4) {
      slot = {&obj->ClassInfo(), xmlName, index};
      if (++FKnownNameCount > slots / 4 && slots < kMostKnownNameSlots) GrowKnownNames();
    }
    return index;
  }

  void GrowKnownNames() {
    const size_t oldSlots = FKnownNameMask + 1;
    std::unique_ptr<KnownName[]> old(new KnownName[oldSlots * 2]());
    old.swap(FKnownNames);
    FKnownNameMask = oldSlots * 2 - 1;
    for (size_t i = 0; i < oldSlots; ++i) {
      const KnownName& k = old[i];
      if (!k.Type) continue;
      size_t slot = Hash(k.Type, k.Name) & FKnownNameMask;
      while (FKnownNames[slot].Type) slot = (slot + 1) & FKnownNameMask;
      FKnownNames[slot] = k;
    }
  }

  [[gnu::noinline]] void Fail() {
    FHasError = true;
    xmlStopParser(Ctxt);
  }

  static Reader* Of(void* ctx) {
    return static_cast<Reader*>(static_cast<xmlParserCtxt*>(ctx)->_private);
  }

  // Whether the declared name equals the XML name, ASCII case ignored; most names differ in
  // their first letters, so the loop usually ends at once.
  static bool SameName(const char* declared, const char* xmlName) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (;; ++declared, ++xmlName) {
      if (lower(*declared) != lower(*xmlName)) return false;
      if (!*declared) return true;
    }
  }

  // The first property of the class with this XML name, ASCII case ignored, or -1.
  static int FindProperty(const TXWSDLClass* obj, const char* xmlName) {
    const bool underscore = XenoNeedsUnderscore(xmlName);
    const uint16_t count = obj->PropCount();
    for (uint16_t i = 0; i < count; ++i) {
      const char* declared = obj->Prop(i).Name;
      if (underscore) {
        if (declared[0] != '_') continue;
        ++declared;
      }
      if (SameName(declared, xmlName)) return i;
    }
    return -1;
  }

  void StartElement(const char* localName, int nbNamespaces, const xmlChar** namespaces, int nbAttributes,
                    const xmlChar** attributes) {
    if (FHasError) return;
    if (XenoAborted(FPAbort)) return Fail();
    FChrStm.clear();
    if (!FCurrObj) {
      FCurrObj = FBaseObj;
      FCurrObj->FParentClass = nullptr;
    } else if (!Enter(localName)) {
      return;
    }
    for (int i = 0; i < nbAttributes; ++i) {
      const xmlChar** a = attributes + i * 5;  // localname, prefix, URI, value, end
      const int index = PropertyOf(FCurrObj, C(a[0]));
      if (index >= 0 && FCurrObj->Prop(index).Type->Kind == TXenoTypeKind::Simple) {
        auto* value = static_cast<TXWSDLType*>(FCurrObj->Child(index));
        value->SetW3CStringValue(std::string_view(C(a[3]), static_cast<size_t>(a[4] - a[3])));
      }
    }
    for (int i = 0; i < nbNamespaces; ++i) {
      if (namespaces[2 * i] == nullptr) FCurrObj->Xmlns = namespaces[2 * i + 1] ? C(namespaces[2 * i + 1]) : "";
    }
  }

  // Opens the child named localName of the current object; false while an undeclared element
  // is skipped as a whole.
  bool Enter(const char* localName) {
    const int index = FFailedTag.Cpt > 0 ? -1 : PropertyOf(FCurrObj, localName);
    FFailedTag.Valid = index >= 0;
    if (index < 0) [[unlikely]] {
      Skip(localName);
      return false;
    }
    TXWSDLClass* parent = FCurrObj;
    TXWSDLClass* child = parent->Child(index);
    child->FParentClass = parent;
    if (child->IsArray()) {
      child = static_cast<TXWSDLArray*>(child)->New();
      child->FParentClass = parent;
    }
    FCurrObj = child;
    return true;
  }

  // An undeclared element, or one inside it: the outermost one is skipped with everything in it.
  [[gnu::noinline]] void Skip(const char* localName) {
    if (FFailedTag.Cpt == 0) {
      FFailedTag.Cpt = 1;
      FFailedTag.Name = localName;
      XenoDebugOutput(std::string("Xeno: XML TAG Invalid : ") + localName);
    } else if (FFailedTag.Name == localName) {
      ++FFailedTag.Cpt;
    }
  }

  [[gnu::noinline]] void EndSkipped(const char* localName) {
    if (FFailedTag.Name == localName && --FFailedTag.Cpt == 0) {
      FFailedTag.Valid = true;
      FFailedTag.Name.clear();
    }
  }

  void EndElement(const char* localName) {
    if (FHasError) return;
    if (FFailedTag.Cpt > 0) [[unlikely]] return EndSkipped(localName);
    if (!FCurrObj) return;
    if (!FChrStm.empty() && FCurrObj->IsSimple()) {
      StoreValue(static_cast<TXWSDLType*>(FCurrObj), localName);
      FChrStm.clear();
    }
    FCurrObj = FCurrObj->FParentClass;
  }

  // Stores the collected text. A text that the value cannot take apart (broken base64 in binary
  // content) leaves that one value null with a diagnostic line instead of failing the whole
  // response: one damaged attachment must not cost the caller every other field. A refusal of
  // the value itself (a strict enumeration) still fails the reading.
  void StoreValue(TXWSDLType* value, const char* localName) {
    try {
      value->SetW3CStringValue(FChrStm);
    } catch (const EConvertError&) {
      XenoDebugOutput(std::string("Xeno: XML Value Invalid : ") + localName);
    }
  }

  void Characters(const xmlChar* text, int len) {
    if (FHasError || !FFailedTag.Valid) return;
    FChrStm.append(C(text), static_cast<size_t>(len));
  }

  // -- libxml2 callbacks: every exception becomes the reading error ---------------------------
  template <class F>
  static void Guard(void* ctx, F&& f) {
    Reader* r = Of(ctx);
    try {
      f(r);
    } catch (...) {
      r->Fail();
    }
  }

  static void OnStartDocument(void* ctx) {
    Reader* r = Of(ctx);
    r->FCurrObj = nullptr;
    r->FHasError = false;
    r->FChrStm.clear();
  }
  static void OnStartElement(void* ctx, const xmlChar* localName, const xmlChar*, const xmlChar*, int nbNamespaces,
                             const xmlChar** namespaces, int nbAttributes, int, const xmlChar** attributes) {
    Guard(ctx, [&](Reader* r) { r->StartElement(C(localName), nbNamespaces, namespaces, nbAttributes, attributes); });
  }
  static void OnEndElement(void* ctx, const xmlChar* localName, const xmlChar*, const xmlChar*) {
    Guard(ctx, [&](Reader* r) { r->EndElement(C(localName)); });
  }
  static void OnCharacters(void* ctx, const xmlChar* text, int len) {
    Guard(ctx, [&](Reader* r) { r->Characters(text, len); });
  }
  static void OnError(void* ctx, const char*, ...) { Of(ctx)->FHasError = true; }
  static void OnStructuredError(void* ctx, xmlError* error) {
    if (error && error->level >= XML_ERR_ERROR) Of(ctx)->FHasError = true;
  }
  // A DOCTYPE can only bring entities and external subsets: refused.
  static void OnInternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) { Of(ctx)->Fail(); }
  static xmlEntity* OnGetEntity(void*, const xmlChar* name) { return xmlGetPredefinedEntity(name); }

  static xmlSAXHandler Handler() {
    xmlSAXHandler h;
    std::memset(&h, 0, sizeof h);
    h.initialized = XML_SAX2_MAGIC;
    h.startDocument = OnStartDocument;
    h.startElementNs = OnStartElement;
    h.endElementNs = OnEndElement;
    h.characters = OnCharacters;
    h.cdataBlock = OnCharacters;
    h.internalSubset = OnInternalSubset;
    h.getEntity = OnGetEntity;
    h.error = OnError;
    h.fatalError = OnError;
    h.serror = OnStructuredError;
    return h;
  }
};

TXenoXml::TXenoXml() { InitLibxml(); }
TXenoXml::~TXenoXml() = default;

bool TXenoXml::Parse(TXWSDLClass* obj, std::string_view bytes, const TXenoAbortFlag* abort, bool utf8Text) {
  Reader reader;
  reader.FBaseObj = obj;
  reader.FPAbort = abort;
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
  xmlParserCtxt* ctxt = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  if (!ctxt) return false;
  // A text handed over as characters is already decoded: its declared encoding no longer applies.
  xmlCtxtUseOptions(ctxt, kSafeParseOptions | (utf8Text ? XML_PARSE_IGNORE_ENC : 0));
  if (utf8Text) xmlSwitchEncoding(ctxt, XML_CHAR_ENCODING_UTF8);
  static const xmlSAXHandler handler = Reader::Handler();
  *ctxt->sax = handler;
  ctxt->userData = ctxt;
  ctxt->_private = &reader;
  reader.Ctxt = ctxt;
  const int rc = xmlParseDocument(ctxt);
  const bool ok = rc == 0 && ctxt->wellFormed && !reader.FHasError;
  xmlFreeParserCtxt(ctxt);
  return ok;
}

void TXenoXml::XMLStreamToXWSDLObject(TXWSDLClass* obj, std::string_view stream, const TXenoAbortFlag* abort) {
  if (XenoAborted(abort)) return;
  obj->Clear();
  if (XenoAborted(abort)) return;
  const bool ok = Parse(obj, stream, abort);
  if (XenoAborted(abort)) return;
  if (!ok) throw EXenoXmlError(kStreamReadError);
}

void TXenoXml::XWSDLObjectFromWideString(TXWSDLClass* obj, std::u16string_view utf16XmlStr) {
  obj->Clear();
  if (!utf16XmlStr.empty() && utf16XmlStr.front() == u'\xFEFF') utf16XmlStr.remove_prefix(1);
  if (!Parse(obj, XenoUtf16ToUtf8(utf16XmlStr), nullptr, true)) throw EXenoXmlError(kStringReadError);
}

// ---------------------------------------------------------------------------------------------
// Writing and serialising

void TXenoXml::XWSDLObjectToXMLDocument(const TXWSDLClass* obj, std::string* mimeStream, _xmlDoc*, _xmlNode* node,
                                        const std::string& ns, const TXenoAbortFlag*) {
  try {
    WriteObject(obj, mimeStream, node, ns);
  } catch (...) {
    throw EXenoXmlError(kWriteError);
  }
}

void TXenoXml::XWSDLObjectToXMLStream(const TXWSDLClass* obj, std::string& stream, const std::string& rootNode,
                                      const std::string& ns, const std::string& encoding, bool bom) {
  DocPtr doc = NewDocument();
  const std::string root = rootNode.empty() ? obj->ClassName() : rootNode;
  xmlNode* rootElement = xmlNewDocNode(doc.get(), nullptr, X(CheckedName(root).c_str()), nullptr);
  if (!rootElement) throw EXenoXmlError(kWriteError);
  xmlDocSetRootElement(doc.get(), rootElement);
  XWSDLObjectToXMLDocument(obj, nullptr, doc.get(), rootElement, ns);
  if (!XMLDocumentToXMLStream(doc.get(), stream, true, encoding, bom)) throw EXenoXmlError(kWriteError);
}

std::u16string TXenoXml::XWSDLObjectToWideString(const TXWSDLClass* obj, const std::string& rootNode,
                                                 bool xmlDeclaration, bool bom) {
  DocPtr doc = NewDocument();
  const std::string root = rootNode.empty() ? obj->ClassName() : rootNode;
  xmlNode* rootElement = xmlNewDocNode(doc.get(), nullptr, X(CheckedName(root).c_str()), nullptr);
  if (!rootElement) throw EXenoXmlError(kWriteError);
  xmlDocSetRootElement(doc.get(), rootElement);
  XWSDLObjectToXMLDocument(obj, nullptr, doc.get(), rootElement, "");
  return XMLDocumentToWideString(doc.get(), xmlDeclaration, bom);
}

bool TXenoXml::XMLDocumentToXMLStream(_xmlDoc* doc, std::string& stream, bool xmlDeclaration,
                                      const std::string& encoding, bool bom) {
  return SerializeDocument(doc, stream, xmlDeclaration, encoding, bom);
}

std::u16string TXenoXml::XMLDocumentToWideString(_xmlDoc* doc, bool xmlDeclaration, bool bom) {
  std::string body;
  if (!SerializeNodes(doc, "UTF-8", body)) throw EXenoXmlError(kWriteError);
  std::u16string text = bom ? std::u16string(1, u'\xFEFF') : std::u16string();
  text += XenoUtf8ToUtf16((xmlDeclaration ? Declaration("UTF-16") : std::string()) + body);
  return text;
}

bool TXenoXml::XMLStreamToXMLStream(std::string_view from, std::string& to, bool xmlDeclaration,
                                    const std::string& encoding, bool bom) {
  DocPtr doc = ReadDocument(from);
  return doc && XMLDocumentToXMLStream(doc.get(), to, xmlDeclaration, encoding, bom);
}

std::u16string TXenoXml::XMLStreamToWideString(std::string_view stream, bool xmlDeclaration) {
  DocPtr doc = ReadDocument(stream);
  if (!doc) throw EXenoXmlError(kStreamReadError);
  return XMLDocumentToWideString(doc.get(), xmlDeclaration, false);
}

// ---------------------------------------------------------------------------------------------
// Request documents

const char* XenoServiceNamespace(TXenoService service) {
  switch (service) {
    case TXenoService::Trading:
    case TXenoService::Shopping:
    case TXenoService::MerchantData:
      return kTradingNamespace;
    case TXenoService::Finding: return kFindingNamespace;
    case TXenoService::Product: return "http://www.ebay.com/marketplace/marketplacecatalog/v1/services";
    case TXenoService::ProductMeta: return "http://www.ebay.com/marketplace/marketplacecatalog/v1/services";
    case TXenoService::BestMatch: return "http://www.ebay.com/marketplace/search/v1/services";
    case TXenoService::Merchandising: return "http://www.ebay.com/marketplace/services";
    case TXenoService::Feedback: return "http://www.ebay.com/marketplace/services";
    case TXenoService::FileTransfer: return "http://www.ebay.com/marketplace/services";
    case TXenoService::BulkData: return "http://www.ebay.com/marketplace/services";
    case TXenoService::RCM: return "http://www.ebay.com/marketplace/search/v1/services";
    case TXenoService::ReturnMgt: return "http://www.ebay.com/marketplace/returns/v1/services";
    case TXenoService::BusinessPoliciesMgt: return "http://www.ebay.com/marketplace/selling/v1/services";
    case TXenoService::RelatedItemsMgt: return "http://www.ebay.com/marketplace/services";
  }
  return kFindingNamespace;
}

void TXenoXml::WriteRequest(const TeBaySession* credentials, const char* ns, const TXWSDLClass* obj,
                            const std::string& requestType, std::string& xmlStream, std::string* mimeStream) {
  DocPtr doc = NewDocument();
  const std::string nsText = ns;
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X(CheckedName(requestType + "Request").c_str()), nullptr);
  if (!root) throw EXenoXmlError(kWriteError);
  xmlDocSetRootElement(doc.get(), root);
  xmlNs* rootNs = xmlNewNs(root, X(ns), nullptr);
  if (!rootNs) throw EXenoXmlError(kWriteError);
  xmlSetNs(root, rootNs);
  try {
    if (credentials && xeno::Trim(credentials->OAuth()).empty()) {
      xmlNode* rc = AppendElement(root, "RequesterCredentials", nsText);
      const std::string password = credentials->AdminPassword();
      const std::string token = credentials->Token();
      // Credentials are texts like any value: they go out escaped, exactly as stored.
      if (!xeno::Trim(password).empty()) {
        AppendText(AppendElement(rc, "Username", nsText), credentials->AdminUsername());
        AppendText(AppendElement(rc, "Password", nsText), password);
      } else if (!token.empty()) {
        AppendText(AppendElement(rc, "eBayAuthToken", nsText), token);
      }
    }
  } catch (...) {
    throw EXenoXmlError(kWriteError);
  }
  XWSDLObjectToXMLDocument(obj, mimeStream, doc.get(), root, nsText);
  if (!SerializeDocument(doc.get(), xmlStream, true, "UTF-8", false)) throw EXenoXmlError(kWriteError);
}

void TXenoXml::TradingXWSDLRequestObjectToXMLRequestStream(const TeBaySession& session, const TXWSDLClass* obj,
                                                           const std::string& requestType, std::string& xmlStream,
                                                           std::string* mimeStream, const TXenoAbortFlag*) {
  WriteRequest(&session, kTradingNamespace, obj, requestType, xmlStream, mimeStream);
}

void TXenoXml::FindingXWSDLRequestObjectToXMLRequestStream(const TeBaySession&, const TXWSDLClass* obj,
                                                           const std::string& requestType, std::string& xmlStream,
                                                           std::string* mimeStream, const TXenoAbortFlag*) {
  WriteRequest(nullptr, kFindingNamespace, obj, requestType, xmlStream, mimeStream);
}

void TXenoXml::ServiceXWSDLRequestObjectToXMLRequestStream(TXenoService service, const TeBaySession& session,
                                                           const TXWSDLClass* obj, const std::string& requestType,
                                                           std::string& xmlStream, std::string* mimeStream,
                                                           const TXenoAbortFlag* abort) {
  if (service == TXenoService::Trading)
    return TradingXWSDLRequestObjectToXMLRequestStream(session, obj, requestType, xmlStream, mimeStream, abort);
  WriteRequest(nullptr, XenoServiceNamespace(service), obj, requestType, xmlStream, mimeStream);
}

// ---------------------------------------------------------------------------------------------
// UTF-8 and UTF-16

std::u16string XenoUtf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 || (c >> 4) == 0xE || (c >> 3) == 0x1E) {
      len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
      if (i + len <= s.size()) {
        cp = c & (0xFF >> (len + 1));
        for (size_t k = 1; k < len; ++k) {
          const unsigned char cc = static_cast<unsigned char>(s[i + k]);
          if ((cc >> 6) != 0x2) {
            cp = 0xFFFD;
            len = k;
            break;
          }
          cp = (cp << 6) | (cc & 0x3F);
        }
      } else {
        len = s.size() - i;
      }
    }
    i += len;
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp > 0xFFFF ? 0xFFFD : cp));
    }
  }
  return out;
}

std::string XenoUtf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}
