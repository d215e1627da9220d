#pragma once
// The states, change records and receiver interfaces of the device and game state machines.

#include <any>
#include <string>

namespace Qel::FSM {

enum class DeviceState { None = 1, GameLaunched = 2, GamePaused = 3, GameResume = 4, GameQuit = 5 };

enum class GameState {
    None = 1,
    Logined = 2,
    Logout = 3,
    MuteChanged = 4,
    LevelChanged = 5,
    Init = 6,
    ReLogIn = 7,
};

// One change: the state before and after, and the change's body (any object, may be empty).
template <class T>
struct StateParam {
    T prevGameState{};
    T NowGameState{};
    std::any obj;
};

// The body of a scene change.
struct LevelChanged {
    std::string curLevel;     // the scene left
    std::string targetLevel;  // the scene entered
};

class IDeviceState {
public:
    virtual ~IDeviceState() = default;
    virtual void OnGameLaunched(const StateParam<DeviceState>& param) = 0;
    virtual void OnPaused(const StateParam<DeviceState>& param) = 0;
    virtual void OnResume(const StateParam<DeviceState>& param) = 0;
    virtual void OnQuit(const StateParam<DeviceState>& param) = 0;
};

class IGameState {
public:
    virtual ~IGameState() = default;
    virtual void OnLogin(const StateParam<GameState>& param) = 0;
    virtual void OnLevelChanged(const StateParam<GameState>& param) = 0;
    virtual void OnMuteChanged(const StateParam<GameState>& param) = 0;
};

}  // namespace Qel::FSM
