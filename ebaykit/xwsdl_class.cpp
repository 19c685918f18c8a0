/*
 * Implements the base object model: an ancestry test over type descriptions, pooled allocation of
 * tree objects, child slots indexed like TXenoTypeInfo::Props and filled on first use, clearing
 * and null tests that visit only children already made, a program-wide registry from class name to
 * type, and the simple value's text storage. Each parent owns its slot array and every child in
 * it; the destructor deletes the children and then frees the slots. The registry fills itself from
 * the two generated class lists on first use. After that, a registration takes a write lock and a
 * lookup shares a read lock.
 */
#include "xwsdl_class.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "ebaykit/text_util.h"
#include "ebaykit/xeno_allocator.h"

const TXenoTypeInfo TXWSDLClass::TypeInfo = {"TXWSDLClass", kXenoNoRTTIID, TXenoTypeKind::Complex,
                                             nullptr, nullptr, nullptr, 0, nullptr};
const TXenoTypeInfo TXWSDLType::TypeInfo = {"TXWSDLType", kXenoNoRTTIID, TXenoTypeKind::Simple,
                                            &TXWSDLClass::TypeInfo, nullptr, nullptr, 0, nullptr};

bool TXenoTypeInfo::InheritsFrom(const TXenoTypeInfo& ancestor) const {
  // The walk starts at this type, so a type inherits from itself. TXWSDLType's Parent is
  // TXWSDLClass, so the test is true that way and false the other way, since TXWSDLClass has no
  // Parent.
  for (const TXenoTypeInfo* t = this; t; t = t->Parent)
    if (t == &ancestor) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Construction and ownership

TXWSDLClass::TXWSDLClass() : TXWSDLClass(&TypeInfo) {}

void* TXWSDLClass::operator new(size_t size) { return XenoAllocate(size); }
// The sized form hands the block's size back to XenoFree, which takes a size just as XenoAllocate
// does.
void TXWSDLClass::operator delete(void* block, size_t size) noexcept { XenoFree(block, size); }

namespace {

TXWSDLClass** NewChildSlots(uint16_t n) {
  auto** slots = static_cast<TXWSDLClass**>(XenoAllocate(n * sizeof(TXWSDLClass*)));
  // Null is the "not yet used" state that Child, UsedChild, Clear, IsNull and the destructor test
  // for.
  for (uint16_t i = 0; i < n; ++i) slots[i] = nullptr;
  return slots;
}

void FreeChildSlots(TXWSDLClass** slots, uint16_t n) { XenoFree(slots, n * sizeof(TXWSDLClass*)); }

}  // namespace

TXWSDLClass::TXWSDLClass(const TXenoTypeInfo* type) : FType(type) {
  // A class without properties keeps FChildren null; the destructor then returns early, and the
  // property loops never index it because PropCount is 0.
  if (type->PropCount > 0) FChildren = NewChildSlots(type->PropCount);
}

TXWSDLClass::~TXWSDLClass() {
  if (!FChildren) return;
  for (uint16_t i = 0; i < FType->PropCount; ++i) delete FChildren[i];
  FreeChildSlots(FChildren, FType->PropCount);
}

TXWSDLClass* TXWSDLClass::MakeChild(size_t index) const {
  TXWSDLClass* child = FType->Props[index].Type->Create();
  // Storing the child means later Child calls return this same object instead of making another
  // one.
  FChildren[index] = child;
  return child;
}

void TXWSDLClass::SetChild(size_t index, TXWSDLClass* child) {
  // Without this check, storing the current child again would delete it and leave the slot
  // pointing at freed memory.
  if (FChildren[index] == child) return;
  delete FChildren[index];
  FChildren[index] = child;
}

// ---------------------------------------------------------------------------------------------
// Clear and null test

void TXWSDLClass::Clear() {
  Xmlns.clear();
  for (uint16_t i = 0; i < FType->PropCount; ++i)
    if (FChildren[i]) FChildren[i]->Clear();
}

void TXWSDLClass::Reset() {
  Xmlns.clear();
  FParentClass = nullptr;
  for (uint16_t i = 0; i < FType->PropCount; ++i)
    if (FChildren[i]) FChildren[i]->Reset();
}

bool TXWSDLClass::IsNull() const {
  for (uint16_t i = 0; i < FType->PropCount; ++i)
    if (!FType->Props[i].IsAttribute && FChildren[i] && !FChildren[i]->IsNull()) return false;
  return true;
}

std::vector<std::string> TXWSDLClass::InternalPropertyAsAttibuteArray() const {
  std::vector<std::string> names;
  for (uint16_t i = 0; i < FType->PropCount; ++i)
    if (FType->Props[i].IsAttribute) names.emplace_back(FType->Props[i].Name);
  return names;
}

bool TXWSDLClass::IsAttributeProperty(std::string_view name) const {
  for (uint16_t i = 0; i < FType->PropCount; ++i)
    if (FType->Props[i].IsAttribute && xeno::SameText(FType->Props[i].Name, name)) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Class registry

// Generated with the Finding and Trading families.
void XenoForEach_TeBayF_Class(void (*visit)(const TXenoTypeInfo&));
void XenoForEach_TeBayT_Class(void (*visit)(const TXenoTypeInfo&));

namespace {

struct ClassRegistry {
  std::shared_mutex Lock;
  std::unordered_map<std::string_view, const TXenoTypeInfo*> ByName;
};

// The registry knows every generated class from its first use on.
ClassRegistry& Registry() {
  // A function-local static is initialised once even under concurrent first calls, so the filling
  // below needs no lock.
  static ClassRegistry* registry = [] {
    static ClassRegistry instance;
    // The lambda captures nothing because instance is static, which lets it convert to the plain
    // function pointer that the visitors take. A later class with the same name replaces the
    // earlier one.
    auto add = [](const TXenoTypeInfo& type) { instance.ByName[type.ClassName] = &type; };
    XenoForEach_TeBayF_Class(add);
    XenoForEach_TeBayT_Class(add);
    return &instance;
  }();
  return *registry;
}

}  // namespace

void TXWSDLClass::RegisterClass(const TXenoTypeInfo& type) {
  ClassRegistry& r = Registry();
  std::unique_lock lock(r.Lock);
  // Registering a name that is already known replaces its entry.
  r.ByName[type.ClassName] = &type;
}

const TXenoTypeInfo* TXWSDLClass::FindClass(std::string_view className) {
  ClassRegistry& r = Registry();
  std::shared_lock lock(r.Lock);
  auto it = r.ByName.find(className);
  return it == r.ByName.end() ? nullptr : it->second;
}

TXWSDLClass* TXWSDLClass::CreateByName(std::string_view className) {
  const TXenoTypeInfo* type = FindClass(className);
  // A known class without a factory yields null, just as an unknown name does.
  return type && type->Create ? type->Create() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Simple values

void TXWSDLType::Clear() {
  ValueIsXML = false;
  FIsNull = true;
  FValue.clear();
}

// The value and its attributes.
void TXWSDLType::Reset() {
  TXWSDLClass::Reset();
  // The qualified call clears this level's value fields without going through any override of
  // Clear.
  TXWSDLType::Clear();
}

std::string TXWSDLType::W3CStringValue() const {
  CheckNotNull();
  return FValue;
}

void TXWSDLType::SetW3CStringValue(std::string_view text) {
  text = xeno::TrimView(text);
  // Appending to the emptied value is the shorter way, unless the text is a piece of it.
  const auto at = reinterpret_cast<uintptr_t>(text.data());
  const auto own = reinterpret_cast<uintptr_t>(FValue.data());
  // The text is taken to lie outside FValue when it ends before FValue's buffer or starts after
  // its end. Otherwise it may be a piece of FValue, and clearing first would destroy the source,
  // so assign is used instead.
  if (at + text.size() < own || at > own + FValue.size()) {
    FValue.clear();
    FValue.append(text);
  } else {
    FValue.assign(text);
  }
  FIsNull = false;
}

void TXWSDLType::RaiseNull() const { throw EXWSDLError(std::string(ClassName()) + " is Null"); }

// ---------------------------------------------------------------------------------------------
// Property names

bool XenoNeedsUnderscore(std::string_view xmlName) {
  static constexpr std::string_view kReserved[] = {"tag", "type", "name", "label", "unit", "in", "program"};
  // The reserved words are 2 to 7 characters long, so a name of any other length skips the
  // comparisons.
  if (xmlName.size() < 2 || xmlName.size() > 7) return false;
  for (std::string_view r : kReserved)
    if (r.size() == xmlName.size() && xeno::SameText(r, xmlName)) return true;
  return false;
}

std::string_view XenoXmlName(const char* propName) {
  std::string_view name(propName);
  // Only one underscore is dropped, so "__x" gives "_x".
  if (!name.empty() && name.front() == '_') name.remove_prefix(1);
  return name;
}
