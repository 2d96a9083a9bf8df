#include "report/format.h"

#include <charconv>
#include <cmath>

#include "error.h"

namespace tarvelonda {

namespace {

// Enough for any double in fixed notation with a few decimals.
constexpr int kBufferSize = 400;

void CheckFinite(double value) {
  if (!std::isfinite(value)) throw Error("SAYI SONLU DEGIL; RAPORA YAZILAMAZ");
}

std::string Fixed(double magnitude, int decimals) {
  char buffer[kBufferSize];
  auto result = std::to_chars(buffer, buffer + kBufferSize, magnitude, std::chars_format::fixed,
                              decimals);
  return std::string(buffer, result.ptr);
}

// Adds one unit in the last place of a digit string such as "12.24".
void IncrementLastDigit(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// |value| rounded to `decimals` places, exact ties away from zero.
// to_chars rounds correctly but sends exact ties to even; a tie is only
// possible when |value| * 2^(decimals+1) is whole, and then the text with
// one more decimal is exact and ends in 5.
std::string RoundedMagnitude(double value, int decimals) {
  const double magnitude = std::fabs(value);
  std::string text = Fixed(magnitude, decimals);
  const double scaled = std::ldexp(magnitude, decimals + 1);
  if (scaled == std::floor(scaled)) {
    const std::string longer = Fixed(magnitude, decimals + 1);
    if (longer.back() == '5') {
      text = longer.substr(0, longer.size() - 1);
      if (text.back() == '.') text.pop_back();
      IncrementLastDigit(text);
    }
  }
  return text;
}

}  // namespace

std::string FormatFixed(double value, int intWidth, int decimals) {
  CheckFinite(value);
  std::string text = RoundedMagnitude(value, decimals);
  if (value < 0 && text.find_first_not_of("0.") != std::string::npos) text.insert(0, "-");
  const size_t period = text.find('.');
  const int pos = period == std::string::npos ? 0 : static_cast<int>(period) + 1;
  if (intWidth - pos + 1 > 0) text.insert(0, intWidth - pos + 1, ' ');
  if (text.size() > static_cast<size_t>(intWidth + decimals + 1)) text += '%';
  return text;
}

std::string FormatWhole(double value, int width) {
  CheckFinite(value);
  std::string text = Fixed(std::fabs(std::trunc(value)), 0);
  if (value <= -1) text.insert(0, "-");
  if (width > static_cast<int>(text.size())) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace tarvelonda
