/*
 * Opens zip archives of JSON documents as bundles, makes their assets on demand and writes such
 * archives. Opening reads the documents into memory and checks the manifest before the bundle
 * joins the shared list of open ones, so a failed open leaves nothing there. Loading goes from an
 * asset or scene name to an entry, then through a per-bundle cache to AssetKinds; references
 * inside a document come back through Resolve, which tries the bundle before the built-in store.
 * Unload and Reset empty a bundle and take it off the list, after which remaining handles read as
 * unloaded.
 */
#include "engine/res/Bundle.h"

#include <fmt/format.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/json/JsonText.h"
#include "engine/platform/AtomicWrite.h"
#include "engine/platform/Paths.h"
#include "engine/res/AssetKinds.h"
#include "engine/res/ContentIssues.h"
#include "engine/res/ResourcePath.h"
#include "engine/res/Resources.h"

namespace km {
namespace {

namespace fs = std::filesystem;
using ManifestJson = nlohmann::ordered_json;  // the manifest keeps its order

constexpr const char* kManifest = "manifest.json";
// Bundles hold small documents: an archive whose entries add up to more is refused before its
// memory is taken (a damaged size field would otherwise ask for gigabytes).
constexpr uint64_t kMaxBundleBytes = uint64_t{256} << 20;

// The list holds strong references, so a bundle stays open until Unload or Reset even when its
// opener drops the handle.
struct State {
    std::vector<std::shared_ptr<Bundle>> open;
};

State& S() {
    // Bundles still held elsewhere read as unloaded after a reset.
    static Resettable<State> s("km.res.bundles", ResetLayer::Systems, [](State&) { Bundles::Reset(); });
    return *s;
}

// A growing byte buffer that minizip writes an archive into (it seeks back to patch headers).
struct MemoryArchive {
    std::string bytes;
    size_t pos = 0;

    zlib_filefunc64_def Functions() {
        zlib_filefunc64_def f{};
        // The callbacks reach the buffer through this pointer, so the MemoryArchive must stay in
        // place until zipClose has returned.
        f.opaque = this;
        // The archive itself serves as the stream handle; the file name is ignored, and a non-null
        // result tells minizip that the open succeeded.
        f.zopen64_file = [](voidpf opaque, const void*, int) -> voidpf { return opaque; };
        f.zread_file = [](voidpf, voidpf, void*, uLong) -> uLong { return 0; };
        f.zwrite_file = [](voidpf opaque, voidpf, const void* buf, uLong size) -> uLong {
            auto& a = *static_cast<MemoryArchive*>(opaque);
            // Grows only when the write passes the end: with 100 bytes held, 20 bytes at position
            // 90 give 110, while 4 bytes at position 10 overwrite in place.
            if (a.pos + size > a.bytes.size()) a.bytes.resize(a.pos + size);
            std::memcpy(a.bytes.data() + a.pos, buf, size);
            a.pos += size;
            return size;
        };
        f.ztell64_file = [](voidpf opaque, voidpf) -> ZPOS64_T {
            return static_cast<MemoryArchive*>(opaque)->pos;
        };
        f.zseek64_file = [](voidpf opaque, voidpf, ZPOS64_T offset, int origin) -> long {
            auto& a = *static_cast<MemoryArchive*>(opaque);
            uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? a.pos
                            : origin == ZLIB_FILEFUNC_SEEK_END ? a.bytes.size()
                                                               : 0;
            // A seek to exactly the end is allowed, as the next write appends there; a seek beyond
            // it fails, so the buffer never gets a gap.
            if (base + offset > a.bytes.size()) return -1;
            a.pos = static_cast<size_t>(base + offset);
            return 0;
        };
        f.zclose_file = [](voidpf, voidpf) -> int { return 0; };
        f.zerror_file = [](voidpf, voidpf) -> int { return 0; };
        return f;
    }
};

std::string FileKey(const fs::path& file) {
    std::error_code ec;
    // Makes different spellings of one file compare equal, such as "a/../b.ab" and "b.ab". When
    // the path cannot be resolved, the path as given is normalised by text alone.
    fs::path p = fs::weakly_canonical(file, ec);
    return (ec ? file : p).lexically_normal().string();
}

// Every entry of the archive as text; false with `error` set when it cannot be read whole.
bool ReadArchive(const fs::path& file, std::map<std::string, std::string>& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "no such file";
        return false;
    }
    unzFile zf = unzOpen64(file.string().c_str());
    if (!zf) {
        error = "not a zip archive";
        return false;
    }
    bool ok = true;
    uint64_t total = 0;
    int rc = unzGoToFirstFile(zf);
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(zf, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK) {
            error = "damaged entry list";
            ok = false;
            break;
        }
        std::string entry(name);
        // A name ending in '/' is a folder entry and has no document to read.
        if (!entry.empty() && entry.back() != '/') {
            total += info.uncompressed_size;
            // Both tests are needed: a damaged size near the top of 64 bits could wrap the sum to
            // a small number, but fails the test on the entry alone. The limit also keeps the
            // sizes within the narrower integer casts below.
            if (info.uncompressed_size > kMaxBundleBytes || total > kMaxBundleBytes) {
                error = fmt::format("entries larger than {} MiB in all", kMaxBundleBytes >> 20);
                ok = false;
                break;
            }
            if (unzOpenCurrentFile(zf) != UNZ_OK) {
                error = "cannot read entry " + entry;
                ok = false;
                break;
            }
            std::string data;
            data.resize(static_cast<size_t>(info.uncompressed_size));
            int n =
                data.empty() ? 0 : unzReadCurrentFile(zf, data.data(), static_cast<unsigned>(data.size()));
            // Closing an entry that was read to its end checks its CRC, so the return code counts
            // as much as the number of bytes read.
            int closeRc = unzCloseCurrentFile(zf);
            if (n != static_cast<int>(data.size()) || closeRc != UNZ_OK) {
                error = "damaged entry " + entry;
                ok = false;
                break;
            }
            // When two entries share a path, emplace keeps the first.
            out.emplace(std::move(entry), std::move(data));
        }
        rc = unzGoToNextFile(zf);
    }
    // The loop also stops when stepping to the next entry fails; only the end-of-list code means
    // that the whole archive was seen.
    if (ok && rc != UNZ_END_OF_LIST_OF_FILE) {
        error = "damaged entry list";
        ok = false;
    }
    unzClose(zf);
    return ok;
}

}  // namespace

// ---- Bundle ----

bool Bundle::Contains(std::string_view assetName) const {
    // Reads the manifest's names, which Unload leaves in place, so this also answers for an
    // unloaded bundle and does not promise that the asset loads.
    const std::string key = ToLowerAscii(assetName);
    return std::any_of(assets_.begin(), assets_.end(), [&](auto& a) { return ToLowerAscii(a.first) == key; });
}

std::vector<std::string> Bundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (auto& a : assets_)
        out.push_back(a.first);
    return out;
}

AssetRef Bundle::LoadEntry(const std::string& entry, const std::string& name) {
    // A cached null counts as a hit: a document that failed is not parsed again, and its issue is
    // not reported a second time.
    if (auto c = cache_.find(entry); c != cache_.end()) return c->second;
    // For example, if A refers to B and B back to A, B's request for A finds this null and the
    // recursion ends; the finished A replaces it below.
    cache_[entry] = nullptr;  // a document that refers to itself fails instead of looping
    auto text = entries_.find(entry);
    AssetRef asset;
    if (text != entries_.end()) {
        // Issues name the archive and the entry, as in "field01.ab:Prefabs/Target.json".
        const std::string file = file_.filename().string() + ":" + entry;
        // The resolver holds a shared reference, so the bundle lives as long as any copy of the
        // resolver does.
        auto self = shared_from_this();
        asset = AssetKinds::LoadText(text->second, name, file,
                                     [self](std::string_view p) { return self->Resolve(p); });
    }
    cache_[entry] = asset;
    return asset;
}

AssetRef Bundle::Resolve(std::string_view path) {
    const std::string key = ToLowerAscii(path);
    const std::string pathKey = ResourceKey(path);
    // The first match in manifest order wins. If that entry fails to load, the result is null; the
    // built-in store is asked only when nothing in the bundle matches.
    for (auto& [name, entry] : assets_) {
        if (ToLowerAscii(name) == key || ResourceKey(entry) == pathKey)
            return LoadEntry(entry, ResourceBaseName(entry));
    }
    return Resources::Load(path);
}

AssetRef Bundle::LoadAsset(std::string_view assetName) {
    if (!loaded_) {
        Log::Errorf("bundle '{}' is unloaded: cannot load '{}'", name_, assetName);
        return nullptr;
    }
    const std::string key = ToLowerAscii(assetName);
    for (auto& [name, entry] : assets_)
        if (ToLowerAscii(name) == key) return LoadEntry(entry, ResourceBaseName(entry));
    return nullptr;
}

std::shared_ptr<ResourceRequest> Bundle::LoadAssetAsync(std::string_view assetName) {
    // Keeps the bundle alive until the request has run. If it is unloaded before then, LoadAsset
    // logs the error and the request gets null.
    auto self = shared_from_this();
    return ResourceRequest::Start(std::string(assetName),
                                  [self](ResourceRequest& r) { r.SetAsset(self->LoadAsset(r.GetPath())); });
}

std::vector<AssetRef> Bundle::LoadAllAssets() {
    std::vector<AssetRef> out;
    if (!loaded_) {
        Log::Errorf("bundle '{}' is unloaded: cannot load its assets", name_);
        return out;
    }
    // Two names for one entry put the same object in the list twice, since both go through the
    // cache.
    for (auto& [name, entry] : assets_)
        if (AssetRef a = LoadEntry(entry, ResourceBaseName(entry))) out.push_back(std::move(a));
    return out;
}

std::shared_ptr<ResourceRequest> Bundle::LoadAllAssetsAsync() {
    auto self = shared_from_this();
    return ResourceRequest::Start(name_, [self](ResourceRequest& r) { r.SetAssets(self->LoadAllAssets()); });
}

AssetRef Bundle::LoadScene(std::string_view sceneName) {
    // Silent when unloaded, unlike LoadAsset.
    if (!loaded_) return nullptr;
    const std::string key = ToLowerAscii(sceneName);
    for (const std::string& entry : scenes_) {
        // Accepts the base name or the entry's path: "field01" finds "Scenes/Field01.json".
        if (ToLowerAscii(ResourceBaseName(entry)) == key || ResourceKey(entry) == ResourceKey(sceneName))
            return LoadEntry(entry, ResourceBaseName(entry));
    }
    return nullptr;
}

void Bundle::Unload() {
    if (!loaded_) return;
    loaded_ = false;
    // Frees the texts and the cache's references; assets held by others live on. The names and
    // scene paths stay readable.
    entries_.clear();
    cache_.clear();
    auto& open = S().open;
    // This may drop the last reference and destroy the bundle, so it comes last and no member may
    // be touched after it.
    std::erase_if(open, [this](const std::shared_ptr<Bundle>& b) { return b.get() == this; });
}

// ---- Bundles ----

fs::path Bundles::FileFor(std::string_view path) {
    return Paths::PersistentFile(std::string(path) + ".ab");
}

std::shared_ptr<Bundle> Bundles::FindOpen(const fs::path& file) {
    // Keys are worked out anew for each call, so the cost grows with the number of open bundles.
    const std::string key = FileKey(file);
    for (auto& b : S().open)
        if (FileKey(b->file_) == key) return b;
    return nullptr;
}

std::shared_ptr<Bundle> Bundles::Open(std::string_view path) {
    return OpenFile(FileFor(path));
}

std::shared_ptr<Bundle> Bundles::OpenFile(const fs::path& file) {
    // An open bundle is returned as it is; a file changed on disk since then is not read again
    // until the bundle is unloaded.
    if (auto b = FindOpen(file)) return b;
    std::map<std::string, std::string> entries;
    std::string error;
    // Logs its own line and then uses Collect rather than Report, which would log the problem
    // twice.
    auto fail = [&](const std::string& why) -> std::shared_ptr<Bundle> {
        Log::Errorf("bundle '{}' cannot be opened: {}", file.string(), why);
        ContentIssues::Collect(file.string(), "", why);
        return nullptr;
    };
    if (!ReadArchive(file, entries, error)) return fail(error);
    auto m = entries.find(kManifest);
    if (m == entries.end()) return fail("no manifest.json");
    auto parsed = json::ParseText<ManifestJson>(m->second, error);
    if (!parsed) return fail("manifest.json is not JSON (" + error + ")");
    const ManifestJson& manifest = *parsed;
    if (!manifest.is_object()) return fail("manifest.json is not a JSON object");
    // Until the push_back at the end only this function holds the bundle, so each early return
    // discards it half filled.
    auto b = std::make_shared<Bundle>();
    b->file_ = file;
    // The default name comes from the file; the manifest's "name" replaces it.
    b->name_ = ResourceBaseName(file.filename().string());
    if (auto n = manifest.find("name"); n != manifest.end()) {
        if (!n->is_string()) return fail("manifest \"name\" must be a text");
        b->name_ = n->get<std::string>();
    }
    if (auto a = manifest.find("assets"); a != manifest.end()) {
        if (!a->is_object()) return fail("manifest \"assets\" must map names to entries");
        for (auto it = a->begin(); it != a->end(); ++it) {
            // Entry paths must match exactly, including case, although asset names are later
            // compared without case. Checking here makes a wrong manifest fail the open instead of
            // a later load.
            if (!it.value().is_string() || !entries.count(it.value().get<std::string>()))
                return fail("manifest asset \"" + it.key() + "\" names no entry of the archive");
            b->assets_.emplace_back(it.key(), it.value().get<std::string>());
        }
    }
    if (auto sc = manifest.find("scenes"); sc != manifest.end()) {
        if (!sc->is_array()) return fail("manifest \"scenes\" must be a list of entries");
        for (auto& s : *sc) {
            if (!s.is_string() || !entries.count(s.get<std::string>()))
                return fail("manifest scene " + s.dump() + " names no entry of the archive");
            b->scenes_.push_back(s.get<std::string>());
        }
    }
    // The manifest has been parsed into its own object, so its text can go and the rest can be
    // moved into the bundle.
    entries.erase(kManifest);
    b->entries_ = std::move(entries);
    S().open.push_back(b);
    return b;
}

std::shared_ptr<ResourceRequest> Bundles::OpenAsync(std::string_view path) {
    return OpenFileAsync(FileFor(path));
}

std::shared_ptr<ResourceRequest> Bundles::OpenFileAsync(const fs::path& file) {
    // The path is captured by value because the caller's reference may be gone when the request
    // runs.
    return ResourceRequest::Start(file.string(), [file](ResourceRequest& r) { r.SetBundle(OpenFile(file)); });
}

std::vector<std::shared_ptr<Bundle>> Bundles::OpenBundles() {
    // Returns a copy, so a caller may unload bundles while walking the result.
    return S().open;
}

bool Bundles::Write(const fs::path& file, const BundleContents& contents) {
    ManifestJson manifest = ManifestJson::object();
    manifest["name"] = contents.name;
    manifest["assets"] = ManifestJson::object();
    manifest["scenes"] = ManifestJson::array();
    // Assets are keyed by name, so a repeated name keeps only the later entry in the manifest.
    for (auto& a : contents.assets)
        manifest["assets"][a.assetName] = a.entry;
    for (auto& s : contents.scenes)
        manifest["scenes"].push_back(s.entry);
    std::error_code dirEc;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), dirEc);
    // The archive is made in memory, then written whole by the atomic writer.
    MemoryArchive archive;
    zlib_filefunc64_def io = archive.Functions();
    zipFile zf = zipOpen2_64("bundle", APPEND_STATUS_CREATE, nullptr, &io);
    if (!zf) {
        Log::Errorf("bundle '{}': cannot start the archive", file.string());
        return false;
    }
    bool ok = true;
    // A failure only clears the flag, and the later steps still run, so that zipClose is reached
    // and releases the writer.
    auto add = [&](const std::string& entry, const std::string& data) {
        zip_fileinfo zi{};
        if (zipOpenNewFileInZip64(zf, entry.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
            zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) != ZIP_OK ||
            zipCloseFileInZip(zf) != ZIP_OK)
            ok = false;
    };
    add(kManifest, manifest.dump(2));
    for (auto& a : contents.assets)
        add(a.entry, a.text);
    for (auto& s : contents.scenes)
        add(s.entry, s.text);
    // Closing writes the zip's central directory; the bytes are a complete archive only after
    // this, so it must come before AtomicWrite.
    if (zipClose(zf, nullptr) != ZIP_OK) ok = false;
    if (!ok) {
        Log::Errorf("bundle '{}': writing failed (the archive could not be made)", file.string());
        return false;
    }
    std::string error;
    if (!AtomicWrite(file, archive.bytes, error)) {
        Log::Errorf("bundle '{}': writing failed: {}", file.string(), error);
        return false;
    }
    return true;
}

void Bundles::Reset() {
    auto& s = S();
    // Clears each bundle directly instead of calling Unload, which would erase from the list
    // during this loop.
    for (auto& b : s.open) {
        b->loaded_ = false;
        b->entries_.clear();
        b->cache_.clear();
    }
    s.open.clear();
}

}  // namespace km
