#pragma once
// MD5 digests of texts and files as hexadecimal texts.

#include <string>
#include <string_view>

class MessageDigest_Algorithm {
public:
    // MD5 of the text's UTF-8 bytes, 32 lower-case hexadecimal digits.
    static std::string getMd5Hash(std::string_view input);
    // Whether getMd5Hash(input) equals `hash`, ignoring letter case.
    static bool verifyMd5Hash(std::string_view input, std::string_view hash);
    // MD5 of the file's bytes, 32 upper-case hexadecimal digits; the empty text when the file
    // cannot be read.
    static std::string getFileMd5Hash(const std::string& pathName);

    // MD5 of raw bytes as hexadecimal digits, lower or upper case. Empty on a library failure.
    static std::string Md5Hex(std::string_view bytes, bool upperCase);
};
