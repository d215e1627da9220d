#pragma once
// A lasting identifier of the device: the MD5 hex of a random GUID text kept in "id.bin" in the
// persistent folder (made on first use).

#include <string>

class UniqueGUID {
public:
    static constexpr const char* UNIQUE_NAME = "id.bin";
    static constexpr int UNIQUELENGTH = 32;

    static UniqueGUID& getInstance();

    // The cached identifier; else read from "id.bin", else a new one made and stored. 32
    // lower-case hex digits; empty when "id.bin" can be neither read nor written (one error line).
    std::string getUniqueIdetify();
    std::string ReadUniqueIdentify();
    std::string GenerateUniqueIdentify();
    bool saveToFile(const std::string& text);
    bool isExist() const;

    static std::string Md5Hex(const std::string& text);

private:
    UniqueGUID();
    std::string UNIQUE_PATH;
    std::string _unique;
};
