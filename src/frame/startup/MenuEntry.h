#pragma once
// The menu scene's entry components. Game (on the "Game" scene's entry object): when the dungeon
// expedition is on (or the player record holds a dungeon cell) it clears the flag and opens the
// dungeon map "Prefabs/UI/DungonCanvas" (so far a bare canvas: the map is not built yet) without
// sending "ready"; otherwise it opens the menu root "UnPack/GameRootNew" and sends "ready".
// GameLoaded: opens the menu root and sends "ready". MainView: no behaviour.

#include "engine/scene/Component.h"

class Game : public km::Component {
public:
    void Awake() override;
};

class GameLoaded : public km::Component {
public:
    void Awake() override;
};

class MainView : public km::Component {};
