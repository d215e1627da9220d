#pragma once
// NetTest: the developer's network scene (scene "NetTest", a development start with
// `kestrelmark --scene NetTest`). When it is made it adds the start-up object ("Global", with
// Global, BGMusic and UIManager) unless one exists, so start-up runs. Once the tables are
// published it calls, kStepFrames frames apart, GMS::RequestGeo, GMS::RequestDatetime,
// GMS::LogEvent(1, "a b&c"), GMS::ReportAdImp, GMS::ResendEvent and QelSEvent::LogLogin, each
// once, and last one framework user-centre request (Qel::Network::HttpClient) on the worker
// thread, whose data is a record of one kParamLength-character text. The hosts are those of the
// settings file: without one every request fails at once.

#include <cstddef>

#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"

class NetTest : public km::Component {
public:
    static constexpr int kStepFrames = 30;
    static constexpr size_t kParamLength = 1100;

    void Awake() override;
    void Update() override;

private:
    bool ready_ = false;
    int frames_ = 0;
    int step_ = 0;
    km::RoutineHandle wait_;
};
