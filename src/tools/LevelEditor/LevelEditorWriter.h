#pragma once
// LevelEditorWriter: where the level editor (CameraMoveController) writes what it saves: the
// level's camera row, the placed targets of a physics-play round, the level's round, and the
// target and target-group rows. A developer build registers a writer in code; the game registers
// none, and with none registered the editor's saves write nothing and log one line.
//
// RecordingLevelEditorWriter keeps every call with its rows, in order (the tests read it).
// Main thread only; the registration is reset with the game (layer Game).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/TableDefines.h"

class LevelEditorWriter {
public:
    using RigiBodyMap = std::map<int32_t, std::vector<int32_t>>;

    virtual ~LevelEditorWriter() = default;
    virtual void ModifyLevelData(const corvane::LevelDefine& level) = 0;
    virtual void SavePhysicPlayData2Excel(const std::vector<corvane::TargetDataDefine>& targets,
                                          const std::vector<std::string>& rigiBodyTexts,
                                          int32_t physicPlayId) = 0;
    virtual void SaveLevelRound2Excel(const std::vector<corvane::TargetDataDefine>& targets, int32_t levelId,
                                      int32_t round, const RigiBodyMap& openRigiBody,
                                      const RigiBodyMap& moveRigiBody) = 0;
    virtual void ModifyTargetData2Excel(const std::vector<corvane::TargetDataDefine>& targets,
                                        const std::vector<corvane::TargetGroupDefine>& groups) = 0;

    // The writer the editor uses (replacing any registered before); null unregisters.
    static void Register(std::shared_ptr<LevelEditorWriter> writer);
    static LevelEditorWriter* Registered();
};

class RecordingLevelEditorWriter : public LevelEditorWriter {
public:
    struct Call {
        std::string name;  // "ModifyLevelData", "SavePhysicPlayData2Excel", ...
        corvane::LevelDefine level;
        std::vector<corvane::TargetDataDefine> targets;
        std::vector<corvane::TargetGroupDefine> groups;
        std::vector<std::string> rigiBodyTexts;
        int32_t physicPlayId = 0;
        int32_t levelId = 0;
        int32_t round = 0;
        RigiBodyMap openRigiBody;
        RigiBodyMap moveRigiBody;
    };
    std::vector<Call> calls;

    void ModifyLevelData(const corvane::LevelDefine& level) override;
    void SavePhysicPlayData2Excel(const std::vector<corvane::TargetDataDefine>& targets,
                                  const std::vector<std::string>& rigiBodyTexts,
                                  int32_t physicPlayId) override;
    void SaveLevelRound2Excel(const std::vector<corvane::TargetDataDefine>& targets, int32_t levelId,
                              int32_t round, const RigiBodyMap& openRigiBody,
                              const RigiBodyMap& moveRigiBody) override;
    void ModifyTargetData2Excel(const std::vector<corvane::TargetDataDefine>& targets,
                                const std::vector<corvane::TargetGroupDefine>& groups) override;
};
