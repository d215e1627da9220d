#pragma once
// The install as start-up runs it (the copy of "ReadWritePath.zip" from `install` into
// `persist`, then the checked unzip there), driven frame by frame until it ends: true when it
// fully succeeded. Shared by bench_install (in its own process) and bench_install_process.
#include <filesystem>

#include "engine/loop/FrameLoop.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "frame/res/CopyOnInstall.h"

namespace km::bench {

class InstallWorker : public km::Component {};

inline bool RunInstall(const std::filesystem::path& install, const std::filesystem::path& persist) {
    km::Paths::SetInstall(install);
    km::Paths::SetPersistent(persist);
    km::Preferences::Instance().Open(persist);
    InstallWorker* worker = km::GameObject::Create("Global")->AddComponent<InstallWorker>();
    bool done = false, installed = false;
    CopyOnInstall().ApplicationOn(worker, nullptr, {},
                                  [&](bool ok) {
                                      done = true;
                                      installed = ok;
                                  },
                                  {}, {}, {});
    while (!done)
        km::FrameLoop::Step(1);
    return installed;
}

}  // namespace km::bench
