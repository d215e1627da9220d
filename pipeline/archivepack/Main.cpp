// archivepack OUTPUT.zip [--dir DIR]... [--file NAME=PATH]...
//
// Packs the read-write archive ("ReadWritePath.zip"). Entry names are paths relative to the
// persistent root, '/' separated:
//   --dir DIR        every file below DIR, named by its path relative to DIR
//   --file NAME=PATH the file PATH as the entry NAME (e.g. ReadWritePath/Config/TableData.bin=...)
// Entries are written in name order with a fixed date, so the same inputs give the same archive.
// A name given twice, an unsafe name (absolute, drive letter, "..") or an unreadable file stops
// it with one error line and exit code 1; OUTPUT is written to OUTPUT.tmp and renamed only when
// complete, so a failure leaves the old archive as it was.
#include <minizip/zip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "archivepack: %s\n", message.c_str());
    return 1;
}

bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool AddEntry(zipFile zip, const std::string& name, const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2024;
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_mday = 1;
    info.external_fa = 0100644u << 16;  // a plain file, rw-r--r--
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 1) != ZIP_OK) {
        error = "cannot add " + name;
        return false;
    }
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto n = static_cast<unsigned>(in.gcount());
        if (n > 0 && zipWriteInFileInZip(zip, buffer.data(), n) != ZIP_OK) {
            error = "cannot write " + name;
            zipCloseFileInZip(zip);
            return false;
        }
    }
    if (in.bad()) {
        error = "cannot read " + file.string();
        zipCloseFileInZip(zip);
        return false;
    }
    if (zipCloseFileInZip(zip) != ZIP_OK) {
        error = "cannot write " + name;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: archivepack OUTPUT.zip [--dir DIR]... [--file NAME=PATH]...\n");
        return 2;
    }
    const fs::path output = argv[1];
    std::map<std::string, fs::path> entries;
    auto add = [&](const std::string& name, const fs::path& file) -> std::string {
        if (!SafeName(name)) return "unsafe entry name \"" + name + "\"";
        if (!entries.emplace(name, file).second) return "entry \"" + name + "\" given twice";
        return {};
    };
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc || (arg != "--dir" && arg != "--file"))
            return Fail("unknown or incomplete argument \"" + arg + "\"");
        const std::string value = argv[++i];
        if (arg == "--dir") {
            std::error_code ec;
            if (!fs::is_directory(value, ec)) return Fail("no folder " + value);
            for (fs::recursive_directory_iterator it(value, ec), end; !ec && it != end; it.increment(ec)) {
                if (!it->is_regular_file()) continue;
                const std::string name = it->path().lexically_relative(value).generic_string();
                if (std::string e = add(name, it->path()); !e.empty()) return Fail(e);
            }
            if (ec) return Fail("cannot list " + value + ": " + ec.message());
        } else {
            const size_t eq = value.find('=');
            if (eq == std::string::npos) return Fail("--file needs NAME=PATH, got \"" + value + "\"");
            if (std::string e = add(value.substr(0, eq), value.substr(eq + 1)); !e.empty()) return Fail(e);
        }
    }

    fs::path tmp = output;
    tmp += ".tmp";
    std::error_code ec;
    if (output.has_parent_path()) fs::create_directories(output.parent_path(), ec);
    zipFile zip = zipOpen64(tmp.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return Fail("cannot write " + tmp.string());
    std::string error;
    for (const auto& [name, file] : entries) {
        if (!AddEntry(zip, name, file, error)) break;
    }
    if (zipClose(zip, nullptr) != ZIP_OK && error.empty()) error = "cannot finish " + tmp.string();
    if (error.empty()) {
        fs::rename(tmp, output, ec);
        if (ec) error = "cannot replace " + output.string() + ": " + ec.message();
    }
    if (!error.empty()) {
        fs::remove(tmp, ec);
        return Fail(error);
    }
    return 0;
}
