#pragma once
// The framework's local file store: puts device-relevant data files in the device folder
// (the persistent folder) and account-relevant ones in the account folder (never set here, so
// storing or reading those fails), through SharedPrefs.
//
// One instance per process, made by the first getInstance call; later arguments are ignored.
// Holders keep it alive through the shared pointer, so a test reset never frees it under a save.

#include <memory>
#include <string>

#include "data/store/SharedPrefs.h"
#include "data/tables/DataObject.h"

namespace Qel::Data {

class LocalIOManager {
public:
    static std::shared_ptr<LocalIOManager> getInstance(const std::string& basePath);

    explicit LocalIOManager(std::string basePath);

    void AccountPath(std::string path) { baseAccountPath = std::move(path); }
    void NonAccountPath(std::string path) { baseNonAccountPath = std::move(path); }

    // The folder of `relevant` joined with the file name; empty when that folder is not set for
    // account-relevant files.
    std::string generatePath(const std::string& fileName, DataObject::Relevant relevant) const;
    void generatePath(DataObject& obj) const {
        obj.Path = generatePath(obj.localFileName(), obj.KindOfRelevant());
    }

    // Sets obj->Path and replaces the file. False (one error line) for null or on failure.
    bool WriteToLocalFileSystem(DataObject* obj, bool crypto);
    // A new object of obj's class read from its file; null (one error line) on failure.
    std::unique_ptr<DataObject> ReadFromLocalFileSystem(const DataObject& obj, bool decrypt);

    SharedPrefs& prefs() { return prefs_; }
    const std::string& NonAccountFolder() const { return baseNonAccountPath; }

private:
    std::string baseAccountPath;
    std::string baseNonAccountPath;
    SharedPrefs prefs_;
};

}  // namespace Qel::Data
