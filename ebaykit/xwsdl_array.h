// Repeated elements: an array owns its items, each item is one occurrence of the element.
#pragma once

#include <vector>

#include "ebaykit/xwsdl_class.h"

class TXWSDLArray : public TXWSDLClass {
 public:
  static const TXenoTypeInfo TypeInfo;

  TXWSDLArray() : TXWSDLArray(&TypeInfo) {}
  ~TXWSDLArray() override;

  // Class name of the items; "TXWSDLClass" for the untyped base.
  virtual const char* GetElementClassName() const;

  // Empties the array. The items of its own class are kept for the next New, which resets them
  // to the state of new ones: a response read again page by page builds its items once.
  void Clear() override;
  void Reset() override;
  bool IsNull() const override { return FItems.empty(); }

  int Count() const { return static_cast<int>(FItems.size()); }
  int LastIndex() const { return Count() - 1; }
  // The number of items the array holds room for; never below Count.
  int Capacity() const { return FCapacity; }
  // Below Count, the items from the last one down to index `capacity` are deleted first; a
  // negative capacity raises the list error and changes nothing.
  void SetCapacity(int capacity);

  // Creates an item of the element class (found by name in the class registry) and appends it.
  TXWSDLClass* New();
  // Index beyond Count appends.
  void Insert(int index, TXWSDLClass* item);
  // Destroys the item at index and stores `item` in its place.
  void Put(int index, TXWSDLClass* item);
  TXWSDLClass* Get(int index) const;
  void Delete(int index);
  TXWSDLClass* Last() const { return Get(Count() - 1); }

 protected:
  explicit TXWSDLArray(const TXenoTypeInfo* type) : TXWSDLClass(type) {}

 private:
  void CheckIndex(int index) const;
  void Grown();
  const TXenoTypeInfo* ItemTypeOfNew() const;
  std::vector<TXWSDLClass*> FItems;
  std::vector<TXWSDLClass*> FSpare;  // items of the item class to reuse, not yet reset; the next last
  int FCapacity = 0;
};

// Walks an array; the current index starts before the first item.
class TXWSDLArray_Enumerator {
 public:
  explicit TXWSDLArray_Enumerator(const TXWSDLArray* array) : FArray(array) {}
  bool MoveNext();
  TXWSDLClass* Current() const { return FArray->Get(FIndex); }

 protected:
  const TXWSDLArray* FArray;
  int FIndex = -1;
};

template <class TItem>
class TXWSDLTypedEnumerator : public TXWSDLArray_Enumerator {
 public:
  using TXWSDLArray_Enumerator::TXWSDLArray_Enumerator;
  TItem* Current() const { return static_cast<TItem*>(TXWSDLArray_Enumerator::Current()); }
};

// Typed access for the generated array classes; also usable in range-based for loops.
template <class TItem, class TEnumerator>
class TXWSDLTypedArray : public TXWSDLArray {
 public:
  TItem* Get(int index) const { return static_cast<TItem*>(TXWSDLArray::Get(index)); }
  void Put(int index, TItem* item) { TXWSDLArray::Put(index, item); }
  void Insert(int index, TItem* item) { TXWSDLArray::Insert(index, item); }
  TItem* New() { return static_cast<TItem*>(TXWSDLArray::New()); }
  TItem* Last() const { return static_cast<TItem*>(TXWSDLArray::Last()); }
  TEnumerator GetEnumerator() const { return TEnumerator(this); }
  TItem* operator[](int index) const { return Get(index); }

  struct Iterator {
    const TXWSDLTypedArray* Array;
    int Index;
    TItem* operator*() const { return Array->Get(Index); }
    Iterator& operator++() {
      ++Index;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return Index != other.Index; }
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, Count()}; }

 protected:
  explicit TXWSDLTypedArray(const TXenoTypeInfo* type) : TXWSDLArray(type) {}
};
