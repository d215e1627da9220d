// bundlepack: packs a folder of resource documents into a bundle file.
//
//   bundlepack [--name NAME] <source folder> <output .ab file>
//
// Every *.json file below the source folder goes into the archive under its path there. A
// document of type "scene" is listed as a scene; any other is an asset named by its file's base
// name. The bundle's name defaults to the output file's base name. Exit 1 (one line per
// problem) when a document is not valid JSON or two assets share a name; nothing is written then.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "engine/json/JsonText.h"
#include "engine/platform/FileIO.h"
#include "engine/res/Bundle.h"
#include "engine/res/ResourcePath.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::string name;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--name" && i + 1 < argc) {
            name = argv[++i];
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: bundlepack [--name NAME] <source folder> <output .ab file>\n");
        return 2;
    }
    const fs::path src = args[0];
    const fs::path out = args[1];
    std::error_code ec;
    if (!fs::is_directory(src, ec)) {
        std::fprintf(stderr, "bundlepack: '%s' is not a folder\n", src.string().c_str());
        return 2;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && km::ToLowerAscii(it->path().extension().string()) == ".json")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());

    km::BundleContents contents;
    contents.name = name.empty() ? km::ResourceBaseName(out.filename().string()) : name;
    std::map<std::string, std::string> names;  // lower-cased asset name -> entry
    int problems = 0;
    for (const fs::path& f : files) {
        const std::string entry = fs::relative(f, src, ec).generic_string();
        auto text = km::ReadFileText(f);
        if (!text) {
            ++problems;
            continue;
        }
        std::string why;
        auto doc = km::json::ParseText<nlohmann::json>(*text, why);
        if (!doc || !doc->is_object()) {
            std::printf("%s: /: not a JSON object document%s\n", entry.c_str(),
                        doc ? "" : (" (" + why + ")").c_str());
            ++problems;
            continue;
        }
        if (auto type = doc->find("type"); type != doc->end() && *type == "scene") {
            contents.scenes.push_back({entry, "", *text});
            continue;
        }
        const std::string asset = km::ResourceBaseName(entry);
        auto [it, inserted] = names.emplace(km::ToLowerAscii(asset), entry);
        if (!inserted) {
            std::printf("%s: /: asset name \"%s\" is also the name of %s\n", entry.c_str(), asset.c_str(),
                        it->second.c_str());
            ++problems;
            continue;
        }
        contents.assets.push_back({entry, asset, *text});
    }
    if (problems > 0) return 1;
    if (!km::Bundles::Write(out, contents)) return 1;
    std::printf("bundlepack: %s: %zu asset(s), %zu scene(s)\n", out.string().c_str(), contents.assets.size(),
                contents.scenes.size());
    return 0;
}
