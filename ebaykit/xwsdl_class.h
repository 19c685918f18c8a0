// The object model of eBay requests and responses: every element is a TXWSDLClass, every simple
// value a TXWSDLType, every repeated element a TXWSDLArray. A class declares its content (child
// elements and attributes) through a static TXenoTypeInfo; every child is there for a caller from
// the start (made on its first use) and belongs to its parent.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TXWSDLClass;
struct TXenoTypeInfo;

// Misuse of the object model (null reads, class mismatches, bad enumeration values).
class EXWSDLError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that does not convert to the requested number type.
class EConvertError : public EXWSDLError {
 public:
  using EXWSDLError::EXWSDLError;
};

// An index outside an array.
class EListError : public EXWSDLError {
 public:
  using EXWSDLError::EXWSDLError;
};

enum class TXenoTypeKind : uint8_t { Complex, Simple, Array };

// One content property of a class: its name as declared (a leading underscore stands for a name
// that clashes with a reserved word and is dropped in XML), its declared class, attribute or element.
struct TXenoPropInfo {
  const char* Name;
  const TXenoTypeInfo* Type;
  bool IsAttribute;
};

using TXenoFactory = TXWSDLClass* (*)();

// Static description of a class. Props is the complete content in declaration order, ancestors'
// properties first, so that the child at index i of an object is the property Props[i].
struct TXenoTypeInfo {
  const char* ClassName;
  uint16_t RTTIID;
  TXenoTypeKind Kind;
  const TXenoTypeInfo* Parent;
  TXenoFactory Create;  // null for classes that cannot be instantiated
  const TXenoPropInfo* Props;
  uint16_t PropCount;
  const TXenoTypeInfo* ItemType;  // arrays: the class of their items

  bool InheritsFrom(const TXenoTypeInfo& ancestor) const;
};

// RTTIID of the kit's own base classes, which have no content of their own worth caching.
constexpr uint16_t kXenoNoRTTIID = 0xFFFF;

template <class T>
TXWSDLClass* XenoCreate() {
  return new T();
}

class TXWSDLClass {
 public:
  static const TXenoTypeInfo TypeInfo;

  TXWSDLClass();
  virtual ~TXWSDLClass();
  TXWSDLClass(const TXWSDLClass&) = delete;
  TXWSDLClass& operator=(const TXWSDLClass&) = delete;

  // Tree objects come from the kit's small-block pools (see xeno_allocator.h).
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;

  virtual uint16_t ClassRTTIID() const { return FType->RTTIID; }
  virtual void Clear();
  // Returns the object to the state of a new one, keeping the children it has made (and an
  // array's items for its next New): unlike Clear, which keeps what a caller has set beside the
  // content (a stream's MIME type, a simple value's attributes), nothing of its past stays.
  virtual void Reset();
  virtual bool IsNull() const;

  const TXenoTypeInfo& ClassInfo() const { return *FType; }
  const char* ClassName() const { return FType->ClassName; }
  bool IsSimple() const { return FType->Kind == TXenoTypeKind::Simple; }
  bool IsArray() const { return FType->Kind == TXenoTypeKind::Array; }

  // Content access by property index (see TXenoTypeInfo::Props). Every child is there and starts
  // null; it is made on its first use, so that a tree costs only the parts someone touches. A
  // child nobody has used yet reads as null and is left out by Clear, IsNull and the writer. Like
  // the rest of a tree, this is not synchronised: one thread uses a tree at a time.
  uint16_t PropCount() const { return FType->PropCount; }
  const TXenoPropInfo& Prop(size_t index) const { return FType->Props[index]; }
  TXWSDLClass* Child(size_t index) const {
    TXWSDLClass* child = FChildren[index];
    return child ? child : MakeChild(index);
  }
  // The child if it has been used, else null (which stands for a null child).
  TXWSDLClass* UsedChild(size_t index) const { return FChildren[index]; }
  // Stores `child` (taking ownership) in place of the current child, which is destroyed.
  void SetChild(size_t index, TXWSDLClass* child);

  // -- XML ------------------------------------------------------------------------------------
  // Makes this object an equal copy of `from`, which must be of the same class.
  void CopyFrom(const TXWSDLClass& from);
  // The object as XML text with root element rootNode (the class name when empty).
  std::u16string ToUnicodeString(const std::string& rootNode, bool xmlDeclaration, bool bom) const;
  void FromUnicodeString(std::u16string_view utf16XmlStr);
  void LoadFromStream(std::istream& stream);
  void LoadFromFile(const std::string& fileName);
  void LoadFromZipFile(const std::string& fileName);  // reads the archive's first entry
  // Always with an XML declaration, in the given encoding ("UTF-8", "UTF-16", ...).
  void SaveToStream(std::ostream& stream, const std::string& rootNode = {}, const std::string& encoding = "UTF-8",
                    bool bom = false) const;
  void SaveToFile(const std::string& fileName, const std::string& rootNode = {},
                  const std::string& encoding = "UTF-8", bool bom = false) const;
  // One entry named root name + ".xml", deflated.
  void SaveToZipFile(const std::string& fileName, const std::string& rootNode = {},
                     const std::string& encoding = "UTF-8", bool bom = false) const;

  // Names of the properties that are XML attributes, in declaration order.
  std::vector<std::string> InternalPropertyAsAttibuteArray() const;
  bool IsAttributeProperty(std::string_view name) const;  // case-insensitive

  // Program-wide class registry, by class name.
  static void RegisterClass(const TXenoTypeInfo& type);
  static const TXenoTypeInfo* FindClass(std::string_view className);
  static TXWSDLClass* CreateByName(std::string_view className);  // null when unknown

  std::string Xmlns;
  TXWSDLClass* FParentClass = nullptr;  // not owned; set while a document is read

 protected:
  explicit TXWSDLClass(const TXenoTypeInfo* type);
  template <class T>
  T* ChildAs(size_t index) const {
    return static_cast<T*>(Child(index));
  }

 private:
  TXWSDLClass* MakeChild(size_t index) const;
  const TXenoTypeInfo* FType;
  TXWSDLClass** FChildren = nullptr;
};

// A simple value: its XML text form and a null flag.
class TXWSDLType : public TXWSDLClass {
 public:
  static const TXenoTypeInfo TypeInfo;

  TXWSDLType() : TXWSDLType(&TypeInfo) {}

  void Clear() override;
  void Reset() override;
  bool IsNull() const override { return FIsNull; }
  // The value text; raises class name + " is Null" on a null value.
  virtual std::string W3CStringValue() const;
  // Stores the text trimmed; any text, even an empty one, makes the value non-null.
  virtual void SetW3CStringValue(std::string_view text);

  bool ValueIsXML = false;  // the text is markup to insert as it stands when written

 protected:
  explicit TXWSDLType(const TXenoTypeInfo* type) : TXWSDLClass(type) {}
  [[noreturn]] void RaiseNull() const;
  void CheckNotNull() const {
    if (FIsNull) RaiseNull();
  }
  const std::string& RawText() const { return FValue; }

 private:
  std::string FValue;
  bool FIsNull = true;
};

// Whether a property name read from XML must be looked up with a leading underscore.
bool XenoNeedsUnderscore(std::string_view xmlName);
// The XML name of a property: its declared name without a leading underscore.
std::string_view XenoXmlName(const char* propName);
