// The typed simple values: strings and their kin, Booleans, integers, floating-point numbers,
// date-times, durations, enumerations and binary content. Each stores its XML text form; the
// typed accessors convert on the way in and out.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "ebaykit/xwsdl_class.h"
#include "platform/datetime.h"

using platform::TDateTime;

// Declares the type information and the constructors every value class has: a public default
// constructor for the class itself and a protected one through which subclasses pass their own
// type information.
#define XWSDL_VALUE_CLASS_BODY(Name, Base)                    \
 public:                                                      \
  static const TXenoTypeInfo TypeInfo;                        \
  Name() : Name(&TypeInfo) {}                                 \
                                                              \
 protected:                                                   \
  explicit Name(const TXenoTypeInfo* type) : Base(type) {}    \
                                                              \
 public:

class TXWSDLString : public TXWSDLType {
  XWSDL_VALUE_CLASS_BODY(TXWSDLString, TXWSDLType)
  virtual std::string GetValue() const { return W3CStringValue(); }
  virtual void SetValue(std::string_view v) { SetW3CStringValue(v); }
  std::string Value() const { return GetValue(); }
};

class TXWSDLAnyURI : public TXWSDLString {
  XWSDL_VALUE_CLASS_BODY(TXWSDLAnyURI, TXWSDLString)
};
class TXWSDLToken : public TXWSDLString {
  XWSDL_VALUE_CLASS_BODY(TXWSDLToken, TXWSDLString)
};
class TXWSDLTime : public TXWSDLString {
  XWSDL_VALUE_CLASS_BODY(TXWSDLTime, TXWSDLString)
};
class TXWSDLDate : public TXWSDLString {
  XWSDL_VALUE_CLASS_BODY(TXWSDLDate, TXWSDLString)
};

class TXWSDLBoolean : public TXWSDLType {
  XWSDL_VALUE_CLASS_BODY(TXWSDLBoolean, TXWSDLType)
  bool Value() const;  // true only for "true" in any letter case
  void SetValue(bool v);
};

class TXWSDLInt : public TXWSDLType {
  XWSDL_VALUE_CLASS_BODY(TXWSDLInt, TXWSDLType)
  int32_t Value() const;  // EConvertError on a text that is no decimal 32-bit number
  void SetValue(int32_t v);
};
class TXWSDLInteger : public TXWSDLInt {
  XWSDL_VALUE_CLASS_BODY(TXWSDLInteger, TXWSDLInt)
};
class TXWSDLPositiveInteger : public TXWSDLInt {
  XWSDL_VALUE_CLASS_BODY(TXWSDLPositiveInteger, TXWSDLInt)
};

class TXWSDLLong : public TXWSDLType {
  XWSDL_VALUE_CLASS_BODY(TXWSDLLong, TXWSDLType)
  int64_t Value() const;
  void SetValue(int64_t v);
};

class TXWSDLDouble : public TXWSDLType {
  XWSDL_VALUE_CLASS_BODY(TXWSDLDouble, TXWSDLType)
  double Value() const;  // US number format, whatever the user's locale
  void SetValue(double v);
};
class TXWSDLDecimal : public TXWSDLDouble {
  XWSDL_VALUE_CLASS_BODY(TXWSDLDecimal, TXWSDLDouble)
};

class TXWSDLSingle : public TXWSDLType {
  XWSDL_VALUE_CLASS_BODY(TXWSDLSingle, TXWSDLType)
  float Value() const;
  void SetValue(float v);  // widened to double before formatting
};
class TXWSDLFloat : public TXWSDLSingle {
  XWSDL_VALUE_CLASS_BODY(TXWSDLFloat, TXWSDLSingle)
};

// Date-times travel as universal time, "2022-11-25T10:59:43.000Z".
class TXWSDLDateTime : public TXWSDLType {
  XWSDL_VALUE_CLASS_BODY(TXWSDLDateTime, TXWSDLType)
  // 0 when the text is not a date-time of the expected form; never raises on bad text.
  TDateTime AsGMTDateTime() const;
  void SetAsGMTDateTime(TDateTime utc);
  // Converted with the time-zone bias in force at the moment of the call.
  TDateTime AsLocalDateTime() const;
  void SetAsLocalDateTime(TDateTime local);
};

// ISO 8601 / W3C durations: PnYnMnDTnHnMnS with an optional leading "-".
class TXWSDLDuration : public TXWSDLString {
  XWSDL_VALUE_CLASS_BODY(TXWSDLDuration, TXWSDLString)
  struct Parts {
    uint16_t Sign = 0, Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
  };
  void Decode(uint16_t& sign, uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& hour,
              uint16_t& minute, uint16_t& second, uint16_t& milliSecond) const;
  Parts Decode() const;
  void Encode(uint16_t sign, uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
              uint16_t second, uint16_t milliSecond);
  void FromDateTimeDiff(TDateTime fromDT, TDateTime toDT);
  TDateTime AddToDateTime(TDateTime dt) const;

  // The text form of the parts, and the parts of a text (raising on a text not starting with P).
  static std::string EncodeText(const Parts& parts);
  static Parts DecodeText(std::string_view text);
};

// An enumeration: a table of admitted texts; with the custom flag any text is admitted.
class TXWSDLEnum : public TXWSDLString {
  XWSDL_VALUE_CLASS_BODY(TXWSDLEnum, TXWSDLString)
  // Refuses, on a strict table, a text that matches no entry exactly (untrimmed, case-sensitive).
  void SetW3CStringValue(std::string_view text) override;
  bool IsCustom() const { return FCustomValue; }

 protected:
  void SetTable(const char* const* table, int length, bool custom) {
    FTable = table;
    FTableLength = length;
    FCustomValue = custom;
  }
  bool Is(const char* text) const { return !IsNull() && RawText() == text; }

 private:
  const char* const* FTable = nullptr;
  int FTableLength = 0;
  bool FCustomValue = false;
};

// Binary content: null exactly while the content is empty.
class TXWSDLStream : public TXWSDLType {
  XWSDL_VALUE_CLASS_BODY(TXWSDLStream, TXWSDLType)
  void Clear() override;
  void Reset() override;
  bool IsNull() const override { return FContent.empty(); }
  std::string W3CStringValue() const override;  // the content as text
  void SetW3CStringValue(std::string_view text) override;  // decodes base64 into the content

  virtual std::string Encoding() const { return {}; }
  virtual void LoadBinaryFromFile(const std::string& fileName);
  // Copies `size` bytes (the whole stream from its start when 0); the source keeps its position.
  virtual void LoadBinaryFromStream(std::istream& stream, int64_t size = 0);
  virtual void SaveBinaryToStream(std::ostream& stream, int64_t size = 0) const;
  virtual void SaveBinaryToFile(const std::string& fileName) const;
  virtual void LoadFromString(std::string_view content);

  const std::string& Value() const { return FContent; }
  std::string MimeType;
  std::string FileName;

 protected:
  std::string FContent;
};

class TXWSDLBase64Binary : public TXWSDLStream {
  XWSDL_VALUE_CLASS_BODY(TXWSDLBase64Binary, TXWSDLStream)
  void Reset() override;
  std::string W3CStringValue() const override;  // base64 in lines of 64 when Encode is true
  std::string Encoding() const override { return "base64"; }
  bool Encode = true;
};

// Base64 of RFC 4648 in lines of `lineLength` characters joined by CR LF (0: one line).
std::string XenoBase64Encode(std::string_view bytes, size_t lineLength = 64);
// Decodes base64, skipping line breaks and blanks; EConvertError on other foreign characters.
std::string XenoBase64Decode(std::string_view text);
// Number texts in the kit's fixed US form.
std::string XenoFormatDouble(double v);
double XenoParseDouble(std::string_view text);
