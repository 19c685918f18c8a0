/*
 * Builds JSON text through chained calls. A stack of flags, one for each open object or array,
 * records whether the next value needs a comma, and a flag set by Key lets the value that follows
 * sit directly after its colon. Callers must pair each Begin call with the matching End call and
 * give each object member a Key before its value. The writer checks neither rule.
 */
#include "sandbox/service/json_writer.h"

#include <charconv>

namespace sandbox {
namespace {

void AppendEscaped(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0x0F];
          out += kHex[c & 0x0F];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace

void JsonWriter::BeforeValue() {
  // A value that follows a key takes no comma, because the key already wrote one if it was needed.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // At the top level no comma is written, so several top-level values would run together.
  if (firstInScope_.empty()) return;
  if (!firstInScope_.back()) text_ += ',';
  firstInScope_.back() = false;
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  text_ += '{';
  firstInScope_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  text_ += '}';
  firstInScope_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  text_ += '[';
  firstInScope_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  text_ += ']';
  firstInScope_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  BeforeValue();
  AppendEscaped(text_, name);
  text_ += ':';
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendEscaped(text_, text);
  return *this;
}

JsonWriter& JsonWriter::Number(int64_t value) {
  BeforeValue();
  char buffer[24];
  // 24 bytes hold any int64_t in decimal. The longest is -9223372036854775808, at 20 characters.
  text_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
  return *this;
}

std::string JsonQuoted(std::string_view text) {
  std::string out;
  AppendEscaped(out, text);
  return out;
}

}  // namespace sandbox
