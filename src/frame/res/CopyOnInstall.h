#pragma once
// The install-data copy: on the first start of each app version the shipped archive
// "ReadWritePath.zip" (install folder) is copied into the persistent folder and unzipped there,
// so its contents lie in "ReadWritePath/" of the persistent root; then the active content
// variant's files are laid over the defaults. The version installed last is the preference
// "APP_VERSION".
//
// How start-up drives it (one road, so a broken install is always tried again):
//
//   CopyOnInstall().ApplicationOn(globalComponent, &dataCore,
//       /*CopyStart*/ {}, /*CopyFinished*/ [](bool installed) { load tables, then
//           CopyOnInstall::RecordVersion(installed, tablesPublished); },
//       /*NoCopy*/ [] { load tables, then CopyOnInstall::RecordVersion(true, tablesPublished); },
//       /*CopyError*/ [] { show the error panel CopyOnInstall::kErrorPanel; }, /*onProgress*/ {});
//
// - Stored version equal to the app's: `install skip <version>`, NoCopy at once.
// - Otherwise the install routine runs on the worker's object: "APP_VERSION" is deleted (the old
//   install is being replaced), CopyStart, then the copy routine: the archive is read over
//   several frames and written whole (temp file + rename, not flushed to disk: until the stored
//   version is back, any crash means a new install), `install copy ReadWritePath.zip`.
//   A shipped archive that cannot be read or a copy that cannot be written: one error line,
//   CopyError, the unzip is skipped. After a copy: the unzip into the root
//   (`install unzip ReadWritePath.zip <files> files` plus ` <n> failed` when entries failed);
//   any failed entry calls CopyError. Then the variant step (when the copy was made), then
//   CopyFinished(installed): installed is true only when the copy, the unzip and the variant
//   step all fully succeeded. CopyFinished is called on every road, so the table load always
//   runs (a previous install may still be whole).
// - RecordVersion(installed, tablesPublished) after the table load: stores the app's version
//   only when both hold, else deletes "APP_VERSION" so the next start installs again.
//
// `onProgress` is accepted and never called. Callbacks may be empty. Main thread only.

#include <functional>
#include <string_view>

#include "frame/res/ResourcePaths.h"

namespace km {
class Component;
}
namespace Qel::Data {
class DataCore;
}

class CopyOnInstall {
public:
    using Action = std::function<void()>;
    using Finished = std::function<void(bool installed)>;
    using Progress = std::function<void(float)>;

    static constexpr std::string_view kArchiveName = "ReadWritePath.zip";
    static constexpr std::string_view kVersionKey = "APP_VERSION";
    // The error panel start-up shows through CopyError.
    static constexpr std::string_view kErrorPanel = ResourcePaths::RoomIsFullRoot;

    // `worker` hosts the routines (its object must be active); `dataCore` gives the variant
    // record (none: no variant). A missing worker logs one line and calls CopyError, then
    // CopyFinished(false).
    void ApplicationOn(km::Component* worker, Qel::Data::DataCore* dataCore, Action CopyStart,
                       Finished CopyFinished, Action NoCopy, Action CopyError, Progress onProgress);

    // True when the stored version differs from the app's (an install is due).
    static bool InstallDue();

    // The stored-version rule after the table load (see above).
    static void RecordVersion(bool installed, bool tablesPublished);
};
