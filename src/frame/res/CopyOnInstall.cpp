/*
 * Decides whether the shipped data must be installed and, if so, runs the install as two routines
 * on the worker's object. The outer routine clears the stored version, waits for the inner one to
 * copy the archive, then unzips it and applies the variant. The two share a flag that tells
 * whether the copy was made. The version is stored again only by RecordVersion, after the caller
 * has loaded its tables, so an interrupted install is repeated.
 */
#include "frame/res/CopyOnInstall.h"

#include <memory>
#include <string>

#include "data/store/DataCore.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/AsyncFileRead.h"
#include "engine/platform/AtomicWrite.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/schedule/Routine.h"
#include "frame/archive/UnZipClass.h"
#include "frame/res/ABVersion.h"
#include "frame/util/QelUtils.h"
#include "services/ads/ContrastTest.h"

using Qel::Util::Utils;

namespace {

// Reads the shipped archive over several frames and writes it whole into the persistent folder.
km::Routine CopyRoutine(std::string name, CopyOnInstall::Action copyError, std::shared_ptr<bool> copied) {
    // The parameters are taken by value because the routine outlives the call that starts it;
    // references could dangle after the first co_await.
    km::AsyncFileRead read(km::Paths::InstallFile(name));
    while (!read.Poll(km::AsyncFileReads::BytesPerTick()))
        co_await km::NextFrame{};
    if (!read.Error().empty()) {
        km::Log::Errorf("install: cannot read the shipped archive: {}", read.Error());
        Utils::SafeInvoke(copyError);
        co_return;
    }
    // The bytes must stay alive while the view over them is used by the write below.
    const std::vector<uint8_t> bytes = read.TakeBytes();
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Not flushed to disk: a crash before the install finished leaves no stored version, so the
    // next start copies again.
    km::AtomicWriteOptions options;
    options.sync = false;
    std::string error;
    if (!km::AtomicWrite(km::Paths::PersistentFile(name), data, error, options)) {
        km::Log::Errorf("install: cannot copy the archive: {}", error);
        Utils::SafeInvoke(copyError);
        co_return;
    }
    *copied = true;
    km::Trace::Emit("install", "copy", name);
}

km::Routine InstallRoutine(km::Handle<km::GameObject> host, Qel::Data::DataCore* dataCore,
                           CopyOnInstall::Action copyStart, CopyOnInstall::Finished copyFinished,
                           CopyOnInstall::Action copyError) {
    // Deleted before any file is touched, so a stop at any later point leaves the install due.
    km::Preferences::Instance().DeleteKey(CopyOnInstall::kVersionKey);
    Utils::SafeInvoke(copyStart);
    const std::string name(CopyOnInstall::kArchiveName);
    // Shared ownership keeps the flag valid for both routines, whichever ends first. It stays
    // false when the copy fails or the host is gone.
    auto copied = std::make_shared<bool>(false);
    km::RoutineHandle copy;
    if (km::GameObject* obj = host.Get())
        copy = km::Routines::Start(obj, CopyRoutine(name, copyError, copied), "copy");
    co_await km::WaitRoutine(copy);

    bool installed = false;
    if (*copied) {
        UnZipStats stats;
        const std::string root = km::Paths::Persistent().string();
        const bool unzipped = UnZipClass::UnZip(km::Paths::PersistentFile(name).string(),
                                                root.empty() ? "." : root, "", &stats);
        // Builds the trace text, for example "ReadWritePath.zip 12 files 1 failed"; the last part
        // appears only when entries failed.
        std::string details = name + " " + std::to_string(stats.extracted) + " files";
        if (stats.failed > 0) details += " " + std::to_string(stats.failed) + " failed";
        if (stats.opened) km::Trace::Emit("install", "unzip", details);
        bool variantOk = true;
        // Runs even after a failed unzip; both results are joined below. Without a data core or
        // variant record the step counts as done.
        if (dataCore && dataCore->abVer()) variantOk = dataCore->abVer()->overWriteCfg();
        installed = unzipped && variantOk;
        // A failed copy has already called copyError inside CopyRoutine and does not reach this
        // branch, so one install reports at most one error.
        if (!installed) Utils::SafeInvoke(copyError);
    }
    Utils::SafeInvoke(copyFinished, installed);
}

}  // namespace

bool CopyOnInstall::InstallDue() {
    // A plain inequality: going back to an older app version makes an install due just as an
    // update does.
    return km::Preferences::Instance().GetString(kVersionKey, "") != km::Application::Version();
}

void CopyOnInstall::ApplicationOn(km::Component* worker, Qel::Data::DataCore* dataCore, Action CopyStart,
                                  Finished CopyFinished, Action NoCopy, Action CopyError,
                                  Progress onProgress) {
    (void)onProgress;  // never called
    if (!InstallDue()) {
        km::Trace::Emit("install", "skip", km::Application::Version());
        Utils::SafeInvoke(NoCopy);
        return;
    }
    // Must precede the start of the routine, whose overWriteCfg reads this number.
    if (ContrastTest::overwriteCfg() && dataCore && dataCore->abVer()) dataCore->abVer()->kindOfVersion(1);
    km::GameObject* host = worker ? worker->GetGameObject() : nullptr;
    km::RoutineHandle h;
    if (host)
        h = km::Routines::Start(
            host, InstallRoutine(host->GetHandle(), dataCore, std::move(CopyStart), CopyFinished, CopyError),
            "install");
    // Covers both a missing host and a start that gave no routine, so the caller still gets its
    // CopyFinished.
    if (h.IsNull()) {
        km::Log::Error("install: no active object to run the install on");
        Utils::SafeInvoke(CopyError);
        Utils::SafeInvoke(CopyFinished, false);
    }
}

void CopyOnInstall::RecordVersion(bool installed, bool tablesPublished) {
    auto& prefs = km::Preferences::Instance();
    // Both are required: an install that succeeded with tables that failed to load (true, false)
    // drops the version. This also holds on the NoCopy road, where a failed table load forces a
    // new install at the next start.
    if (installed && tablesPublished) {
        prefs.SetString(kVersionKey, km::Application::Version());
    } else if (prefs.HasKey(kVersionKey)) {
        prefs.DeleteKey(kVersionKey);
    }
}
