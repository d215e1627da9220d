#pragma once
// The stored part of the level-progress record ("usr.bin"): best level, best practice level,
// mute flags and the medal of each level, as JSON
//   {"user":{"mute":0,"level":12,"levelPractice":0,"levelMedal":[{"ID":1,"Medal":4}]}}
// (keys in this order; readers go by key; an absent or null "levelMedal" reads as no medals).

#include <cstdint>
#include <vector>

#include "data/tables/DataObject.h"

namespace Qel::Data {

struct MedalData {
    int32_t ID = 0;     // the level id
    int16_t Medal = 0;  // a ShootPhase value

    bool operator==(const MedalData&) const = default;
};

struct LocalUser {
    int16_t mute = 0;           // MuteType flags: BG 1 (music), SoundEff 2 (effects)
    int32_t level = 0;          // best level passed
    int32_t levelPractice = 0;  // best practice level
    std::vector<MedalData> levelMedal;

    bool operator==(const LocalUser&) const = default;
};

class LocalUserData : public DataObject {
public:
    LocalUser user;

    Relevant KindOfRelevant() const override { return Relevant::DeviceRelevant; }
    std::string localFileName() const override { return "usr.bin"; }
    std::string ToJson() const override;
    // Error texts name keys and positions only, never values of the record.
    bool FromJson(std::string_view json, std::string& error) override;
    std::unique_ptr<DataObject> NewOfSameType() const override { return std::make_unique<LocalUserData>(); }
};

struct LocalUserCmp {
    // Equal mute, level and levelPractice (medals are not compared).
    static bool Compare(const LocalUser& a, const LocalUser& b) {
        return a.mute == b.mute && a.level == b.level && a.levelPractice == b.levelPractice;
    }
    // Those three values, no medals.
    static LocalUser CheapCopy(const LocalUser& a) { return LocalUser{a.mute, a.level, a.levelPractice, {}}; }
};

}  // namespace Qel::Data
