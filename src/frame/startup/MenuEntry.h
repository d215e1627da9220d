#pragma once
// The menu scene's entry components. Game (on the "Game" scene's entry object): when the dungeon
// expedition is on (or the player record holds a dungeon cell) it clears the flag and opens the
// dungeon map "Prefabs/UI/DungonCanvas" without sending "ready"; otherwise it opens the menu root
// (OpenMenuRoot). OpenMenuRoot is also the way back of the screens that return to the menu by
// building it again: it creates "UnPack/GameRootNew", plays its background's entry clip
// (GameBGView::PlayAni) and sends "ready".
// GameLoaded: opens the menu root and sends "ready" (GameView::ShowGameView). MainView: no
// behaviour.

#include "engine/scene/Component.h"

class Game : public km::Component {
public:
    void Awake() override;
    static void OpenMenuRoot();
    // True while the menu scene "Game" is the active scene.
    static bool InMenuScene();
};

class GameLoaded : public km::Component {
public:
    void Awake() override;
};

class MainView : public km::Component {};
