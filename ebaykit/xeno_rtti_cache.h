// The program-wide property-list cache: one slot per RTTIID with the content properties of the
// class, built on first use and counted while held; entries never change once built, so a holder
// reads them without the lock.
//
// The kit's own walks (making children, Clear, IsNull, the XML writer and reader) do not go
// through this cache. A class's content list is a generated constant (TXenoTypeInfo::Props) that
// every object reaches through its type pointer, already in constant time and without a lock, so
// bracketing each walk with enterRTTI and leaveRTTI would only add a lock round trip per object
// of the tree. The cache keeps its interface for code that wants an entry and its counting.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "ebaykit/xwsdl_class.h"

struct TXenoRTTIInfo {
  int32_t Icpt = 0;  // current users
  const TXenoTypeInfo* TypeData = nullptr;
  const TXenoPropInfo* PropList = nullptr;  // declaration order, ancestors first
  int32_t PropCnt = 0;
};

enum class TXenoPropKind : uint8_t { tkClass };

class TXenoRTTICache {
 public:
  static constexpr int kSlots = 20000;

  TXenoRTTICache();
  ~TXenoRTTICache();
  TXenoRTTICache(const TXenoRTTICache&) = delete;
  TXenoRTTICache& operator=(const TXenoRTTICache&) = delete;

  // The entry of the instance's class, built on first use; counts one more user.
  TXenoRTTIInfo* enterRTTI(const TXWSDLClass* instance, uint16_t rttiid);
  void leaveRTTI(uint16_t rttiid);
  // Releases every entry (Forced) or those nobody holds.
  void flush(bool forced);

  static TXenoPropKind Kind(const TXenoRTTIInfo*, int) { return TXenoPropKind::tkClass; }
  static TXWSDLClass* AsObject(const TXenoRTTIInfo* r, int ppid, const TXWSDLClass* obj);
  static const TXenoTypeInfo* ClassType(const TXenoRTTIInfo* r, int ppid);
  static void SetObject(const TXenoRTTIInfo* r, int ppid, TXWSDLClass* instance, TXWSDLClass* newObj);
  static const char* Name(const TXenoRTTIInfo* r, int ppid);
  // The property's value as text: the value text of a non-null simple value, else empty.
  static std::string AsVariant(const TXenoRTTIInfo* r, int ppid, const TXWSDLClass* instance);
  // Index of the property named pname (case-insensitive), or -1.
  static int ByName(const TXenoRTTIInfo* r, std::string_view pname, bool& isValid);

  // Number of slots holding an entry (for diagnostics and tests).
  int EntryCount();

  std::mutex Sync;

 private:
  TXenoRTTIInfo* RTTIArray[kSlots] = {};
};

// The one cache of the program.
TXenoRTTICache& XenoRTTICache();

// Enters the cache for an object and leaves it again when it goes out of scope.
class TXenoRTTIScope {
 public:
  explicit TXenoRTTIScope(const TXWSDLClass* obj)
      : FId(obj->ClassRTTIID()), FInfo(XenoRTTICache().enterRTTI(obj, FId)) {}
  ~TXenoRTTIScope() { XenoRTTICache().leaveRTTI(FId); }
  TXenoRTTIScope(const TXenoRTTIScope&) = delete;
  TXenoRTTIScope& operator=(const TXenoRTTIScope&) = delete;
  const TXenoRTTIInfo* operator->() const { return FInfo; }
  const TXenoRTTIInfo* get() const { return FInfo; }

 private:
  uint16_t FId;
  TXenoRTTIInfo* FInfo;
};
