#pragma once
// The data-variant record of the install-data copy: which content variant (kind of version) is
// active, and the operations that lay a variant's files over the defaults.
//
// Folders (root = the persistent folder):
//   root/ReadWritePath/Config/    the default configuration files ("TableData.bin", ...)
//   root/ReadWritePath/v<n>/      the files of variant n (n >= 1)
// Created empty by the data core; 0 means no variant. Nothing sets the device id or the number
// of variants in the game, so only the A/B switch of the install step selects a variant (1).
//
// (The development checkout that ran a shell script under the data folder is not part of this
// build: it has no caller and would run a shell with paths as arguments.)
// Main thread only.

#include <filesystem>
#include <optional>
#include <string>

class ABVersion {
public:
    ABVersion() = default;
    // A record with a device id and a number of variants (for `calculate`).
    ABVersion(std::string uuid, int numOfVerKinds) : _uuid(std::move(uuid)), _numOfVerKinds(numOfVerKinds) {}

    int kindOfVersion() const { return _myVer; }
    void kindOfVersion(int value) { _myVer = value; }

    const std::string& uuid() const { return _uuid; }
    int numOfVerKinds() const { return _numOfVerKinds; }

    // root/ReadWritePath/Config/
    static std::filesystem::path defaultCfgPath();
    // root/ReadWritePath/v (a variant number is appended)
    static std::string verCfgPath();
    // the root itself
    static std::filesystem::path streamingPath();

    // ver > 0 and the folder verCfgPath + ver exists.
    static bool needOverwrite(int ver);
    // verCfgPath + ver when needOverwrite(ver), else defaultCfgPath.
    static std::filesystem::path abVerCfgPath(int ver);
    // When needOverwrite(kindOfVersion()): every file directly in the variant folder is copied
    // into the default folder under its own name (each written whole: temp file + rename).
    // False when a file could not be copied (one log line each; the others are still copied).
    bool overWriteCfg() const;

    // kindOfVersion = (sum of the id's byte values) modulo the number of variants when there
    // are at least 2 and the id is not empty; else 0.
    void calculate();

    // ver > 0 and the folder dir + ver exists.
    static bool existABVersionDir(const std::string& dir, int ver);
    // dir + ver when that folder exists; none otherwise.
    static std::optional<std::string> abVerPath(const std::string& dir, int ver);
    // For each folder D directly under the root: when D/v<kindOfVersion> exists (variant > 0),
    // every ".ab" bundle file in it is copied into D, replacing.
    bool overWriteAB() const;

private:
    std::string _uuid;       // device id that would select the variant; never set by the game
    int _numOfVerKinds = 0;  // number of variants; never set by the game
    int _myVer = 0;          // the active variant
};
