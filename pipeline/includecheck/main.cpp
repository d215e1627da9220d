// includecheck ROOT MODULE...: checks the includes of ROOT/engine and ROOT/src against the engine's
// module order (MODULE... from the bottom up, as engine/CMakeLists.txt lists them). It reports,
// one line each:
//   - an engine file that includes a module above its own, or a folder of engine/ not in the order;
//   - an engine file that includes game code (a header of ROOT/src) or any other header outside
//     engine/ by quotes;
//   - a cycle between engine modules (then some module also includes one above it).
// Exit code 0 when nothing is found, 1 when something is, 2 on a wrong argument.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
    int line = 0;
    std::string path;
    bool quoted = false;
};

std::vector<Include> ReadIncludes(const fs::path& file) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        std::smatch m;
        if (std::regex_search(text, m, kInclude)) out.push_back({n, m[2].str(), m[1].str() == "\""});
    }
    return out;
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// Files below ROOT/<top>, as paths relative to ROOT with '/', sorted.
std::vector<std::string> Sources(const fs::path& root, const char* top) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root / top, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root / top, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && IsSource(it->path()))
            out.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// "engine/<module>/..." -> module; "" otherwise.
std::string ModuleOf(const std::string& path) {
    if (path.rfind("engine/", 0) != 0) return {};
    const size_t end = path.find('/', 7);
    return end == std::string::npos ? std::string() : path.substr(7, end - 7);
}

// One cycle through the nodes of a strongly connected set, starting at its first node.
template <class Node>
std::vector<Node> CycleIn(const std::set<Node>& scc, const std::map<Node, std::set<Node>>& edges) {
    const Node start = *scc.begin();
    std::vector<Node> path{start};
    std::set<Node> seen{start};
    std::function<bool(const Node&)> walk = [&](const Node& at) {
        auto it = edges.find(at);
        if (it == edges.end()) return false;
        for (const Node& next : it->second) {
            if (!scc.count(next)) continue;
            if (next == start) return path.push_back(start), true;
            if (seen.insert(next).second) {
                path.push_back(next);
                if (walk(next)) return true;
                path.pop_back();
            }
        }
        return false;
    };
    walk(start);
    return path;
}

// Strongly connected sets of more than one node (Tarjan), each sorted, in order of their first node.
template <class Node>
std::vector<std::set<Node>> Tangles(const std::map<Node, std::set<Node>>& edges) {
    std::map<Node, int> index, low;
    std::set<Node> onStack;
    std::vector<Node> stack;
    std::vector<std::set<Node>> out;
    int next = 0;
    std::function<void(const Node&)> visit = [&](const Node& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        if (auto it = edges.find(v); it != edges.end()) {
            for (const Node& w : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        }
        if (low[v] != index[v]) return;
        std::set<Node> scc;
        Node w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            scc.insert(w);
        } while (w != v);
        if (scc.size() > 1) out.push_back(std::move(scc));
    };
    for (const auto& [v, _] : edges)
        if (!index.count(v)) visit(v);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return *a.begin() < *b.begin(); });
    return out;
}

template <class Node>
std::string Join(const std::vector<Node>& path) {
    std::string s;
    for (const Node& n : path)
        s += (s.empty() ? "" : " -> ") + n;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: includecheck ROOT MODULE... (the engine's modules from the bottom up)\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::error_code ec;
    if (!fs::is_directory(root / "engine", ec)) {
        std::fprintf(stderr, "includecheck: %s has no engine folder\n", root.string().c_str());
        return 2;
    }
    std::map<std::string, int> rank;
    for (int i = 2; i < argc; ++i)
        rank.emplace(argv[i], i - 2);

    std::vector<std::string> problems;
    std::set<std::string> unlisted;
    std::map<std::string, std::set<std::string>> moduleEdges;

    std::vector<std::string> files = Sources(root, "engine");
    const std::vector<std::string> game = Sources(root, "src");
    files.insert(files.end(), game.begin(), game.end());
    const std::set<std::string> known(files.begin(), files.end());

    for (const std::string& file : files) {
        const std::string module = ModuleOf(file);
        const bool inEngine = file.rfind("engine/", 0) == 0;
        if (inEngine && !rank.count(module))
            unlisted.insert(module.empty() ? file : "engine/" + module + "/");
        for (const Include& inc : ReadIncludes(root / file)) {
            // Where the include lands in the tree: engine headers by their full path, game headers
            // below src/ (the game's include root) or next to the including file.
            std::string target;
            if (inc.path.rfind("engine/", 0) == 0 || inc.path.rfind("src/", 0) == 0) {
                target = inc.path;
            } else if (known.count("src/" + inc.path)) {
                target = "src/" + inc.path;
            } else if (inc.quoted) {
                const std::string beside =
                    (fs::path(file).parent_path() / inc.path).lexically_normal().generic_string();
                if (known.count(beside)) target = beside;
            }
            const std::string where = file + ":" + std::to_string(inc.line) + ": ";
            if (inEngine) {
                const std::string to = ModuleOf(target);
                if (target.rfind("src/", 0) == 0) {
                    problems.push_back(where + "includes game code \"" + inc.path + "\"");
                } else if (inc.quoted && to.empty()) {
                    problems.push_back(where + "includes \"" + inc.path + "\" from outside the engine");
                } else if (!to.empty() && to != module) {
                    moduleEdges[module].insert(to);
                    if (rank.count(module) && rank.count(to) && rank[to] > rank[module])
                        problems.push_back(where + "includes " + inc.path + ": " + to + " sits above " +
                                           module);
                }
            }
        }
    }
    for (const std::string& u : unlisted)
        problems.push_back(u + ": not in the module order");
    for (const auto& scc : Tangles(moduleEdges))
        problems.push_back("module cycle: " + Join(CycleIn(scc, moduleEdges)));

    for (const std::string& p : problems)
        std::printf("%s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}
