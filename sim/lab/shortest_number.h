// A number in the shortest decimal form that reads back to the same bits (std::to_chars).
#pragma once

#include <charconv>
#include <string>
#include <system_error>

namespace lanivox::lab {

template <class Number>
std::string shortest(Number value) {
  char text[40];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, error == std::errc() ? end : text);
}

}  // namespace lanivox::lab
