#include "xwsdl_array.h"

#include <string>

const TXenoTypeInfo TXWSDLArray::TypeInfo = {"TXWSDLArray", kXenoNoRTTIID, TXenoTypeKind::Array,
                                             &TXWSDLClass::TypeInfo, nullptr, nullptr, 0,
                                             &TXWSDLClass::TypeInfo};

TXWSDLArray::~TXWSDLArray() {
  for (TXWSDLClass* item : FItems) delete item;
  for (TXWSDLClass* item : FSpare) delete item;
}

const char* TXWSDLArray::GetElementClassName() const { return ClassInfo().ItemType->ClassName; }

void TXWSDLArray::Clear() {
  Xmlns.clear();
  const TXenoTypeInfo* reusable = ItemTypeOfNew();
  if (reusable) FSpare.reserve(FSpare.size() + FItems.size());  // nothing below raises
  // From the last item down, so that New hands out the first one first. An item is reset only
  // when New hands it out again: then it is filled right away, while its objects are in the cache.
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
    TXWSDLClass* item = *it;
    if (reusable && &item->ClassInfo() == reusable) {
      FSpare.push_back(item);
    } else {
      delete item;
    }
  }
  FItems.clear();
}

void TXWSDLArray::Reset() {
  Clear();
  FParentClass = nullptr;
}

// The item class New makes without the registry: the one the generated array names.
const TXenoTypeInfo* TXWSDLArray::ItemTypeOfNew() const {
  const TXenoTypeInfo* itemType = ClassInfo().ItemType;
  return itemType && itemType->Create && GetElementClassName() == itemType->ClassName ? itemType : nullptr;
}

void TXWSDLArray::SetCapacity(int capacity) {
  if (capacity < 0) throw EListError("List capacity out of bounds (" + std::to_string(capacity) + ")");
  while (Count() > capacity) Delete(Count() - 1);
  if (static_cast<size_t>(capacity) > FItems.capacity()) FItems.reserve(static_cast<size_t>(capacity));
  FCapacity = capacity;
}

// Room grows with the items, as the list beneath does.
void TXWSDLArray::Grown() {
  if (Count() > FCapacity) FCapacity = static_cast<int>(FItems.capacity());
}

TXWSDLClass* TXWSDLArray::New() {
  const char* className = GetElementClassName();
  // The generated arrays name their own item class: its type information is at hand, and the
  // registry would hand out the same.
  const TXenoTypeInfo* itemType = ItemTypeOfNew();
  TXWSDLClass* item = nullptr;
  if (itemType && !FSpare.empty()) {
    FSpare.back()->Reset();  // should it raise, the item stays a spare one
    item = FSpare.back();
    FSpare.pop_back();
  } else {
    item = itemType ? itemType->Create() : CreateByName(className);
  }
  if (!item) throw EXWSDLError(std::string("Class ") + className + " not found");
  try {
    FItems.push_back(item);
  } catch (...) {
    delete item;
    throw;
  }
  Grown();
  return item;
}

void TXWSDLArray::Insert(int index, TXWSDLClass* item) {
  if (index > Count()) index = Count();
  if (index < 0) {
    delete item;
    CheckIndex(index);
  }
  FItems.insert(FItems.begin() + index, nullptr);
  Grown();
  Put(index, item);
}

void TXWSDLArray::Put(int index, TXWSDLClass* item) {
  CheckIndex(index);
  if (FItems[index] == item) return;
  delete FItems[index];
  FItems[index] = item;
}

TXWSDLClass* TXWSDLArray::Get(int index) const {
  CheckIndex(index);
  return FItems[index];
}

void TXWSDLArray::Delete(int index) {
  CheckIndex(index);
  delete FItems[index];
  FItems.erase(FItems.begin() + index);
}

void TXWSDLArray::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

bool TXWSDLArray_Enumerator::MoveNext() {
  if (FIndex >= FArray->Count() - 1) return false;
  ++FIndex;
  return true;
}
