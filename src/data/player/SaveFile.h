#pragma once
// SaveFile: one record file written whole, with a backup of the previous version, a check beside
// it that tells a damaged file from a good one, and recovery of a damaged file. Used for
// "player.bin".
//
// A write goes through the atomic writer (km::AtomicFile: "<name>.tmp", flushed, and synced when
// the policy says so). Once the temporary file is whole, the check ("<name>.check", SaveCheck.h)
// is replaced by one accepting the new content and the good contents on disk, the current file
// becomes "<name>.bak" (a hard link, else a copy) when it passes its check, and the temporary file
// is renamed over the current one. The file is whole and passes its check at every moment: a
// crash or a full disk mid-write leaves the previous version in place, still accepted.
//
// A load that finds the file undecodable, failing its check, or empty while a valid backup lies
// beside it (when there is no usable check), moves it aside to "<name>.corrupt" and tries the
// backup, which must pass the same tests. The backup is only ever replaced by a file that passed.
// SaveFile writes no log lines for the write and the load: it reports what happened and the
// caller logs one line.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "data/store/SaveCheck.h"

namespace corvane {

class SaveFile {
public:
    // How far a write goes before the rename. The default is Sync: a save of a large record
    // (25 KB) costs about three raw synced writes of the same bytes with it (the check file is
    // synced too) and two raw unsynced writes without (bench_player_save, x_raw); saves come one
    // or two per player action and three to five at start-up.
    enum class SyncPolicy {
        Flush,  // handed to the system (survives a crash of the program, not of the machine)
        Sync,   // also fsync of the files and of their folder (survives a power loss)
    };

    // Points of a write where a test can make it fail (or stop, as a crash would).
    enum class Stage {
        WriteTemp,  // writing the temporary file (a full disk)
        Check,      // after the temporary file is whole, before the check is replaced
        Replace,    // after the check is replaced, before the backup is kept and the rename
        Rename,     // after the backup is kept: the rename itself
    };
    // Returns false to make the write fail at that stage.
    using FaultHook = std::function<bool(Stage)>;

    enum class LoadState {
        Missing,    // no file: the caller starts a new record
        Loaded,     // `bytes` is the file's content (possibly empty)
        Recovered,  // the file was bad and moved aside; `bytes` is the backup's content
        Lost,       // the file was bad and moved aside, and no usable backup: start a new record
    };
    struct LoadResult {
        LoadState state = LoadState::Missing;
        std::string bytes;
        std::string problem;  // what was wrong with the file (Recovered, Lost)
        std::string note;     // set when the check file itself is damaged (the file was judged without it)
    };
    // True when the bytes hold a record.
    using Validator = std::function<bool(std::string_view bytes)>;

    explicit SaveFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path TempPath() const { return WithSuffix(".tmp"); }
    std::filesystem::path BackupPath() const { return WithSuffix(".bak"); }
    std::filesystem::path CorruptPath() const { return WithSuffix(".corrupt"); }
    std::filesystem::path CheckPath() const { return Qel::Data::SaveCheck::PathFor(path_); }

    void SetSyncPolicy(SyncPolicy policy) { policy_ = policy; }
    SyncPolicy GetSyncPolicy() const { return policy_; }
    void SetFaultHook(FaultHook hook) { faultHook_ = std::move(hook); }

    // Replaces the file with `bytes`. False on failure, with the reason in `error`; the file is
    // then as it was before the call, and still passes its check.
    bool Write(std::string_view bytes, std::string& error);

    // Reads the file, recovering as described above. `valid` judges a content.
    LoadResult Load(const Validator& valid);

private:
    std::filesystem::path WithSuffix(const char* suffix) const;
    bool Prepare(std::string_view bytes, std::string& error);
    void KeepBackup();
    bool Fault(Stage stage) const { return faultHook_ && !faultHook_(stage); }

    std::filesystem::path path_;
    SyncPolicy policy_ = SyncPolicy::Sync;
    FaultHook faultHook_;
    bool currentIsBad_ = false;  // the file in place is a bad one that could not be moved aside
};

}  // namespace corvane
