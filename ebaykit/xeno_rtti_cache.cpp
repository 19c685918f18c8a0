/*
 * Caches type information per class id under one lock, with a use count per slot. enterRTTI builds
 * a slot on first use and raises its count; leaveRTTI lowers the count. flush deletes unused
 * slots, or all of them when forced. The static helpers read properties by index or by name from a
 * cached entry.
 */
#include "xeno_rtti_cache.h"

#include "ebaykit/text_util.h"

TXenoRTTICache::TXenoRTTICache() = default;

TXenoRTTICache::~TXenoRTTICache() { flush(true); }

TXenoRTTIInfo* TXenoRTTICache::enterRTTI(const TXWSDLClass* instance, uint16_t rttiid) {
  std::lock_guard lock(Sync);
  if (rttiid >= kSlots) {
    // The kit's own base classes have no slot; they get a fresh entry per use.
    static thread_local TXenoRTTIInfo transient;
    transient = {1, &instance->ClassInfo(), instance->ClassInfo().Props, instance->ClassInfo().PropCount};
    return &transient;
  }
  TXenoRTTIInfo*& slot = RTTIArray[rttiid];
  if (!slot) {
    const TXenoTypeInfo& type = instance->ClassInfo();
    // A new slot starts with count 0, raised to 1 just below.
    slot = new TXenoRTTIInfo{0, &type, type.Props, type.PropCount};
  }
  ++slot->Icpt;
  return slot;
}

void TXenoRTTICache::leaveRTTI(uint16_t rttiid) {
  // Ids beyond the slots have nothing to release.
  if (rttiid >= kSlots) return;
  std::lock_guard lock(Sync);
  if (RTTIArray[rttiid]) --RTTIArray[rttiid]->Icpt;
}

void TXenoRTTICache::flush(bool forced) {
  std::lock_guard lock(Sync);
  for (TXenoRTTIInfo*& slot : RTTIArray) {
    // An unforced flush keeps entries still in use; the destructor forces all of them out.
    if (slot && (forced || slot->Icpt == 0)) {
      delete slot;
      slot = nullptr;
    }
  }
}

int TXenoRTTICache::EntryCount() {
  std::lock_guard lock(Sync);
  int n = 0;
  for (TXenoRTTIInfo* slot : RTTIArray) n += slot != nullptr;
  return n;
}

// ppid is the property's index among the object's children; the info argument is unused.
TXWSDLClass* TXenoRTTICache::AsObject(const TXenoRTTIInfo*, int ppid, const TXWSDLClass* obj) {
  return obj->Child(static_cast<size_t>(ppid));
}

const TXenoTypeInfo* TXenoRTTICache::ClassType(const TXenoRTTIInfo* r, int ppid) {
  return r->PropList[ppid].Type;
}

void TXenoRTTICache::SetObject(const TXenoRTTIInfo*, int ppid, TXWSDLClass* instance, TXWSDLClass* newObj) {
  instance->SetChild(static_cast<size_t>(ppid), newObj);
}

const char* TXenoRTTICache::Name(const TXenoRTTIInfo* r, int ppid) { return r->PropList[ppid].Name; }

// Returns empty for a complex or null child, the same result as for an empty simple value.
std::string TXenoRTTICache::AsVariant(const TXenoRTTIInfo* r, int ppid, const TXWSDLClass* instance) {
  const TXWSDLClass* child = AsObject(r, ppid, instance);
  if (!child->IsSimple() || child->IsNull()) return {};
  return static_cast<const TXWSDLType*>(child)->W3CStringValue();
}

int TXenoRTTICache::ByName(const TXenoRTTIInfo* r, std::string_view pname, bool& isValid) {
  for (int i = 0; i < r->PropCnt; ++i) {
    // The match is ASCII case-insensitive and the first match wins. When none matches, the result
    // is -1 with isValid false.
    if (xeno::SameText(r->PropList[i].Name, pname)) {
      isValid = true;
      return i;
    }
  }
  isValid = false;
  return -1;
}

// One cache for the whole process, built on first use.
TXenoRTTICache& XenoRTTICache() {
  static TXenoRTTICache cache;
  return cache;
}
