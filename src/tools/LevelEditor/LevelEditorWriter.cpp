/*
 * Keeps the one registered level editor writer in a resettable slot and implements the writer that
 * records. Register and Registered work on that same slot, so a lookup sees the latest
 * registration. The recording methods touch no slot: each builds one Call, copies its arguments
 * into it and appends it to calls.
 */
#include "tools/LevelEditor/LevelEditorWriter.h"

#include "engine/core/Resettable.h"

namespace {

std::shared_ptr<LevelEditorWriter>& Slot() {
    static km::Resettable<std::shared_ptr<LevelEditorWriter>> slot("LevelEditorWriter", km::ResetLayer::Game);
    return *slot;
}

}  // namespace

// Overwriting the slot drops its share of the previous writer, so a raw pointer taken from
// Registered() earlier may dangle afterwards.
void LevelEditorWriter::Register(std::shared_ptr<LevelEditorWriter> writer) {
    Slot() = std::move(writer);
}

LevelEditorWriter* LevelEditorWriter::Registered() {
    return Slot().get();
}

// Fields this call does not receive keep their defaults, so a reader must check name first: round
// 0 here means not given.
void RecordingLevelEditorWriter::ModifyLevelData(const corvane::LevelDefine& level) {
    Call c;
    c.name = "ModifyLevelData";
    c.level = level;
    calls.push_back(std::move(c));
}

void RecordingLevelEditorWriter::SavePhysicPlayData2Excel(
    const std::vector<corvane::TargetDataDefine>& targets, const std::vector<std::string>& rigiBodyTexts,
    int32_t physicPlayId) {
    Call c;
    c.name = "SavePhysicPlayData2Excel";
    c.targets = targets;
    c.rigiBodyTexts = rigiBodyTexts;
    c.physicPlayId = physicPlayId;
    calls.push_back(std::move(c));
}

void RecordingLevelEditorWriter::SaveLevelRound2Excel(const std::vector<corvane::TargetDataDefine>& targets,
                                                      int32_t levelId, int32_t round,
                                                      const RigiBodyMap& openRigiBody,
                                                      const RigiBodyMap& moveRigiBody) {
    Call c;
    c.name = "SaveLevelRound2Excel";
    c.targets = targets;
    c.levelId = levelId;
    c.round = round;
    c.openRigiBody = openRigiBody;
    c.moveRigiBody = moveRigiBody;
    calls.push_back(std::move(c));
}

void RecordingLevelEditorWriter::ModifyTargetData2Excel(
    const std::vector<corvane::TargetDataDefine>& targets,
    const std::vector<corvane::TargetGroupDefine>& groups) {
    Call c;
    c.name = "ModifyTargetData2Excel";
    c.targets = targets;
    c.groups = groups;
    calls.push_back(std::move(c));
}
