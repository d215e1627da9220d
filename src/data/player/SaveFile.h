#pragma once
// SaveFile: one record file written whole, with a backup of the previous version and recovery of
// a damaged file. Used for "player.bin".
//
// A write goes to "<name>.tmp" beside the file, is flushed (and synced when the policy says so),
// the current file is kept as "<name>.bak" (a hard link, else a copy), and the temporary file is
// renamed over the current one. The file is whole at every moment: a crash or a full disk
// mid-write leaves the previous version in place.
//
// A load that finds the file undecodable, or empty while a valid backup lies beside it, moves it
// aside to "<name>.corrupt" and tries the backup. SaveFile writes no log lines for the write and
// the load: it reports what happened and the caller logs one line.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace corvane {

class SaveFile {
public:
    // How far a write goes before the rename. The default is Sync: a save of a large record
    // (25 KB) takes about 1.2 ms at the median and 3.5 ms at the 99th percentile with it, against
    // 0.4 ms and 1 ms without (bench_player_save); saves come one or two per player action and
    // three to five at start-up, so the cost stays well inside a frame.
    enum class SyncPolicy {
        Flush,  // handed to the system (survives a crash of the program, not of the machine)
        Sync,   // also fsync of the file and of its folder (survives a power loss)
    };

    // Points of a write where a test can make it fail.
    enum class Stage {
        WriteTemp,  // writing the temporary file (a full disk)
        Replace,    // after the temporary file is whole, before the rename (a crash)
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
    };
    // True when the bytes hold a record.
    using Validator = std::function<bool(std::string_view bytes)>;

    explicit SaveFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path TempPath() const { return WithSuffix(".tmp"); }
    std::filesystem::path BackupPath() const { return WithSuffix(".bak"); }
    std::filesystem::path CorruptPath() const { return WithSuffix(".corrupt"); }

    void SetSyncPolicy(SyncPolicy policy) { policy_ = policy; }
    SyncPolicy GetSyncPolicy() const { return policy_; }
    void SetFaultHook(FaultHook hook) { faultHook_ = std::move(hook); }

    // Replaces the file with `bytes`. False on failure, with the reason in `error`; the file is
    // then as it was before the call.
    bool Write(std::string_view bytes, std::string& error);

    // Reads the file, recovering as described above. `valid` judges a non-empty content.
    LoadResult Load(const Validator& valid);

private:
    std::filesystem::path WithSuffix(const char* suffix) const;
    void KeepBackup();

    std::filesystem::path path_;
    SyncPolicy policy_ = SyncPolicy::Sync;
    FaultHook faultHook_;
    bool currentIsBad_ = false;  // the file in place is a bad one that could not be moved aside
};

}  // namespace corvane
