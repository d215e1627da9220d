/*
 * Gives minizip a read position over a byte span: opening allocates a Cursor, reading and seeking
 * move it, and closing frees it. The bytes are neither copied for the stream nor owned by it.
 */
#include "frame/archive/ZipBytesIo.h"

#include <algorithm>
#include <cstring>

namespace Qel::Util {
namespace {

struct Cursor {
    const ZipBytes* source;
    uint64_t pos = 0;
};

voidpf ZCALLBACK Open(voidpf opaque, const void*, int mode) {
    if (mode & ZLIB_FILEFUNC_MODE_WRITE) return nullptr;
    return new Cursor{static_cast<const ZipBytes*>(opaque)};
}

uLong ZCALLBACK Read(voidpf, voidpf stream, void* buf, uLong size) {
    auto* c = static_cast<Cursor*>(stream);
    const uint64_t total = c->source->bytes.size();
    // A read past the end is shortened to what is left, and one at the end returns 0.
    const uint64_t n = c->pos >= total ? 0 : std::min<uint64_t>(size, total - c->pos);
    if (n == 0) return 0;
    std::memcpy(buf, c->source->bytes.data() + c->pos, static_cast<size_t>(n));
    c->pos += n;
    return static_cast<uLong>(n);
}

uLong ZCALLBACK Write(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK Tell(voidpf, voidpf stream) {
    return static_cast<Cursor*>(stream)->pos;
}

long ZCALLBACK Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* c = static_cast<Cursor*>(stream);
    const uint64_t total = c->source->bytes.size();
    uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = c->pos;
    if (origin == ZLIB_FILEFUNC_SEEK_END) base = total;
    // Subtracting instead of adding keeps a huge offset from wrapping around. In 100 bytes at
    // position 60, an offset of 40 is allowed and 41 is refused.
    if (offset > total || base > total - offset) return -1;
    c->pos = base + offset;
    return 0;
}

int ZCALLBACK Close(voidpf, voidpf stream) {
    delete static_cast<Cursor*>(stream);
    return 0;
}

int ZCALLBACK Error(voidpf, voidpf) {
    return 0;
}

}  // namespace

zlib_filefunc64_def ZipBytesIo(const ZipBytes& source) {
    // The cast only fits the untyped pointer; the callbacks turn it back to const.
    return {Open, Read, Write, Tell, Seek, Close, Error, const_cast<ZipBytes*>(&source)};
}

}  // namespace Qel::Util
