#pragma once
// content-check: loads every resource document under a content folder, instantiates each
// template once and reports every problem as "<file>: <json path>: <message>" on stdout:
// unknown component types and fields, broken or wrongly typed references, missing asset paths,
// resource paths that differ only in case, a template root named unlike its file, layers and
// tags missing from the folder's layers.json, bindings and clip events naming an operation their
// target lacks, and documents that do not load at all. Exit code 1 on any problem, else 0.
//
// When the folder holds resource-paths.json (the paths the code names), it also reports, at the
// list entry's JSON path, each listed path that is missing or is a document of another kind, and
// each path a table pattern builds from a row of tables/<table>.csv (rows whose text field is
// empty name nothing) that is missing or of another kind. When it holds tables/Level.csv, it
// reports each Level row whose game type is not a game type of the Level table (Common 0, CS 1,
// DungeonExpedition 2).
//
//   content-check [--quiet] <content folder>      (the folder holds layers.json and resources/,
//                                                   and may hold resource-paths.json and tables/)

namespace km::tools {

int RunContentCheck(int argc, char** argv);

}  // namespace km::tools
