#pragma once
// minizip over bytes already in memory (a mapped file, a decrypted bundle): the archive is read
// through these callbacks, so decoding costs no file reads or seeks.
//
//   ZipBytes source{bytes};                         // must outlive the open archive
//   zlib_filefunc64_def io = ZipBytesIo(source);
//   std::unique_ptr<void, UnzCloser> zip(unzOpen2_64("name", &io));

#include <minizip/unzip.h>

#include <cstdint>
#include <span>

namespace Qel::Util {

struct ZipBytes {
    std::span<const uint8_t> bytes;
};

// Read-only callbacks over `source`; opening for writing fails, a seek past either end is refused.
zlib_filefunc64_def ZipBytesIo(const ZipBytes& source);

// Closes an archive opened with unzOpen2_64, for a std::unique_ptr<void, UnzCloser>.
struct UnzCloser {
    void operator()(void* zip) const { unzClose(zip); }
};

}  // namespace Qel::Util
