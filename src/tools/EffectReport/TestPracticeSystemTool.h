#pragma once
// TestPracticeSystemTool: the effect report (scene "EffectReportTest", on an object named
// "PracticeSystemTool"). When made it sets 60 frames a second and calls BeginTest by name 2 s
// later: BeginTest takes the tool of the object "PracticeSystemTool" (made, and given a tool,
// when missing; an added tool schedules its own BeginTest too) and calls its BeginEffectTest.
//
// BeginEffectTest lists the effect names (GetAllFiles: every file below
// <data folder>/Resources/Prefabs/Effect and its sub-folders but ".meta" ones, each name cut at
// its first '.') and runs AnalyzeEffects as a routine on the tool's object. For each name, one
// after the other: a report is made, memory clean-up is asked for and the unreferenced assets
// unloaded; the template "Prefabs/Effect/<name>" is loaded (its load time taken; a missing
// template ends the effect there); its particle systems (inactive ones too), the distinct shared
// materials of its active renderers (and the enabled renderers among them) and its distinct main
// textures with their memory are counted; ten copies are made at the origin (their time taken)
// and played; for 5 s of frames the frame times, the frame rate and the first copy's live
// particles are sampled; then the copies are destroyed. Each step waits for the end of a frame.
//
// Every frame: once the analysis has started and every effect is done, "Start print report = N"
// and each report's line go to the log (info); and the frame rate is measured: the frames of
// each 0.5 s of real time, times 2. Load and copy times are taken on the machine's clock.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"
#include "tools/EffectReport/EffectReport.h"

class TestPracticeSystemTool : public km::Component {
public:
    static constexpr const char* mEffectPrefab = "Resources/Prefabs/Effect";
    static constexpr float mEffectDuration = 5.0f;
    static constexpr int mCreateCount = 10;
    static constexpr float mFpsMeasurePeriod = 0.5f;
    static constexpr const char* kToolObject = "PracticeSystemTool";

    void Awake() override;
    void Start() override;
    void Update() override;

    void BeginTest();
    void BeginEffectTest();
    km::Routine AnalyzeEffects();
    void GetAllFiles();

    std::vector<std::string> mEffectNames;
    std::vector<EffectReport> mReports;
    int mTopFrame = 60;
    int mAnalyzeCount = 0;
    bool mIsAnalyzeUpdate = false;
    int mFpsAccumulator = 0;
    float mFpsNextPeriod = 0;
    int mCurrentFps = 0;
};
