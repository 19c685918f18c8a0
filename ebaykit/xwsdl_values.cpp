// Strings, Booleans, integers and floating-point numbers, and the kit's number texts.
//
// Number texts never depend on the process locale (the desktop program sets one): everything goes
// through std::to_chars and std::from_chars.
#include "ebaykit/xwsdl_values.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "ebaykit/text_util.h"

namespace {

// Significant digits of the general number format.
constexpr int kDoubleDigits = 15;
// Decimal exponents outside this range are written in scientific form.
constexpr int kLowestFixedExponent = -5;
constexpr int kHighestFixedExponent = 15;

[[noreturn]] void RaiseNotInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

[[noreturn]] void RaiseNotFloat(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// A decimal integer with an optional sign and nothing else around it.
template <class Int>
Int ParseDecimal(std::string_view text) {
  std::string_view digits = text;
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  Int value{};
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value, 10);
  if (ec != std::errc() || ptr != end) RaiseNotInteger(text);
  return value;
}

// The parts of a number rounded to the general format's digits: significant digits without
// trailing zeros and the decimal exponent of the first one.
struct DecimalDigits {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

DecimalDigits RoundToSignificantDigits(double v) {
  char buf[64];
  const auto result =
      std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, kDoubleDigits - 1);
  const std::string_view text(buf, static_cast<size_t>(result.ptr - buf));  // "-d.ddde+XX"
  DecimalDigits out;
  const size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c == '-') out.Negative = true;
    if (c >= '0' && c <= '9') out.Digits += c;
  }
  std::string_view exponent = text.substr(e + 1);
  if (exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), out.Exponent);
  while (out.Digits.size() > 1 && out.Digits.back() == '0') out.Digits.pop_back();
  return out;
}

std::string ScientificText(const DecimalDigits& d) {
  std::string s = d.Negative ? "-" : "";
  s += d.Digits.front();
  if (d.Digits.size() > 1) s += "." + d.Digits.substr(1);
  return s + "E" + std::to_string(d.Exponent);
}

// Fixed form; always carries a decimal point.
std::string FixedText(const DecimalDigits& d) {
  std::string s = d.Negative ? "-" : "";
  if (d.Exponent < 0) return s + "0." + std::string(static_cast<size_t>(-d.Exponent - 1), '0') + d.Digits;
  const size_t intDigits = static_cast<size_t>(d.Exponent) + 1;
  if (d.Digits.size() <= intDigits)
    return s + d.Digits + std::string(intDigits - d.Digits.size(), '0') + ".0";
  return s + d.Digits.substr(0, intDigits) + "." + d.Digits.substr(intDigits);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Number texts

std::string XenoFormatDouble(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  const DecimalDigits d = RoundToSignificantDigits(v);
  if (d.Exponent < kLowestFixedExponent || d.Exponent > kHighestFixedExponent) return ScientificText(d);
  return FixedText(d);
}

double XenoParseDouble(std::string_view text) {
  const std::string trimmed = xeno::Trim(text);
  if (trimmed == "INF" || trimmed == "+INF") return std::numeric_limits<double>::infinity();
  if (trimmed == "-INF") return -std::numeric_limits<double>::infinity();
  if (trimmed == "NaN") return std::numeric_limits<double>::quiet_NaN();

  std::string_view number = trimmed;
  const bool plusSign = !number.empty() && number.front() == '+';
  if (plusSign) number.remove_prefix(1);
  const size_t first = !plusSign && !number.empty() && number.front() == '-' ? 1 : 0;
  // from_chars would also take words such as "inf" or "nan"; a number starts with a digit or point.
  if (number.size() <= first ||
      !(std::isdigit(static_cast<unsigned char>(number[first])) || number[first] == '.'))
    RaiseNotFloat(text);
  double value = 0;
  const char* end = number.data() + number.size();
  const auto [ptr, ec] = std::from_chars(number.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end) RaiseNotFloat(text);
  return value;
}

// ---------------------------------------------------------------------------------------------
// Booleans

bool TXWSDLBoolean::Value() const { return xeno::LowerCase(W3CStringValue()) == "true"; }

void TXWSDLBoolean::SetValue(bool v) { SetW3CStringValue(v ? "true" : "false"); }

// ---------------------------------------------------------------------------------------------
// Integers

int32_t TXWSDLInt::Value() const { return ParseDecimal<int32_t>(W3CStringValue()); }

void TXWSDLInt::SetValue(int32_t v) { SetW3CStringValue(std::to_string(v)); }

int64_t TXWSDLLong::Value() const { return ParseDecimal<int64_t>(W3CStringValue()); }

void TXWSDLLong::SetValue(int64_t v) { SetW3CStringValue(std::to_string(v)); }

// ---------------------------------------------------------------------------------------------
// Floating-point numbers

double TXWSDLDouble::Value() const { return XenoParseDouble(W3CStringValue()); }

void TXWSDLDouble::SetValue(double v) { SetW3CStringValue(XenoFormatDouble(v)); }

float TXWSDLSingle::Value() const { return static_cast<float>(XenoParseDouble(W3CStringValue())); }

void TXWSDLSingle::SetValue(float v) { SetW3CStringValue(XenoFormatDouble(static_cast<double>(v))); }
