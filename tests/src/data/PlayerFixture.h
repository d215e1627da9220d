#pragma once
// Fixture for the player record's tests: a temporary persistent folder, a table set built row by
// row, and reads of "player.bin" as it is on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlayerInfo.pb.h"
#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/store/SaveCheck.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataReader.h"
#include "engine/platform/Paths.h"
#include "support/EngineTest.h"

namespace corvane::test {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

template <class Field>
std::vector<std::pair<int32_t, int32_t>> Pairs(const Field& field) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& e : field)
        out.emplace_back(e.key(), static_cast<int32_t>(e.value()));
    return out;
}

class PlayerFixture : public km::test::EngineTest {
protected:
    using Pair = std::pair<int32_t, int32_t>;

    void SetUp() override {
        EngineTest::SetUp();
        km::Paths::SetPersistent(TempDir());
    }

    std::filesystem::path File() const { return TempDir() / "player.bin"; }
    std::string FileBytes() const { return ReadBytes(File()); }
    // Writes "player.bin" with a check that accepts it, as the game (or a later version) would.
    void WriteRecordFile(const std::string& bytes) const {
        WriteBytes(File(), bytes);
        WriteBytes(Qel::Data::SaveCheck::PathFor(File()), Qel::Data::SaveCheck::Text({bytes}));
    }
    data::PlayerInfo FileRecord() const {
        data::PlayerInfo info;
        EXPECT_TRUE(info.ParseFromString(FileBytes()));
        return info;
    }

    // The table set under construction (published by Publish()).
    TableData& Tables() {
        if (!pending_) pending_ = std::make_unique<TableData>();
        return *pending_;
    }
    WeaponDefine& AddWeapon(int32_t id, int32_t type = 0, int32_t isCommon = 1) {
        auto& row = Tables().Weapon.emplace_back();
        row.id = id;
        row.weaponType = type;
        row.isCommon = isCommon;
        return row;
    }
    // Indexes the rows and makes the set the published one.
    void Publish() {
        tabfile::ByteStream stream(std::span<const uint8_t>{});
        tabfile::DataReader reader(stream);
        ASSERT_TRUE(TableData::BuildIndexes(Tables(), reader)) << stream.error;
        DataManager::Instance().csvData = std::move(pending_);
    }
    TableData* Published() { return DataManager::Instance().csvData.get(); }

    // A fresh record over the folder's file, as a new start of the program makes it.
    std::unique_ptr<Player> Start() { return std::make_unique<Player>(File()); }

private:
    std::unique_ptr<TableData> pending_;
};

}  // namespace corvane::test
