#pragma once
// GameVideoReceiver: the capture trigger. A video-capture tool on the device runs a TCP text
// server (`host`, `port`: 127.0.0.1 and 8088); every file name it sends makes the game leave
// the battle, load the capture scene "Rec" and announce the name there with "recs".
//
//   Start               a SocketEngine (SocketEngine.h) connects to host:port; its received
//                       names go to `receiver` on the main thread. Once, never retried.
//   receiver(name)      videoFileName = name; closeShootView.
//   closeShootView      inside "Rec": recRealStart at once. Otherwise: "free" (the battle's
//                       forced quit), every tween killed, "Rec" loaded (ResLoaderMgr, built-in,
//                       replacing the scene) with recStart as its completion.
//   recStart            recRealStart by name after 0.1 s of game time.
//   recRealStart        "recs" with the name received last as its body.
//   OnGameVideoFinished writes "Game Video Finished" (no terminator) on the connection; nothing
//                       when not connected.
// The scene keeps the receiver's object across loads (its calls run after "Rec" replaced the
// scene that placed it: CaptureTest.h). Destroying it closes the connection and joins its thread.

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "tools/Capture/SocketEngine.h"

class GameVideoReceiver : public km::Component {
public:
    static constexpr const char* kRecScene = "Rec";

    std::string host = "127.0.0.1";
    int port = 8088;
    std::shared_ptr<SocketEngine> socket;
    std::optional<std::string> videoFileName;

    void Start() override;
    void OnDestroy() override;

    void receiver(const std::string& fileName);
    void closeShootView();
    void recStart(const std::string& str);
    void recRealStart();
    void OnGameVideoFinished(const std::string& data);
};
