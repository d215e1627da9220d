#pragma once
// UnPackTemplates: the start-up road's and the menu entry's screens, instantiated from their
// template documents in the built-in resources (content/resources/), loaded through Qel::Loader::ResLoaderMgr
// with mode No_Cache | Template:
//   "UnPack/LoadingPanel_EN"  the splash panel (SplashView, start button, label, waiting object,
//                             MediatorPlug Splash)
//   "UnPack/LoadingRoot"      the loading curtain (LoadingView, canvas object, clip player with
//                             "LoadingFadeIn"/"LoadingFadeOut", MediatorPlug Loading)
//   "UnPack/QuitRootPaneNew"  the quit dialog (MediatorPlug Quit, hidden panel)
//   "UnPack/RoomIsFullRoot"   the error panel
//   "UnPack/GameRootNew"      the menu root
//   "Prefabs/UI/DungonCanvas" the dungeon map (DungonController: the cells, the gun strip with
//                             its leftBtn and rightBtn, the award box, help and passed panels)
// Instantiate loads the template at once and makes "<name>(Clone)" in the active scene,
// announced on the `ui` trace; LoadAsync requests it from the resource store and does the same
// when it arrives (a later frame), then calls back; its routine (on the CoroutineProvider) ends
// then. A path without a template logs one line and gives null (LoadAsync: no callback).
// Main thread only.

#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/schedule/Routine.h"

class UnPackTemplates {
public:
    static km::GameObject* Instantiate(const std::string& path);
    static km::RoutineHandle LoadAsync(const std::string& path, std::function<void(km::GameObject*)> done);
};
