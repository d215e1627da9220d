/*
 * Checks a content folder and prints one line for each problem, with its file, its place and a
 * message. RunContentCheck reads the command line and hands the folder to a Checker, whose Run
 * loads the resources first and then goes through the path list and the tables. Problems gather in
 * one list, filled by the checks through Add and by engine code through the ContentIssues
 * collector, and are printed at the end. Table sources are read on demand into one shared
 * compiler. The resource root has to be set before the path checks, since they look documents up
 * through Resources.
 */
#include "Checker.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/match/CurrencyDict.h"
#include "battle/match/RoundTarget.h"
#include "data/tables/TableCompiler.h"
#include "frame/startup/Global.h"

#include "engine/assets/SceneAsset.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/res/AnimAssets.h"
#include "engine/res/AssetKinds.h"
#include "engine/res/ContentIssues.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneWorld.h"

namespace km::tools {
namespace {

namespace fs = std::filesystem;

// Holds the state of one run. The checks return no verdict: whatever they find goes into the issue
// list, and the exit code depends only on whether that list is empty, so a new check needs nothing
// more than a call to Add.
struct Checker {
    static constexpr const char* kListFile = "resource-paths.json";

    std::vector<ContentIssue> issues;
    // One compiler collects the rows of all tables read so far, so a check that has asked for
    // several tables can reach all of them through the same TableData.
    corvane::TableCompiler tables;
    std::map<std::string, bool> tableRead;  // table name -> its source read

    // The file is given relative to resources/ for documents and relative to the content folder
    // for tables and the path list. The path is a JSON pointer such as /paths/0/kind, or for a
    // table the row and column, such as "/ID 7/DieRule". An empty path means the whole file and is
    // printed as "/".
    void Add(std::string file, std::string path, std::string message) {
        issues.push_back(ContentIssue{std::move(file), std::move(path), std::move(message), false});
    }

    // Operations of a tree node's components: true when `op` is one of them (of `typeName` only,
    // when given).
    static bool NodeHasOp(const TreeNode& node, const std::string& typeName, const std::string& op) {
        for (const TreeComponent& c : node.components) {
            // A component without a type has no operations to ask for, so it is passed over;
            // another component of the node can still supply the operation.
            if (!c.type || (!typeName.empty() && c.typeName != typeName)) continue;
            if (c.type->HasOp(op)) return true;
        }
        return false;
    }

    // Gathers the animation clips behind an asset: the one clip of a clip asset, or the clips of a
    // controller. A null asset or one of another type fails both casts and gives an empty list.
    // The pointers own nothing, so the result must not be kept longer than the asset.
    static std::vector<const AnimationClip*> ClipsOf(const AssetRef& asset) {
        std::vector<const AnimationClip*> out;
        if (auto clip = std::dynamic_pointer_cast<const ClipAsset>(asset)) out.push_back(clip->Clip().get());
        if (auto ctrl = std::dynamic_pointer_cast<const ControllerAsset>(asset))
            for (auto& c : ctrl->Controller()->Clips())
                out.push_back(c.get());
        return out;
    }

    // Walks every stored field value of every component and lets the field's binder find the
    // bindings and assets inside it. Both kinds name operations by text, which nothing but a check
    // like this compares with the components really on the node. The file is used only for
    // reports.
    void CheckTree(const ObjectTree& tree, const std::string& file) {
        const auto& nodes = tree.Nodes();
        for (const TreeNode& node : nodes) {
            for (const TreeComponent& comp : node.components) {
                for (const TreeFieldValue& v : comp.values) {
                    FieldVisit visit;
                    visit.binding = [&](const BindingValue& b, std::string_view path) {
                        // A binding without a target names no node, so there is no index to look
                        // up; this test has to come before the access to the node list.
                        if (b.target.IsNull()) return;
                        const TreeNode& target = nodes[b.target.node];
                        if (!NodeHasOp(target, b.componentType, b.op))
                            Add(file, std::string(path) + "/op",
                                fmt::format(
                                    "binding operation \"{}\" is not an operation of {} on \"{}\"", b.op,
                                    b.componentType.empty() ? std::string("any component") : b.componentType,
                                    target.name));
                    };
                    // A clip's events are looked up on the node that holds the asset field, not on
                    // its children or parent. The empty type name lets any component of that node
                    // supply the operation. A clip shared by several nodes is therefore checked
                    // again for each of them.
                    visit.asset = [&](const AssetRef& asset, std::string_view path) {
                        for (const AnimationClip* clip : ClipsOf(asset))
                            for (const AnimationEvent& e : clip->Events())
                                if (!NodeHasOp(node, "", e.function))
                                    Add(file, std::string(path),
                                        fmt::format(
                                            "clip event \"{}\" of clip \"{}\": no component of \"{}\" has "
                                            "that operation",
                                            e.function, clip->Name(), node.name));
                    };
                    // The binder knows the value's type and calls the two visitors with the place
                    // of each binding or asset found. The visitors capture the current node by
                    // reference, so they are built anew for each value and used at once.
                    v.binder->visit(v.value, visit, v.jsonPath);
                }
            }
        }
    }

    // The "type" of the document at a resource path; empty when it does not read as an object.
    static std::string DocumentKind(std::string_view path) {
        std::ifstream in(Resources::FileOf(path));
        // The last argument turns parse exceptions off: a file that cannot be opened or parsed
        // gives a discarded value, which is not an object and so ends as the empty kind.
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        // The order of the tests matters: the document is const, and indexing a const JSON object
        // with a key it lacks is undefined behaviour, so contains has to come first.
        if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) return {};
        return doc["type"].get<std::string>();
    }

    // The text of `entry[key]`, or a report at `where`/key and false.
    bool TextOf(const nlohmann::json& entry, const char* key, const std::string& where, std::string& out) {
        // An entry that is not an object, a missing key, a value of another type and an empty text
        // all end in the same report. The index operator is reached only after contains has
        // confirmed the key, as a const JSON object requires.
        if (entry.is_object() && entry.contains(key) && entry[key].is_string() &&
            !entry[key].get<std::string>().empty()) {
            out = entry[key].get<std::string>();
            return true;
        }
        Add(kListFile, where + "/" + key, fmt::format("\"{}\" must be a non-empty text", key));
        return false;
    }

    // Guards the later document checks: with an unknown kind each document would be compared with
    // something it can never match, so callers stop here after a single report.
    bool KnownKind(const std::string& kind, const std::string& where) {
        if (AssetKinds::IsKnown(kind)) return true;
        Add(kListFile, where + "/kind", fmt::format("unknown document kind \"{}\"", kind));
        return false;
    }

    // Reports `path` when no document of `kind` is there; `what` says who names it.
    void ExpectDocument(const std::string& path, const std::string& kind, const std::string& where,
                        const std::string& what) {
        // Existence is tested first, so a missing document gives one report and not a second one
        // about its kind. A document that is there but cannot be read has the empty kind and is
        // reported as a mismatch.
        if (!Resources::Exists(path)) {
            Add(kListFile, where, fmt::format("{}missing {} \"{}\"", what, kind, path));
            return;
        }
        const std::string actual = DocumentKind(path);
        if (actual != kind)
            Add(kListFile, where,
                fmt::format("{}\"{}\" is of kind \"{}\", not \"{}\"", what, path, actual, kind));
    }

    // The rows of `table` from <dir>/tables/<table>.csv, read once; null after a report at
    // `file` and `where`.
    const corvane::TableData* TableRows(const fs::path& dir, const std::string& table,
                                        const std::string& file, const std::string& where) {
        // The outcome is remembered even when reading fails. The first caller to ask for a broken
        // table therefore gets the report under its own file and place, and later callers get null
        // without a second report. A caller that receives null can simply return, because the run
        // already counts as failed.
        auto it = tableRead.find(table);
        if (it == tableRead.end()) {
            const fs::path source = dir / "tables" / (table + ".csv");
            bool ok = false;
            // The flag stays false when the source is missing and otherwise takes the result of
            // AddFile inside the condition, so both failures are stored in the same way below.
            if (!fs::is_regular_file(source))
                Add(file, where, fmt::format("no table source \"tables/{}.csv\"", table));
            else if (!(ok = tables.AddFile(source)))
                Add(file, where, tables.Error());
            it = tableRead.emplace(table, ok).first;
        }
        // The pointer leads to the rows of all tables, not just the one asked for. It belongs to
        // the compiler and must not outlive the Checker.
        return it->second ? &tables.Rows() : nullptr;
    }

    // A target's resource name of three parts joined by "#" (the first "#" not at its start) is a
    // template, a character override controller ("none" or empty for none) and an animation type.
    static std::vector<std::string> FigureParts(const std::string& table, const std::string& field,
                                                const std::string& value) {
        // Other tables and fields may hold "#" as plain text, so only TargetData.ResourceName is
        // taken apart. An empty result tells the callers to use the value as it stands.
        if (table != "TargetData" || field != "ResourceName") return {};
        const size_t first = value.find('#');
        if (first == std::string::npos || first == 0) return {};
        std::vector<std::string> parts;
        size_t from = 0;
        // For "Box#Red#1" the loop cuts at 3 and 7, giving "Box" and "Red", and the rest "1" is
        // added after it. "Box#Red" gives only two parts and so counts as a plain name.
        for (size_t at = value.find('#'); at != std::string::npos; at = value.find('#', from)) {
            parts.push_back(value.substr(from, at - from));
            from = at + 1;
        }
        parts.push_back(value.substr(from));
        return parts.size() == 3 ? parts : std::vector<std::string>{};
    }
    // The name to put into a path pattern: "Box" for "Box#Red#1", and the unchanged value when it
    // is not in the three-part form.
    static std::string TargetTemplateName(const std::string& table, const std::string& field,
                                          const std::string& value) {
        const auto parts = FigureParts(table, field, value);
        return parts.empty() ? value : parts[0];
    }
    // The override named by the middle part: "Red" for "Box#Red#1". It is empty for "Box#none#1",
    // "Box##1" and a plain name, and an empty result means that there is no override document to
    // look for.
    static std::string TargetOverrideName(const std::string& table, const std::string& field,
                                          const std::string& value) {
        const auto parts = FigureParts(table, field, value);
        return parts.empty() || parts[1] == "none" ? std::string() : parts[1];
    }

    // Checks one pattern of the path list against each row of a table. With the pattern
    // "Prefabs/{TargetData.ResourceName}", a row holding "Box#Red#1" must have a document at
    // "Prefabs/Box" of the listed kind, and an override at "Animators/Red". The chain of
    // conditions stops at the first bad member, so an entry gives at most one report about its own
    // form.
    void CheckTablePath(const fs::path& dir, const nlohmann::json& entry, const std::string& where) {
        std::string pattern, table, field, kind;
        if (!TextOf(entry, "pattern", where, pattern) || !TextOf(entry, "table", where, table) ||
            !TextOf(entry, "field", where, field) || !TextOf(entry, "kind", where, kind) ||
            !KnownKind(kind, where))
            return;
        const std::string placeholder = "{" + table + "." + field + "}";
        const size_t at = pattern.find(placeholder);
        if (at == std::string::npos) {
            Add(kListFile, where + "/pattern", fmt::format("the pattern does not hold \"{}\"", placeholder));
            return;
        }
        const corvane::TableData* data = TableRows(dir, table, kListFile, where + "/table");
        if (!data) return;
        bool hasField = false;
        bool isText = false;
        // The table is known only by name at run time, so the visitor is a generic lambda that is
        // compiled for the row type of each table and learns that type from the list it receives.
        data->VisitTable(table, [&](const auto& rows) {
            using Row = typename std::decay_t<decltype(rows)>::value_type;
            // The field's existence and type are read from a default row, so a misspelled field is
            // found even when the table has no rows.
            Row probe;
            Row::VisitFields(probe, [&](int, const char* name, const auto& value) {
                if (name != field) return;
                hasField = true;
                isText = std::is_same_v<std::decay_t<decltype(value)>, std::string>;
            });
            if (!isText) return;
            for (const Row& row : rows) {
                Row::VisitFields(row, [&](int, const char* name, const auto& value) {
                    // The lambda is compiled for every field type of the row, and numbers have no
                    // empty() and cannot be passed as a name. The compile-time test keeps this
                    // body out for them; the name comparison alone would come too late.
                    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                        // An empty cell names no document and is not a problem.
                        if (name != field || value.empty()) return;
                        const std::string what =
                            fmt::format("{} row {} {}: ", table, Row::kKeyName, row.Key());
                        // Each row starts from a fresh copy of the pattern, because the position
                        // was found in the pattern itself and would not fit a path that has
                        // already been filled in.
                        std::string path = pattern;
                        path.replace(at, placeholder.size(), TargetTemplateName(table, field, value));
                        ExpectDocument(path, kind, where, what);
                        if (const std::string set = TargetOverrideName(table, field, value); !set.empty())
                            ExpectDocument("Animators/" + set, "override", where, what);
                    }
                });
            }
        });
        if (!hasField)
            Add(kListFile, where + "/field", fmt::format("\"{}\" is not a field of {}", field, table));
        else if (!isText)
            Add(kListFile, where + "/field", fmt::format("{}.{} is not a text field", table, field));
    }

    // The code's resource paths (resource-paths.json beside resources/, when there is one).
    void CheckPathList(const fs::path& dir) {
        const fs::path listFile = dir / kListFile;
        // The list is optional: a folder without it passes with no report.
        if (!fs::exists(listFile)) return;
        std::ifstream in(listFile);
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            Add(kListFile, "", "the path list is not a JSON object");
            return;
        }
        // A member of the wrong type is reported here and then skipped by the list tests below,
        // while an absent one is accepted in silence. Both members are handled separately, so one
        // bad list does not hide problems in the other.
        for (const char* key : {"paths", "tablePaths"})
            if (doc.contains(key) && !doc[key].is_array())
                Add(kListFile, std::string("/") + key, fmt::format("\"{}\" must be a list", key));
        if (doc.contains("paths") && doc["paths"].is_array()) {
            for (size_t i = 0; i < doc["paths"].size(); ++i) {
                const std::string where = fmt::format("/paths/{}", i);
                std::string path, kind;
                if (TextOf(doc["paths"][i], "path", where, path) &&
                    TextOf(doc["paths"][i], "kind", where, kind) && KnownKind(kind, where))
                    ExpectDocument(path, kind, where + "/path", "");
            }
        }
        if (doc.contains("tablePaths") && doc["tablePaths"].is_array())
            for (size_t i = 0; i < doc["tablePaths"].size(); ++i)
                CheckTablePath(dir, doc["tablePaths"][i], fmt::format("/tablePaths/{}", i));
    }

    // Every Level row's game type is a Global::GameType value.
    void CheckLevelGameTypes(const fs::path& dir) {
        const std::string file = "tables/Level.csv";
        // Tested before TableRows, which would report the missing source: a project without a
        // Level table is allowed.
        if (!fs::is_regular_file(dir / file)) return;
        const corvane::TableData* data = TableRows(dir, "Level", file, "");
        if (!data) return;
        for (const corvane::LevelDefine& row : data->Level)
            if (!Global::IsGameType(row.gameType))
                Add(file, fmt::format("/ID {}/gameType", row.ID),
                    fmt::format("game type {} is none of Common 0, CS 1, DungeonExpedition 2", row.gameType));
    }

    // Returns the first row with this key, or null. It searches from the start each time, so a
    // check inside a loop costs rows times rows. The pointer leads into the list passed in and is
    // good only while that list is unchanged.
    template <class Row>
    static const Row* RowById(const std::vector<Row>& rows, int32_t id) {
        for (const Row& row : rows)
            if (row.Key() == id) return &row;
        return nullptr;
    }

    // The level tables, when ChallengeData is there: each level reaches its field, its field
    // shape, its thresholds, its target group and the targets the group and the round text name,
    // and every TargetData row can be spawned and chained.
    void CheckLevelTables(const fs::path& dir) {
        if (!fs::is_regular_file(dir / "tables" / "ChallengeData.csv")) return;
        const char* names[] = {"ChallengeData",  "Level",       "FieldData",
                               "FieldShapeData", "TargetGroup", "TargetData"};
        const corvane::TableData* data = nullptr;
        for (const char* name : names) {
            const std::string file = fmt::format("tables/{}.csv", name);
            data = TableRows(dir, name, file, "");
            // The checks below compare the tables with each other and would give misleading
            // reports if one were empty because it failed to load, so the first unreadable table
            // ends the whole check.
            if (!data) return;
        }
        const auto& targets = data->TargetData;
        std::map<int32_t, std::vector<int32_t>> groups;  // group -> target ids
        for (const corvane::TargetGroupDefine& row : data->TargetGroup) {
            // The target is listed even when its TargetData row is missing. That fault is reported
            // once here, and the group's membership stays complete for the checks that follow.
            groups[row.GroupID].push_back(row.TargetID);
            if (!RowById(targets, row.TargetID))
                Add("tables/TargetGroup.csv", fmt::format("/ID {}/TargetID", row.ID),
                    fmt::format("target {} has no TargetData row", row.TargetID));
        }

        for (const corvane::ChallengeDataDefine& row : data->ChallengeData) {
            const std::string where = fmt::format("/ID {}", row.ID);
            const char* file = "tables/ChallengeData.csv";
            if (!RowById(data->Level, row.ID))
                Add(file, where, fmt::format("level {} has no Level row", row.ID));
            // A level, its ChallengeData row and its FieldData row share one ID. The shape can
            // only be looked up through the field row, so it is checked only when that row exists.
            const corvane::FieldDataDefine* field = RowById(data->FieldData, row.ID);
            if (!field)
                Add(file, where, fmt::format("level {} has no FieldData row", row.ID));
            else if (!RowById(data->FieldShapeData, field->FieldShapeID))
                Add(file, where,
                    fmt::format("field shape {} of level {} has no FieldShapeData row", field->FieldShapeID,
                                row.ID));
            const auto& c = row.Condition;
            // Starts as false for fewer than three thresholds, which skips the loop and goes
            // straight to the report. The comparison is strict: 10|20|30 passes, while 10|20|20
            // fails at the last pair.
            bool ascending = c.size() >= 3;
            for (size_t i = 1; ascending && i < c.size(); ++i)
                ascending = c[i] > c[i - 1];
            if (!ascending)
                Add(file, where + "/Condition",
                    fmt::format("the thresholds \"{}\" are not three or more strictly ascending scores",
                                fmt::join(c, "|")));
        }

        CheckTimeLevels(*data, groups);

        for (const corvane::FieldDataDefine& row : data->FieldData) {
            const char* file = "tables/FieldData.csv";
            const std::string where = fmt::format("/ID {}", row.ID);
            const int32_t group = row.RoundFactorGroupID;
            if (!RowById(data->Level, group) || !groups.contains(group))
                Add(file, where + "/RoundFactorGroupID",
                    fmt::format("group {} needs a Level row and at least one TargetGroup row", group));
            CheckMarks(row, targets, file, where + "/Mark");
        }

        for (const corvane::LevelDefine& row : data->Level) {
            if (row.roundTargetIds.empty()) continue;
            // Round targets are checked against the group with the level's own ID. A level without
            // such a group gets an empty list here, so each target its round text names is
            // reported.
            const std::vector<int32_t>& group = groups[row.ID];
            for (const auto& [round, ids] : RoundTarget::GetRoundTargetDict(row.roundTargetIds))
                for (int32_t id : ids)
                    if (std::find(group.begin(), group.end(), id) == group.end())
                        Add("tables/Level.csv", fmt::format("/ID {}/roundTargetIds", row.ID),
                            fmt::format("target {} of round {} is not in TargetGroup group {}", id, round,
                                        row.ID));
            CheckOpenLists(row, targets);
        }

        // Used as a set: only the presence of a key counts. It is filled before the loop below
        // because a row's successor may be grouped anywhere in the table.
        std::map<int32_t, bool> inGroup;
        for (const corvane::TargetGroupDefine& row : data->TargetGroup)
            inGroup[row.TargetID] = true;
        for (const corvane::TargetDataDefine& row : targets) {
            const char* file = "tables/TargetData.csv";
            const std::string where = fmt::format("/ID {}", row.ID);
            if (row.DieRule != 0 && row.DieRule != 1 && row.DieRule != 2 && row.DieRule != 4)
                Add(file, where + "/DieRule", fmt::format("DieRule {} is none of 0, 1, 2, 4", row.DieRule));
            if (row.TargetPos.size() != 3) Add(file, where + "/TargetPos", "needs three values x|y|z");
            if (row.TargetRot.size() != 3) Add(file, where + "/TargetRot", "needs three values x|y|z");
            if (row.CtrlAniSpeed == 0.0f)
                Add(file, where + "/CtrlAniSpeed", "a control clip speed of 0 never ends");
            // Only rows with DieRule 1 or 2 are followed by the row named in ReID, so for the
            // others the value of ReID is not looked at.
            if (row.DieRule != 1 && row.DieRule != 2) continue;
            if (inGroup.contains(row.ReID))
                Add(file, where + "/ReID",
                    fmt::format("successor {} is also a TargetGroup row, so it would load twice", row.ReID));
            // Follows the successors and remembers the IDs passed. If row 5 leads to 6 and row 6
            // back to 5, the chain from 5 grows to 5 -> 6, then finds 5 in it, reports and stops.
            // Each pass adds a new ID or leaves the loop, so it ends even on circular data. A row
            // that merely leads into a circle is reported too.
            std::vector<int32_t> chain = {row.ID};
            for (const corvane::TargetDataDefine* next = &row;
                 next && (next->DieRule == 1 || next->DieRule == 2);) {
                if (std::find(chain.begin(), chain.end(), next->ReID) != chain.end()) {
                    Add(file, where + "/ReID",
                        fmt::format("the successor chain {} comes back to {}", fmt::join(chain, " -> "),
                                    next->ReID));
                    break;
                }
                chain.push_back(next->ReID);
                next = RowById(targets, next->ReID);
            }
        }
    }

    // A Time level (ConstraintType 1) has a budget above 0 seconds and a shotgun Level row (only
    // shotgun shots pick currencies up), and its price keys are targets of its group.
    void CheckTimeLevels(const corvane::TableData& data, std::map<int32_t, std::vector<int32_t>>& groups) {
        constexpr int32_t kTime = 1;
        constexpr int32_t kShotgun = 2;
        for (const corvane::ChallengeDataDefine& row : data.ChallengeData) {
            if (row.ConstraintType != kTime) continue;
            // Reported without leaving the loop body, so the weapon and the price keys of the same
            // level are still checked.
            if (row.ConstraintValue <= 0)
                Add("tables/ChallengeData.csv", fmt::format("/ID {}/ConstraintValue", row.ID),
                    fmt::format("a Time level needs a budget above 0 seconds, not {}", row.ConstraintValue));
            const corvane::LevelDefine* level = RowById(data.Level, row.ID);
            // The missing Level row has already been reported by CheckLevelTables, which calls
            // this method, so the level is passed over in silence.
            if (!level) continue;
            if (level->fittedWeapon != kShotgun)
                Add("tables/Level.csv", fmt::format("/ID {}/fittedWeapon", row.ID),
                    fmt::format(
                        "Time level {} picks up currencies only with a shotgun (2), not weapon type {}",
                        row.ID, level->fittedWeapon));
            const corvane::FieldDataDefine* field = RowById(data.FieldData, row.ID);
            // The group comes from the level's field row and falls back to the level's own ID
            // without one. If level 12 has a field naming group 3, its price keys are looked up in
            // group 3.
            const int32_t group = field ? field->RoundFactorGroupID : row.ID;
            const std::vector<int32_t>& ids = groups[group];
            for (const auto& [key, price] : GetCurrencyDict(level->timeTargetPrice))
                if (std::find(ids.begin(), ids.end(), key) == ids.end() || !RowById(data.TargetData, key))
                    Add("tables/Level.csv", fmt::format("/ID {}/timeTargetPrice", row.ID),
                        fmt::format("price key {} is not a TargetData row of TargetGroup group {}", key,
                                    group));
        }
    }

    // "a:b[:c]" of `parts` whole numbers.
    static bool WholeNumbers(const std::string& text, size_t parts) {
        // For "3:10" the first pass reads 3 up to the colon and the second reads 10 up to the end,
        // so the count is 2. The wrong number of parts is found only at the end, once every part
        // has proved to be a number.
        size_t count = 0, start = 0;
        for (;;) {
            const size_t end = std::min(text.find(':', start), text.size());
            int32_t value = 0;
            const char* first = text.data() + start;
            const char* last = text.data() + end;
            auto [p, ec] = std::from_chars(first, last, value);
            // An empty part fails, so "", "3:" and ":3" are all rejected. So are a number too
            // large for 32 bits and one with characters left over, as in "3:1x". A leading minus
            // is accepted, a blank or a plus sign is not.
            if (first == last || ec != std::errc() || p != last) return false;
            ++count;
            if (end == text.size()) break;
            start = end + 1;
        }
        return count == parts;
    }

    // The dungeon tables, when DungonMap is there: every non-empty slot has its kinds and info
    // rows, the info rows' lists name info rows, every dungeon level has its ChallengeData, Level
    // and FieldData rows, kinds are 1 to 7, and the award and reward texts parse.
    void CheckDungeonTables(const fs::path& dir) {
        if (!fs::is_regular_file(dir / "tables" / "DungonMap.csv")) return;
        const char* names[] = {"DungonMap", "DungonInfo",    "DungonKinds",
                               "Level",     "ChallengeData", "FieldData"};
        const corvane::TableData* data = nullptr;
        for (const char* name : names) {
            data = TableRows(dir, name, fmt::format("tables/{}.csv", name), "");
            // As with the level tables, the first table that cannot be read ends the check, since
            // the rows are compared across tables.
            if (!data) return;
        }
        for (const corvane::DungonMapDefine& row : data->DungonMap)
            for (size_t i = 0; i < row.mapContent.size(); ++i) {
                // The value is the kind and the position is the cell: slots count from 1 and
                // double as DungonInfo IDs. For mapContent 0|3 the first slot is empty and
                // skipped, while the second needs DungonKinds row 3 and DungonInfo row 2.
                const int32_t kind = row.mapContent[i];
                if (kind <= 0) continue;
                const std::string where = fmt::format("/ID {}/mapContent", row.ID);
                if (!RowById(data->DungonKinds, kind))
                    Add("tables/DungonMap.csv", where,
                        fmt::format("slot {} names kind {}, which has no DungonKinds row", i + 1, kind));
                if (!RowById(data->DungonInfo, static_cast<int32_t>(i + 1)))
                    Add("tables/DungonMap.csv", where, fmt::format("slot {} has no DungonInfo row", i + 1));
            }
        for (const corvane::DungonInfoDefine& row : data->DungonInfo) {
            const std::pair<const char*, const std::vector<int32_t>*> lists[] = {
                {"openNumber", &row.openNumber},
                {"brokenNumber", &row.brokenNumber},
                {"seeNumber", &row.seeNumber}};
            for (const auto& [name, ids] : lists)
                for (int32_t id : *ids)
                    if (!RowById(data->DungonInfo, id))
                        Add("tables/DungonInfo.csv", fmt::format("/ID {}/{}", row.ID, name),
                            fmt::format("cell {} has no DungonInfo row", id));
        }
        for (const corvane::DungonKindsDefine& row : data->DungonKinds) {
            const std::string where = fmt::format("/ID {}", row.ID);
            const char* file = "tables/DungonKinds.csv";
            if (row.dungonType < 1 || row.dungonType > 7)
                Add(file, where + "/dungonType", fmt::format("kind {} is none of 1 to 7", row.dungonType));
            for (int32_t level : row.dungonLevels) {
                // Picks the first table in this order that lacks the level, so a level gives at
                // most one report for each place that names it. When that is mended, a further
                // missing table shows up on the next run.
                const char* missing = !RowById(data->ChallengeData, level) ? "ChallengeData"
                                      : !RowById(data->Level, level)       ? "Level"
                                      : !RowById(data->FieldData, level)   ? "FieldData"
                                                                           : nullptr;
                if (missing)
                    Add(file, where + "/dungonLevels", fmt::format("level {} has no {} row", level, missing));
            }
            for (const auto& [name, texts] :
                 {std::pair{"gunAwards", &row.gunAwards}, {"equipAwards", &row.equipAwards}})
                for (const std::string& text : *texts)
                    if (!WholeNumbers(text, 2))
                        Add(file, fmt::format("{}/{}", where, name),
                            fmt::format("\"{}\" is not id:count", text));
        }
        // Goes through all Level rows, whether or not a dungeon kind names them.
        for (const corvane::LevelDefine& row : data->Level)
            for (const std::string& text : row.dungonBattleRewards)
                if (!WholeNumbers(text, 3))
                    Add("tables/Level.csv", fmt::format("/ID {}/dungonBattleRewards", row.ID),
                        fmt::format("\"{}\" is not id:type:count", text));
    }

    // A level's release lists (openRigiBody): every entry is "<row>&<row>;<row>..." and every row
    // it names has its TargetData row, so a prop never waits on a body that is not there.
    void CheckOpenLists(const corvane::LevelDefine& row,
                        const std::vector<corvane::TargetDataDefine>& targets) {
        const std::string where = fmt::format("/ID {}/openRigiBody", row.ID);
        for (const std::string& entry : row.openRigiBody) {
            const auto sides = km::SplitText(entry, '&');
            if (sides.size() != 2) {
                Add("tables/Level.csv", where, fmt::format("\"{}\" is not <row>&<row>;<row>...", entry));
                continue;
            }
            // For "4&7;8;" the rows are 4, 7 and 8. Empty pieces on the right side are dropped, so
            // a closing ";" does no harm, but the left side is taken as it is and has to be a
            // number.
            std::vector<std::string_view> rows = {sides[0]};
            for (std::string_view piece : km::SplitText(sides[1], ';'))
                if (!piece.empty()) rows.push_back(piece);
            for (std::string_view piece : rows) {
                const auto id = km::ParseInt32(piece);
                if (!id)
                    Add("tables/Level.csv", where,
                        fmt::format("\"{}\" in \"{}\" is not a whole number", piece, entry));
                else if (!RowById(targets, *id))
                    Add("tables/Level.csv", where,
                        fmt::format("target {} of \"{}\" has no TargetData row", *id, entry));
            }
        }
    }

    // A field's distance marks: every piece before the first "@" is an integer, and the rows of
    // both signs of every distance 30, 50, ... up to the largest piece exist.
    void CheckMarks(const corvane::FieldDataDefine& row,
                    const std::vector<corvane::TargetDataDefine>& targets, const char* file,
                    const std::string& where) {
        const std::string& mark = row.Mark;
        // These values stand for a field without marks, so there is nothing to look up.
        if (mark.empty() || mark == "none" || mark == "None" || mark == "NONE") return;
        int32_t maxD = 0;
        // Without an "@" the search gives npos and the whole text is taken. A piece that is not an
        // integer is reported and left out of the maximum, while the others still count.
        for (std::string_view piece : km::SplitText(std::string_view(mark).substr(0, mark.find('@')), '|')) {
            const std::optional<int32_t> d = km::ParseInt32(km::TrimBlanks(piece));
            if (!d) {
                Add(file, where, fmt::format("distance \"{}\" is not an integer", piece));
                continue;
            }
            maxD = std::max(maxD, *d);
        }
        // The rows needed follow from the largest distance, not from the listed ones. For "30|55"
        // the loop takes 30 and 50, so the IDs 30, -30, 50 and -50 must exist. A largest distance
        // below 30 needs no rows.
        for (int32_t d = 30; d <= maxD; d += 20)
            for (int32_t id : {d, -d})
                if (!RowById(targets, id))
                    Add(file, where, fmt::format("distance sign {} has no TargetData row", id));
    }

    // Runs the checks in order, prints the issues in the order they were found and returns 0 for
    // none or 1 otherwise. Quiet leaves out only the closing totals; the problems are printed
    // either way.
    int Run(const fs::path& dir, bool quiet) {
        ContentIssues::SetQuiet(true);
        // Set before the layers and resources are loaded, so that issues raised during loading
        // land in the same list as the Checker's own and count towards the exit code.
        ContentIssues::SetCollector([this](const ContentIssue& i) { issues.push_back(i); });
        const fs::path layers = dir / "layers.json";
        if (!Layers::Load(layers)) Add("layers.json", "", "the project's layers document does not load");
        Resources::SetRoot(dir / "resources");
        for (auto& [a, b] : Resources::CaseConflicts())
            Add(b, "", fmt::format("resource path differs only in case from \"{}\"", a));
        for (const std::string& path : Resources::AllPaths()) {
            // Turns the resource path into the file's path below resources/, so that reports name
            // something the reader can open.
            const std::string file =
                fs::relative(Resources::FileOf(path), dir / "resources").generic_string();
            AssetRef asset = Resources::Load(path);
            if (auto t = std::dynamic_pointer_cast<const Template>(asset)) {
                if (t->Root().name != t->GetName())
                    Add(file, "/root/name",
                        fmt::format("root name \"{}\" differs from the file name \"{}\"", t->Root().name,
                                    t->GetName()));
                CheckTree(t->Tree(), file);
                // The instance is not used for anything and is destroyed at once; what this step
                // can add to the result is what the collector receives while it is built. Flushing
                // inside the loop completes the destruction before the next document is loaded.
                if (GameObject* o = Instantiate(*t)) GameObject::DestroyImmediate(o);
                SceneWorld::FlushDestroyed();
            } else if (auto s = std::dynamic_pointer_cast<const SceneAsset>(asset)) {
                CheckTree(s->Tree(), file);
            }
        }
        CheckPathList(dir);
        CheckLevelGameTypes(dir);
        CheckLevelTables(dir);
        CheckDungeonTables(dir);
        // The collector holds a pointer to this Checker, which is a local variable of the caller.
        // It has to be removed before returning, or a later issue would be written into a
        // destroyed object.
        ContentIssues::SetCollector(nullptr);
        for (const ContentIssue& i : issues)
            std::printf("%s: %s: %s\n", i.file.c_str(), i.jsonPath.empty() ? "/" : i.jsonPath.c_str(),
                        i.message.c_str());
        if (!quiet)
            std::printf("content-check: %zu document(s), %zu problem(s)\n", Resources::AllPaths().size(),
                        issues.size());
        return issues.empty() ? 0 : 1;
    }
};

}  // namespace

// Returns 2 for a wrong command line or folder, before any check has run, which keeps it apart
// from the 1 that stands for problems in the content. Options and the folder may come in either
// order; a second folder, an empty argument or an unknown option brings up the usage line.
int RunContentCheck(int argc, char** argv) {
    bool quiet = false;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--quiet") {
            quiet = true;
        } else if (dir.empty() && !a.empty() && a[0] != '-') {
            dir = a;
        } else {
            std::fprintf(stderr, "usage: content-check [--quiet] <content folder>\n");
            return 2;
        }
    }
    // A missing argument and a folder without resources/ share this message; with no argument the
    // name in it is empty.
    if (dir.empty() || !fs::is_directory(fs::path(dir) / "resources")) {
        std::fprintf(stderr, "content-check: '%s' has no resources/ folder\n", dir.c_str());
        return 2;
    }
    Checker checker;
    return checker.Run(dir, quiet);
}

}  // namespace km::tools
