#pragma once
// UnPackTemplates: the start-up road's screen templates by resource path:
//   "UnPack/LoadingPanel_EN"  the splash panel (SplashView, start button, label, waiting object,
//                             MediatorPlug Splash)
//   "UnPack/LoadingRoot"      the loading curtain (LoadingView, canvas object, clip player with
//                             "LoadingFadeIn"/"LoadingFadeOut", MediatorPlug Loading)
//   "UnPack/QuitRootPaneNew"  the quit dialog (MediatorPlug Quit, hidden panel)
//   "UnPack/RoomIsFullRoot"   the error panel
//   "UnPack/GameRootNew"      the menu root
// Instantiate makes "<name>(Clone)" in the active scene and announces it on the `ui` trace;
// LoadAsync does it in a later frame (a resource request) and then calls back. An unknown path
// logs one line and gives null (LoadAsync: no callback). Main thread only.

#include <functional>
#include <string>

#include "engine/scene/GameObject.h"

class UnPackTemplates {
public:
    static km::GameObject* Instantiate(const std::string& path);
    static void LoadAsync(const std::string& path, std::function<void(km::GameObject*)> done);
    static bool Has(const std::string& path);
};
