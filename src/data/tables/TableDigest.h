#pragma once
// The body digest of the table file: MD5 as 32 lower-case hexadecimal digits.

#include <cstdint>
#include <span>
#include <string>

namespace tabfile {

std::string Md5Hex(std::span<const uint8_t> bytes);

}  // namespace tabfile
