#pragma once
// The game's framework facade (a plain-object singleton over km::Facade): commands by
// notification name, mediators with interests, synchronous delivery with `notify` trace lines.
//
//   OrvexFacade::Instance().Initialize();                   // once, at start-up
//   OrvexFacade::Instance().SendNotification("startup");    // from the main thread
//   OrvexFacade::Instance().SendNotification("loading", std::string("mute"), "in");
//
// Initialize runs QelCore::Core::Initialize() and registers for "startup" the macro command
// StartupCommand (a new instance at each send). Main thread only.

#include "engine/mvc/Facade.h"
#include "frame/core/Singleton.h"

class OrvexFacade : public km::Facade, public Singleton<OrvexFacade> {
public:
    using Singleton<OrvexFacade>::Instance;

    void Initialize();

private:
    friend class Singleton<OrvexFacade>;
    OrvexFacade() = default;
};
