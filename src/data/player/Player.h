#pragma once
// Player: the one in-memory owner of the save record (`corvane.data.PlayerInfo`) and the only code
// that reads or writes "player.bin" in the persistent folder. Main thread only.
//
// Write-through: every operation that changes a stored value re-encodes the whole record and
// replaces the file before it returns (SaveFile: temporary file, flush, the check file
// "player.bin.check" first, rename, previous file kept as "player.bin.bak"). A file that fails its
// check at load is moved aside and the backup used, with one error line. Counted as one write per call of a
// writing operation; an operation that calls another writing operation writes once for each.
//
// Not written at once (they reach the file with the next write): OnFirstLogin, the entries that
// GetWeaponBulletCount and IsFullBullets add, and changes made through the live collections
// (weapons(), GetDungonBullets(), guideLVs(), the dungeon cell lists).
//
// A write that fails is logged (one line) and the record stays dirty: the next change writes it
// again, and the pause and quit paths call FlushIfDirty().
//
// Rows come from the table set (DataManager::Instance().csvData). An operation that needs a row
// that is missing, or the table set itself, logs one line and changes nothing.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlayerInfo.pb.h"
#include "data/player/SaveFile.h"
#include "data/tables/EntryMap.h"

namespace corvane {

class TableData;
struct WeaponDefine;

class Player {
public:
    using WeaponsMap = EntryMap<data::PlayerInfo::WeaponsEntry>;
    using DungonBulletsMap = EntryMap<data::PlayerInfo::DungonBulletsEntry>;
    using IntList = google::protobuf::RepeatedField<int32_t>;

    static constexpr const char* kFileName = "player.bin";

    // The instance: made on first use over <persistent folder>/"player.bin" and loaded.
    static Player& instance();
    static bool HasInstance();

    // A record over `persistFile`, loaded at once (the instance uses the persistent folder).
    explicit Player(std::filesystem::path persistFile);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // ---- Lifecycle ----
    // Reads the file (or builds a new record) and adds the common weapons of the table set.
    void LoadInfo();
    // Writes the record.
    void SaveInfo() { Write(); }
    // Replaces the record with an empty one (every field at its default) and writes.
    void ClearInfo();
    // Writes the record when a previous write failed (pause and quit call this).
    bool FlushIfDirty();

    // Holds back the writes of the setters while it lives, so that an operation made of several
    // changes reaches the file whole or not at all: the end of the outermost scope writes the
    // record once when a setter asked for a write. Scopes nest; main thread only.
    //
    //   { Player::WriteScope batch(player); player.SetDungonRound(2); player.SetDungonMapID(2); }
    class WriteScope {
    public:
        explicit WriteScope(Player& player);
        WriteScope(const WriteScope&) = delete;
        WriteScope& operator=(const WriteScope&) = delete;
        ~WriteScope();

    private:
        Player& player_;
    };
    bool IsDirty() const { return dirty_; }

    const std::filesystem::path& PersistFile() const { return file_.Path(); }
    SaveFile& File() { return file_; }
    // Writes attempted since the record was made.
    int64_t WriteCount() const { return writeCount_; }
    // The live record.
    const data::PlayerInfo& Info() const { return _info; }
    // The property orders First..Fourth.
    const std::array<data::PropertyOrder, 4>& list() const { return list_; }

    // Called when SetTalentPoint finds the first draw affordable; default: the analytics event
    // GMSExt::OnFirstOpenTalentEnoughPoint.
    static void SetTalentEnoughPointHandler(std::function<void()> handler);

    // ---- Plain values: getters return the field, setters store the argument and write ----
    int32_t hp() const { return _info.hp(); }
    void SetHp(int32_t val);
    int32_t coins() const { return _info.coins(); }
    void SetCoins(int32_t val);
    int32_t dollars() const { return _info.dollars(); }
    void SetDollars(int32_t val);
    int32_t diamonds() const { return _info.diamonds(); }
    void SetDiamonds(int32_t val);
    int32_t rewardAdViews() const { return _info.rewardadviews(); }
    void SetRewardAdViews(int32_t val);
    int32_t Keys() const { return _info.keys(); }
    void SetKeys(int32_t val);
    int32_t WatchedAdCount() const { return _info.watchedadcount(); }
    void SetBpAdCount(int32_t val);
    int32_t CurMateSelect() const { return _info.curmateselect(); }
    void SetCurMateSelect(int32_t mateId);
    int32_t GetTalentPoint() const { return _info.talentpoint(); }
    void SetTalentPoint(int32_t point);
    const std::string& TodayTime() const { return _info.todaytime(); }
    void SetTodayTime(const std::string& text);
    int32_t TodayCount() const { return _info.todaycount(); }
    void SetTodayCount(int32_t n);
    int32_t TodayUpgradeAdCount() const { return _info.todayupgradeadcount(); }
    void SetTodayUpgradeAdCount(int32_t n);
    data::Guide GetGuideState() const { return _info.guide(); }
    void SetGuideState(data::Guide guide);
    data::WeaponState GetWeaponState() const { return _info.csweaponstate(); }
    void SetWeaponState(data::WeaponState state);
    int32_t GetMaxOrderId() const { return _info.upgradeorderid(); }
    int32_t GetDungonRound() const { return _info.dungonround(); }
    void SetDungonRound(int32_t round);
    int32_t GetDungonRefreshTime() const { return _info.dungonrefreshtime(); }
    void SetDungonRefreshTime(int32_t t);
    int32_t GetDungonMapID() const { return _info.dungonmapid(); }
    void SetDungonMapID(int32_t id);
    // 1 while the field is 0.
    int32_t GetDungonStandInfoID() const {
        return _info.dungonstandinfoid() == 0 ? 1 : _info.dungonstandinfoid();
    }
    void SetDungonStandInfoID(int32_t id);
    int32_t GetLastDungonLevelCellInfoID() const { return _info.lastdungonlevelcellinfoid(); }
    void SetLastDungonLevelCellInfoID(int32_t id);
    int32_t DungonAdCount() const { return _info.dungonadcount(); }
    void SetDungonAdCount(int32_t n);
    void ClearDungonAdCount();
    // 1 while the field is 0.
    int32_t GetArmID() const { return _info.armid() == 0 ? 1 : _info.armid(); }
    void SetNewArm(int32_t armId);
    float shotgunRangeRatio() const { return _info.shotgunrangeratio(); }
    // Stores the ratio with the range talent (Talent row 3) folded in, and writes.
    void SetShotgunRangeRatio(float ratio);
    bool IsFirstLogin() const { return _info.firstlogin(); }
    // Clears the first-login flag in memory only; the next write stores it.
    void OnFirstLogin() { _info.set_firstlogin(false); }

    // ---- Counters ----
    void AddDrawTalentCount();
    int32_t GetDrawTalentCount() const { return _info.drawtalentcount(); }
    void AddDungonCostSniperBulletCount();
    void ClearDungonCostSniperBulletCount();
    int32_t GetDungonCostSniperBulletCount() const { return _info.dungoncostsniperbulletcount(); }
    void AddDungonCostShootgunBulletCount();
    void ClearDungonCostShootgunBulletCount();
    int32_t GetDungonCostShootgunBulletCount() const { return _info.dungoncostshootgunbulletcount(); }

    // ---- Keyed values: a getter answers its default for an absent key; a setter writes ----
    int32_t GetLevelRewardGainCount(int32_t levelId) const;
    void SetLevelRewardGainCount(int32_t levelId, int32_t count);
    int32_t GetFragmentCounts(int32_t weaponId) const;
    void SetFragmentCounts(int32_t weaponId, int32_t count);
    int32_t GetTreasureState(int32_t weaponId) const;
    void SetTreasureState(int32_t weaponId, int32_t state);
    int32_t GetLevelKey(int32_t level) const;
    bool IsGetKey(int32_t level) const;
    void SetLevelKey(int32_t level, int32_t targetId);
    int32_t GetRestoreTimestamp(int32_t weaponId) const;
    void OnBulletsRestore(int32_t weaponId, int32_t timestamp);
    data::MateState MateState(int32_t mateId) const;
    void SetMateState(int32_t mateId, data::MateState state);
    int32_t GetDungonBullet(int32_t weaponId) const;
    DungonBulletsMap GetDungonBullets() { return DungonBulletsMap(_info.mutable_dungonbullets()); }
    void SetDungonBullet(int32_t weaponId, int32_t bullet);
    std::string GetGunFactoryContents(int32_t cellId) const;
    void SetGunFactoryContents(int32_t cellId, const std::string& text);
    // Empties the cell's text when the cell is present; writes in both cases.
    void ClearGunFactoryContents(int32_t cellId);
    int32_t GetTalentSkills(int32_t talentId) const;
    void AddTalentSkills(int32_t talentId);
    int32_t GetEquipmentFragments(int32_t equipmentId) const;
    int32_t GetTempEquipmentFragments(int32_t equipmentId) const;
    // Adds to both fragment maps, each clamped to 0..the MateEquipment row's maxFragmentCount.
    void AddEquipmentFragments(int32_t equipmentId, int32_t addCount);
    // Removes the unacknowledged fragments and writes; nothing when absent.
    void ReleaseTempFragments(int32_t equipmentId);
    // The GameMate row id when every equipment piece of the first mate holding `equipmentId` is
    // full; else -1.
    int32_t CollectAllEquipment(int32_t equipmentId) const;
    int32_t GetDayAdsWeapon(const std::string& date) const;
    bool IsRandomComplete(const std::string& date) const { return GetDayAdsWeapon(date) != -1; }
    // Keeps only the latest date.
    void SetDayAdWeapon(const std::string& date, int32_t weaponId);

    // ---- Weapons ----
    WeaponsMap weapons() { return WeaponsMap(_info.mutable_weapons()); }
    void SetWeaponOwn(int32_t weaponId);
    void SetWeaponInStock(int32_t weaponId);
    bool IsWeaponOwn(int32_t weaponId) const;
    bool IsWeaponInactive(int32_t weaponId) const;
    bool IsOwnWeapon(int32_t weaponId) const;
    bool IsOwnAllWeapon() const;
    // Puts the weapon in use for the type of its Weapon row, and writes.
    void SetWeaponInUse(int32_t weaponId);
    // -1 when the type has none.
    int32_t GetWeaponInUse(int32_t weaponType) const;
    bool IsWeaponInUse(int32_t weaponId) const;
    int32_t GetWeaponInUseCS() const { return GetWeaponInUse(3); }
    // Base weapon id to the highest state among the weapons sharing it, in the order of weapons().
    std::vector<std::pair<int32_t, data::WeaponState>> originalWeapons() const;
    const WeaponDefine* GetCommonWeaponByOriginalId(int32_t originalId) const;
    int32_t SetDefaultWeaponDirectly(int32_t weaponType);

    // ---- Bullet stock ----
    // Adds the entry at the row's bulletLimit when absent (in memory only).
    int32_t GetWeaponBulletCount(int32_t weaponId);
    // Stores val clamped to 0..bulletLimit, and writes.
    void SetWeaponBulletCount(int32_t weaponId, int32_t val);
    bool IsFullBullets(int32_t weaponId);

    // ---- The machine gun under upgrade ----
    // Common machine guns (weaponType 3) by orderNum, ties in table order.
    std::vector<const WeaponDefine*> GetWeaponList() const;
    int32_t GetWeaponByOrderId(int32_t orderId) const;
    int32_t UpgradeingWeapon() const { return GetWeaponByOrderId(_info.upgradeorderid()); }
    bool IsUpgradeWeapon(int32_t weaponId) const { return weaponId == UpgradeingWeapon(); }
    int32_t GetWeaponProperty(data::PropertyOrder order) const;
    void SetWeaponProperty(data::PropertyOrder order, int32_t value);
    std::vector<int32_t> GetMaxPropertyIDs(int32_t weaponId) const;
    int32_t FindMaxGrade(int32_t baseProperId) const { return 0; }
    // Copies the chosen machine gun's four properties (no write).
    void InitWeaponProperData(int32_t orderId);
    void SetCurUpgradeWeapon(int32_t orderId);

    // ---- Lists and the dungeon's bulk operations ----
    IntList& guideLVs() { return *_info.mutable_guidelvs(); }
    void SetGuideInfo(int32_t lv);
    IntList& GetDungonPassedCells() { return *_info.mutable_dungonpassedcells(); }
    IntList& GetDungonBrokenCells() { return *_info.mutable_dungonbrokencells(); }
    void SetDungonPassedCells(int32_t cellIndex);
    void SetDungonBrokenCells(int32_t cellIndex);
    void ClearDungonPassedCells();
    void ClearDungonBrokenCells();
    void ResetDungonBullet();
    void SyncDungonOwnGun();
    void ClearDungonOwnGun();
    void SetDungonUsedWeapon(int32_t type, int32_t weaponId);
    int32_t GetDungonUsedWeapon(int32_t type) const;
    void ResetDungonUsedGun();

    // ---- Store items 1..3 ----
    bool IapItem(int32_t index) const;
    void SetIapItem(int32_t index, bool isGet);

private:
    void BuildNewRecord();
    void AddCommonWeapons();
    // Encodes the record and replaces the file; on failure logs one line and stays dirty.
    bool Write();
    // The table set, or none with one error line naming `op`.
    TableData* Tables(const char* op) const;
    // The Weapon row, or none with one error line naming `op`.
    const WeaponDefine* WeaponRow(int32_t weaponId, const char* op) const;
    void SetWeapon(int32_t weaponId, data::WeaponState state);

    data::PlayerInfo _info;
    SaveFile file_;
    std::array<data::PropertyOrder, 4> list_;
    bool dirty_ = false;
    int64_t writeCount_ = 0;
    int scopeDepth_ = 0;      // open WriteScopes
    bool writeHeld_ = false;  // a setter asked for a write inside a scope
};

}  // namespace corvane
