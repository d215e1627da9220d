/*
 * Holds the player's saved record in memory and saves it as a whole when it changes. Getters read
 * `_info` directly or through keyed views of its repeated entries; setters change `_info` and then
 * call Write(), which encodes it for `file_`. An open WriteScope holds such writes back and makes
 * one at its end. Construction loads or builds the record and then adds common weapons from the
 * design tables, so the tables should be loaded before the first instance() call. Methods that
 * need a table row give up or return a fallback value when it is missing.
 */
#include "data/player/Player.h"

#include <algorithm>

#include "data/player/PlayerInfoExtension.h"
#include "data/tables/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"
#include "engine/platform/Paths.h"
#include "services/bridge/GMSExt.h"

namespace corvane {
namespace {

using data::PlayerInfo;
using data::WeaponState;

// The handler is kept beside the instance, not inside Player, so it can be set before a player
// exists and without loading the save file.
struct State {
    std::unique_ptr<Player> instance;
    std::function<void()> talentEnoughPoint;
};

State& GetState() {
    static km::Resettable<State> state("corvane::Player", km::ResetLayer::Game);
    return *state;
}

// v clamped to lo..hi, computed wide so sums of stored counts cannot overflow.
int32_t Clamp(int64_t v, int64_t lo, int64_t hi) {
    if (v < lo) return static_cast<int32_t>(lo);
    if (v > hi) return static_cast<int32_t>(hi);
    return static_cast<int32_t>(v);
}

// The view made from a mutable pointer edits the entries inside `_info`, so a setter can drop it
// right after Set and the change is still there for Write().
template <class Entry>
EntryMap<Entry> Map(google::protobuf::RepeatedPtrField<Entry>* field) {
    return EntryMap<Entry>(field);
}
template <class Entry>
ConstEntryMap<Entry> Map(const google::protobuf::RepeatedPtrField<Entry>& field) {
    return ConstEntryMap<Entry>(field);
}

// Only used for the log line of SetDefaultWeaponDirectly. A type without a name is printed as its
// number, so 7 gives "7".
std::string WeaponTypeName(int32_t type) {
    switch (type) {
        case 0:
            return "Riflt";
        case 1:
            return "Sniper";
        case 2:
            return "Shotgun";
        case 3:
            return "Machinegun";
        case 20000:
            return "Bow";
        case 30000:
            return "Crossbow";
        default:
            return std::to_string(type);
    }
}

bool Contains(const google::protobuf::RepeatedField<int32_t>& list, int32_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

// ---- Lifecycle ----

Player& Player::instance() {
    auto& state = GetState();
    // The first call loads the save file. `state.instance` is still null until the constructor
    // returns, so code run while loading must not call instance() or it would start building a
    // second player.
    if (!state.instance) state.instance = std::make_unique<Player>(km::Paths::PersistentFile(kFileName));
    return *state.instance;
}

// Lets callers ask without the load that instance() would start.
bool Player::HasInstance() {
    return GetState().instance != nullptr;
}

void Player::SetTalentEnoughPointHandler(std::function<void()> handler) {
    GetState().talentEnoughPoint = std::move(handler);
}

Player::Player(std::filesystem::path persistFile)
    : file_(std::move(persistFile)), list_{data::First, data::Second, data::Third, data::Fourth} {
    LoadInfo();
}

void Player::LoadInfo() {
    _info.Clear();
    dirty_ = false;
    // The callback decodes into a throwaway record just to tell `file_` whether the bytes are
    // usable. `_info` is filled further down, from the bytes that Load finally chose.
    auto loaded = file_.Load([](std::string_view bytes) {
        PlayerInfo probe;
        return PlayerInfoExtension::Decode(bytes, probe);
    });
    // A note alone is a warning. With a problem it is joined as "problem (note)", so the Recovered
    // and Lost branches log both in one line.
    if (!loaded.note.empty()) {
        if (loaded.problem.empty())
            km::Log::Warning(loaded.note);
        else
            loaded.problem += " (" + loaded.note + ")";
    }
    // Missing is the normal first start and stays quiet; Lost builds the same new record but logs
    // an error, because a save existed and could not be used.
    switch (loaded.state) {
        case SaveFile::LoadState::Missing:
            BuildNewRecord();
            break;
        case SaveFile::LoadState::Loaded:
            PlayerInfoExtension::Decode(loaded.bytes, _info);
            break;
        case SaveFile::LoadState::Recovered:
            km::Log::Errorf("{}; using {}", loaded.problem, file_.BackupPath().filename().string());
            PlayerInfoExtension::Decode(loaded.bytes, _info);
            // The bad file is gone: put the recovered record back in its place at once.
            Write();
            break;
        case SaveFile::LoadState::Lost:
            km::Log::Errorf("{}; no usable {}, starting a new record", loaded.problem,
                            file_.BackupPath().filename().string());
            BuildNewRecord();
            break;
    }
    // Runs after old and new records alike, so a common weapon added to the table later also
    // reaches players with an existing save.
    AddCommonWeapons();
}

void Player::BuildNewRecord() {
    _info.Clear();
    auto inUse = Map(_info.mutable_weaponsinuse());
    // Keys are weapon types, as in SetWeaponInUse: type 0 starts with weapon 81 and type 2 with
    // weapon 61.
    inUse.Set(0, 81);
    inUse.Set(2, 61);
    _info.set_hp(5);
    _info.set_coins(0);
    _info.set_shotgunrangeratio(1.0f);
    _info.set_dollars(0);
    _info.set_diamonds(0);
    _info.set_rewardadviews(0);
    _info.set_firstlogin(true);
    std::vector<int32_t> ids;
    for (const auto& e : inUse)
        ids.push_back(e.value());
    // Equipped weapons must also be owned. SetWeaponOwn saves, so a new record goes to disk here
    // even if AddCommonWeapons finds nothing to add.
    for (int32_t id : ids)
        SetWeaponOwn(id);
}

void Player::AddCommonWeapons() {
    TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) {
        km::Log::Error("Player: the table set is not loaded; common weapons not added");
        return;
    }
    auto map = weapons();
    bool added = false;
    for (const auto& row : tables->Weapon) {
        // Weapons already in the record are left alone; setting them again would turn an owned
        // weapon back to Inactive.
        if (row.isCommon > 0 && !map.Contains(row.id)) {
            map.Set(row.id, data::Inactive);
            added = true;
        }
    }
    // Saves only when an entry was added, so an ordinary start does not rewrite the file.
    if (added) Write();
}

// Leaves a blank record: the starting weapons and values of BuildNewRecord are not filled in here.
void Player::ClearInfo() {
    _info.Clear();
    Write();
}

// Scopes may nest, as they only count depth. With two nested scopes around five setters, nothing
// is written until the outer one ends, and then once. The player must outlive the scope.
Player::WriteScope::WriteScope(Player& player) : player_(player) {
    ++player_.scopeDepth_;
}

Player::WriteScope::~WriteScope() {
    // An inner scope, or one in which no setter asked for a write, ends without touching the file.
    if (--player_.scopeDepth_ > 0 || !player_.writeHeld_) return;
    // Cleared before Write() so the next scope starts with no write pending.
    player_.writeHeld_ = false;
    player_.Write();
}

// Inside a scope the result is true although nothing is on disk yet; a later failure shows up only
// in the log and in `dirty_`. Outside a scope the result tells whether the file was written.
bool Player::Write() {
    if (scopeDepth_ > 0) {
        writeHeld_ = true;
        return true;
    }
    // Counts attempts, so failed writes are included and held ones are not.
    ++writeCount_;
    std::string error;
    if (!file_.Write(PlayerInfoExtension::Encode(_info), error)) {
        km::Log::Errorf(
            "cannot save the player record ({}); kept in memory, written again at the next change", error);
        // The change stays in `_info`. The next setter saves the whole record anyway, and
        // FlushIfDirty can retry without waiting for one.
        dirty_ = true;
        return false;
    }
    dirty_ = false;
    km::Trace::Emit("save", kFileName);
    return true;
}

// Retries after a failed write and costs nothing otherwise. Changes held back by an open scope do
// not set `dirty_`, so true does not mean that those are on disk.
bool Player::FlushIfDirty() {
    if (!dirty_) return true;
    return Write();
}

// `op` is the calling method's name for the log line. A null result has already been logged, so
// callers just return their fallback.
TableData* Player::Tables(const char* op) const {
    TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) km::Log::Errorf("Player.{}: the table set is not loaded", op);
    return tables;
}

// Null covers both a missing table set and an unknown weapon, each with its own log line, so
// callers need no logging of their own.
const WeaponDefine* Player::WeaponRow(int32_t weaponId, const char* op) const {
    TableData* tables = Tables(op);
    if (!tables) return nullptr;
    const WeaponDefine* row = tables->GetWeaponByid(weaponId);
    if (!row) km::Log::Errorf("Player.{}: no Weapon row {}", op, weaponId);
    return row;
}

// ---- Plain values ----

void Player::SetHp(int32_t val) {
    // This and the other plain setters store the number as given, negative values included;
    // keeping it in range is up to the caller.
    _info.set_hp(val);
    Write();
}
void Player::SetCoins(int32_t val) {
    _info.set_coins(val);
    Write();
}
void Player::SetDollars(int32_t val) {
    _info.set_dollars(val);
    Write();
}
void Player::SetDiamonds(int32_t val) {
    _info.set_diamonds(val);
    Write();
}
void Player::SetRewardAdViews(int32_t val) {
    _info.set_rewardadviews(val);
    Write();
}
void Player::SetKeys(int32_t val) {
    _info.set_keys(val);
    Write();
}
void Player::SetBpAdCount(int32_t val) {
    _info.set_watchedadcount(val);
    Write();
}
void Player::SetCurMateSelect(int32_t mateId) {
    _info.set_curmateselect(mateId);
    Write();
}

// Until the first talent draw is counted, each call that reaches the cost in TalentNum row 1 gives
// the notice. With a cost of 10, setting 9, 10 and 12 gives it at 10 and again at 12, so the
// receiver must accept repeats.
void Player::SetTalentPoint(int32_t point) {
    _info.set_talentpoint(point);
    // Saved before the notice, so a handler that reads the player sees the new points.
    Write();
    if (_info.drawtalentcount() != 0) return;
    TableData* tables = DataManager::Instance().csvData.get();
    const TalentNumDefine* row = tables ? tables->GetTalentNumByID(1) : nullptr;
    if (!row) {
        km::Log::Error("Player.SetTalentPoint: no TalentNum row 1");
        return;
    }
    if (point >= row->costPoint) {
        auto& handler = GetState().talentEnoughPoint;
        // A set handler replaces the GMSExt call; the two never run for the same notice.
        if (handler) {
            handler();
        } else {
            GMSExt::OnFirstOpenTalentEnoughPoint();
        }
    }
}

void Player::SetTodayTime(const std::string& text) {
    _info.set_todaytime(text);
    Write();
}
void Player::SetTodayCount(int32_t n) {
    _info.set_todaycount(n);
    Write();
}
void Player::SetTodayUpgradeAdCount(int32_t n) {
    _info.set_todayupgradeadcount(n);
    Write();
}
void Player::SetGuideState(data::Guide guide) {
    _info.set_guide(guide);
    Write();
}
void Player::SetWeaponState(data::WeaponState state) {
    _info.set_csweaponstate(state);
    Write();
}
void Player::SetDungonRound(int32_t round) {
    _info.set_dungonround(round);
    Write();
}
void Player::SetDungonRefreshTime(int32_t t) {
    _info.set_dungonrefreshtime(t);
    Write();
}
void Player::SetDungonMapID(int32_t id) {
    _info.set_dungonmapid(id);
    Write();
}
void Player::SetDungonStandInfoID(int32_t id) {
    _info.set_dungonstandinfoid(id);
    Write();
}
void Player::SetLastDungonLevelCellInfoID(int32_t id) {
    _info.set_lastdungonlevelcellinfoid(id);
    Write();
}
void Player::SetDungonAdCount(int32_t n) {
    _info.set_dungonadcount(n);
    Write();
}
void Player::ClearDungonAdCount() {
    SetDungonAdCount(0);
}
void Player::SetNewArm(int32_t armId) {
    _info.set_armid(armId);
    Write();
}

// `ratio` is the base value without the talent bonus; passing the stored value back in would apply
// the bonus twice.
void Player::SetShotgunRangeRatio(float ratio) {
    // Stored first so that the plain ratio stands when the tables, talent 3 or a level in it are
    // missing.
    _info.set_shotgunrangeratio(ratio);
    TableData* tables = DataManager::Instance().csvData.get();
    const TalentDefine* talent = tables ? tables->GetTalentByID(3) : nullptr;
    if (talent) {
        const int32_t level = GetTalentSkills(talent->ID);
        if (level > 0) {
            const int64_t product = static_cast<int64_t>(level) * talent->increaseParam;
            // The bonus is in percent per level: level 2 with increaseParam 5 gives 10, so a ratio
            // of 1.0 is stored as 1.1.
            _info.set_shotgunrangeratio((static_cast<float>(product) * 0.01f + 1.0f) * ratio);
        }
    }
    Write();
}

// ---- Counters ----

void Player::AddDrawTalentCount() {
    // Once this count is no longer 0, SetTalentPoint stops giving its notice.
    _info.set_drawtalentcount(_info.drawtalentcount() + 1);
    Write();
}
void Player::AddDungonCostSniperBulletCount() {
    _info.set_dungoncostsniperbulletcount(_info.dungoncostsniperbulletcount() + 1);
    Write();
}
void Player::ClearDungonCostSniperBulletCount() {
    _info.set_dungoncostsniperbulletcount(0);
    Write();
}
void Player::AddDungonCostShootgunBulletCount() {
    _info.set_dungoncostshootgunbulletcount(_info.dungoncostshootgunbulletcount() + 1);
    Write();
}
void Player::ClearDungonCostShootgunBulletCount() {
    _info.set_dungoncostshootgunbulletcount(0);
    Write();
}

// ---- Keyed values ----

int32_t Player::GetLevelRewardGainCount(int32_t levelId) const {
    return Map(_info.levelrewards()).Get(levelId, 0);
}
void Player::SetLevelRewardGainCount(int32_t levelId, int32_t count) {
    Map(_info.mutable_levelrewards()).Set(levelId, count);
    Write();
}
int32_t Player::GetFragmentCounts(int32_t weaponId) const {
    return Map(_info.weaponfragments()).Get(weaponId, 0);
}
void Player::SetFragmentCounts(int32_t weaponId, int32_t count) {
    Map(_info.mutable_weaponfragments()).Set(weaponId, count);
    Write();
}
int32_t Player::GetTreasureState(int32_t weaponId) const {
    return Map(_info.treasurestates()).Get(weaponId, 0);
}
void Player::SetTreasureState(int32_t weaponId, int32_t state) {
    Map(_info.mutable_treasurestates()).Set(weaponId, state);
    Write();
}
int32_t Player::GetLevelKey(int32_t level) const {
    return Map(_info.levelkeys()).Get(level, 0);
}
// Tells a level whose stored value is 0 from one with no entry; GetLevelKey returns 0 for both.
bool Player::IsGetKey(int32_t level) const {
    return Map(_info.levelkeys()).Contains(level);
}
void Player::SetLevelKey(int32_t level, int32_t targetId) {
    Map(_info.mutable_levelkeys()).Set(level, targetId);
    Write();
}
int32_t Player::GetRestoreTimestamp(int32_t weaponId) const {
    return Map(_info.timestampofgetbullet()).Get(weaponId, 0);
}
void Player::OnBulletsRestore(int32_t weaponId, int32_t timestamp) {
    Map(_info.mutable_timestampofgetbullet()).Set(weaponId, timestamp);
    Write();
}
data::MateState Player::MateState(int32_t mateId) const {
    return Map(_info.matestates()).Get(mateId, data::MateCollecting);
}
void Player::SetMateState(int32_t mateId, data::MateState state) {
    Map(_info.mutable_matestates()).Set(mateId, state);
    Write();
}
int32_t Player::GetDungonBullet(int32_t weaponId) const {
    return Map(_info.dungonbullets()).Get(weaponId, 0);
}
void Player::SetDungonBullet(int32_t weaponId, int32_t bullet) {
    Map(_info.mutable_dungonbullets()).Set(weaponId, bullet);
    Write();
}
std::string Player::GetGunFactoryContents(int32_t cellId) const {
    return Map(_info.gunfactorys()).Get(cellId, std::string());
}
void Player::SetGunFactoryContents(int32_t cellId, const std::string& text) {
    Map(_info.mutable_gunfactorys()).Set(cellId, text);
    Write();
}
void Player::ClearGunFactoryContents(int32_t cellId) {
    auto map = Map(_info.mutable_gunfactorys());
    // An existing cell keeps its entry with empty text, and a missing one is not created.
    // GetGunFactoryContents returns empty text either way.
    if (map.Contains(cellId)) map.Set(cellId, std::string());
    Write();
}
int32_t Player::GetTalentSkills(int32_t talentId) const {
    return Map(_info.talentskills()).Get(talentId, 0);
}
void Player::AddTalentSkills(int32_t talentId) {
    auto map = Map(_info.mutable_talentskills());
    // A talent without an entry counts as 0, so its first call stores level 1.
    map.Set(talentId, map.Get(talentId, 0) + 1);
    Write();
}
int32_t Player::GetEquipmentFragments(int32_t equipmentId) const {
    return Map(_info.fragmentcollected()).Get(equipmentId, 0);
}
int32_t Player::GetTempEquipmentFragments(int32_t equipmentId) const {
    return Map(_info.tempfragments()).Get(equipmentId, 0);
}

// Adds to the lasting total and to the temporary count, each held within 0..maxFragmentCount on
// its own. With a maximum of 10, a total of 8 and a temporary count of 1, adding 5 gives 10 and 6:
// the temporary count grows by the amount asked for, not by what fitted the total. A negative
// addCount takes away, down to 0.
void Player::AddEquipmentFragments(int32_t equipmentId, int32_t addCount) {
    TableData* tables = Tables("AddEquipmentFragments");
    if (!tables) return;
    const MateEquipmentDefine* row = tables->GetMateEquipmentByID(equipmentId);
    if (!row) {
        km::Log::Errorf("Player.AddEquipmentFragments: no MateEquipment row {}", equipmentId);
        return;
    }
    auto collected = Map(_info.mutable_fragmentcollected());
    auto temp = Map(_info.mutable_tempfragments());
    if (!collected.Contains(equipmentId)) {
        collected.Set(equipmentId, 0);
        if (!temp.Contains(equipmentId)) temp.Set(equipmentId, 0);
    }
    const int32_t max = row->maxFragmentCount;
    collected.Set(equipmentId, Clamp(int64_t{collected.Get(equipmentId, 0)} + addCount, 0, max));
    temp.Set(equipmentId, Clamp(int64_t{GetTempEquipmentFragments(equipmentId)} + addCount, 0, max));
    Write();
}

void Player::ReleaseTempFragments(int32_t equipmentId) {
    // Remove reports whether there was an entry, so releasing twice does not write twice. The
    // lasting total is not touched.
    if (Map(_info.mutable_tempfragments()).Remove(equipmentId)) Write();
}

// Gives the ID of the mate whose set holds this piece once all its pieces are full, else -1. With
// three pieces of maximum 5, counts of 5, 5, 4 give -1 and 5, 5, 5 give the ID. The first mate
// listing the piece decides; later mates are not tried.
int32_t Player::CollectAllEquipment(int32_t equipmentId) const {
    TableData* tables = Tables("CollectAllEquipment");
    if (!tables) return -1;
    for (const auto& mate : tables->GameMate) {
        if (std::find(mate.equipments.begin(), mate.equipments.end(), equipmentId) == mate.equipments.end())
            continue;
        for (int32_t piece : mate.equipments) {
            const MateEquipmentDefine* row = tables->GetMateEquipmentByID(piece);
            if (!row) {
                km::Log::Errorf("Player.CollectAllEquipment: no MateEquipment row {}", piece);
                return -1;
            }
            if (GetEquipmentFragments(piece) < row->maxFragmentCount) return -1;
        }
        return mate.ID;
    }
    return -1;
}

int32_t Player::GetDayAdsWeapon(const std::string& date) const {
    return Map(_info.dayads()).Get(date, -1);
}
void Player::SetDayAdWeapon(const std::string& date, int32_t weaponId) {
    auto map = Map(_info.mutable_dayads());
    // A date not yet stored empties the map first, so only the latest day is kept and the record
    // does not grow day by day.
    if (!map.Contains(date)) map.Clear();
    map.Set(date, weaponId);
    Write();
}

// ---- Weapons ----

void Player::SetWeapon(int32_t weaponId, WeaponState state) {
    // Overwrites whatever state was there, so putting an owned weapon in stock ends its ownership.
    weapons().Set(weaponId, state);
    Write();
}
void Player::SetWeaponOwn(int32_t weaponId) {
    SetWeapon(weaponId, data::Own);
}
void Player::SetWeaponInStock(int32_t weaponId) {
    SetWeapon(weaponId, data::InStock);
}
bool Player::IsWeaponOwn(int32_t weaponId) const {
    const auto* e = Map(_info.weapons()).Find(weaponId);
    return e && e->value() == data::Own;
}
// A weapon without an entry is neither owned nor inactive: both checks return false for it.
bool Player::IsWeaponInactive(int32_t weaponId) const {
    const auto* e = Map(_info.weapons()).Find(weaponId);
    return e && e->value() == data::Inactive;
}
bool Player::IsOwnWeapon(int32_t weaponId) const {
    for (const auto& e : _info.weapons())
        if (e.key() == weaponId) return e.value() == data::Own;
    return false;
}
// Looks only at weapons that have an entry, not at the whole table; with no entries the answer is
// true.
bool Player::IsOwnAllWeapon() const {
    for (const auto& e : _info.weapons())
        if (e.value() != data::Own) return false;
    return true;
}

void Player::SetWeaponInUse(int32_t weaponId) {
    const WeaponDefine* row = WeaponRow(weaponId, "SetWeaponInUse");
    if (!row) return;
    // The slot comes from the table row, so the weapon replaces the one in use of its own type and
    // leaves other types alone. Ownership is not checked here.
    Map(_info.mutable_weaponsinuse()).Set(row->weaponType, weaponId);
    Write();
}
int32_t Player::GetWeaponInUse(int32_t weaponType) const {
    return Map(_info.weaponsinuse()).Get(weaponType, -1);
}
bool Player::IsWeaponInUse(int32_t weaponId) const {
    for (const auto& e : _info.weaponsinuse())
        if (e.value() == weaponId) return true;
    return false;
}

// Folds weapons sharing an originalId into one pair, in order of first appearance in the record.
// The pair keeps the greatest state number, so the numeric order of the WeaponState values decides
// the result.
std::vector<std::pair<int32_t, WeaponState>> Player::originalWeapons() const {
    std::vector<std::pair<int32_t, WeaponState>> result;
    TableData* tables = Tables("originalWeapons");
    if (!tables) return result;
    for (const auto& e : _info.weapons()) {
        const WeaponDefine* row = tables->GetWeaponByid(e.key());
        if (!row) {
            km::Log::Errorf("Player.originalWeapons: no Weapon row {}", e.key());
            continue;
        }
        auto it = std::find_if(result.begin(), result.end(),
                               [&](const auto& p) { return p.first == row->originalId; });
        if (it == result.end()) {
            result.emplace_back(row->originalId, e.value());
        } else if (e.value() > it->second) {
            it->second = e.value();
        }
    }
    return result;
}

// The pointer leads into the loaded table, so it must not be kept after that table is changed or
// replaced.
const WeaponDefine* Player::GetCommonWeaponByOriginalId(int32_t originalId) const {
    TableData* tables = Tables("GetCommonWeaponByOriginalId");
    if (!tables) return nullptr;
    for (const auto& row : tables->Weapon)
        if (row.originalId == originalId && row.isCommon > 0) return &row;
    return nullptr;
}

// Picks the first table row of the type and makes it owned and in use. The log line is written in
// either case; -1 means no row was found and nothing changed.
int32_t Player::SetDefaultWeaponDirectly(int32_t weaponType) {
    int32_t id = -1;
    if (TableData* tables = Tables("SetDefaultWeaponDirectly")) {
        for (const auto& row : tables->Weapon) {
            if (row.weaponType == weaponType) {
                id = row.id;
                break;
            }
        }
    }
    if (id != -1) {
        SetWeaponOwn(id);
        SetWeaponInUse(id);
    }
    km::Log::Errorf("Hey, there is no such type weapon in use: {}, so give you a default weapon: {}",
                    WeaponTypeName(weaponType), id);
    return id;
}

// ---- Bullet stock ----

int32_t Player::GetWeaponBulletCount(int32_t weaponId) {
    auto map = Map(_info.mutable_weaponsbullets());
    // A stored count is returned without needing the tables. Otherwise the first read stores a
    // full magazine, which is why this getter is not const; it does not save, so the new entry
    // reaches disk with the next write.
    if (const auto* e = map.Find(weaponId)) return e->value();
    const WeaponDefine* row = WeaponRow(weaponId, "GetWeaponBulletCount");
    if (!row) return 0;
    map.Set(weaponId, row->bulletLimit);
    return row->bulletLimit;
}

void Player::SetWeaponBulletCount(int32_t weaponId, int32_t val) {
    const WeaponDefine* row = WeaponRow(weaponId, "SetWeaponBulletCount");
    if (!row) return;
    // With a bulletLimit of 30, 45 is stored as 30 and -2 as 0.
    Map(_info.mutable_weaponsbullets()).Set(weaponId, Clamp(val, 0, row->bulletLimit));
    Write();
}

bool Player::IsFullBullets(int32_t weaponId) {
    TableData* tables = DataManager::Instance().csvData.get();
    // Looks the row up directly instead of through WeaponRow, so an unknown weapon gives a quiet
    // false.
    const WeaponDefine* row = tables ? tables->GetWeaponByid(weaponId) : nullptr;
    if (!row) return false;
    // A weapon with no stored count is full, since GetWeaponBulletCount starts it at the limit.
    return GetWeaponBulletCount(weaponId) >= row->bulletLimit;
}

// ---- The machine gun under upgrade ----

std::vector<const WeaponDefine*> Player::GetWeaponList() const {
    std::vector<const WeaponDefine*> list;
    TableData* tables = Tables("GetWeaponList");
    if (!tables) return list;
    for (const auto& row : tables->Weapon)
        if (row.isCommon > 0 && row.weaponType == 3) list.push_back(&row);
    // Positions in this list are the order ids used below. The stable sort keeps table order for
    // equal orderNum values, so the ids do not shift between calls.
    std::stable_sort(list.begin(), list.end(),
                     [](const WeaponDefine* a, const WeaponDefine* b) { return a->orderNum < b->orderNum; });
    return list;
}

// `orderId` is the 1-based place in the sorted list, not the orderNum value: with orderNum 10, 20
// and 30, order id 2 means the row with 20. Outside the list the result is -1.
int32_t Player::GetWeaponByOrderId(int32_t orderId) const {
    const auto list = GetWeaponList();
    if (orderId < 1 || static_cast<size_t>(orderId) > list.size()) return -1;
    return list[static_cast<size_t>(orderId - 1)]->id;
}

int32_t Player::GetWeaponProperty(data::PropertyOrder order) const {
    switch (order) {
        case data::First:
            return _info.firstproperty();
        case data::Second:
            return _info.secondproperty();
        case data::Third:
            return _info.thirdproperty();
        case data::Fourth:
            return _info.fourthproperty();
        default:
            return -1;
    }
}

void Player::SetWeaponProperty(data::PropertyOrder order, int32_t value) {
    switch (order) {
        case data::First:
            _info.set_firstproperty(value);
            break;
        case data::Second:
            _info.set_secondproperty(value);
            break;
        case data::Third:
            _info.set_thirdproperty(value);
            break;
        case data::Fourth:
            _info.set_fourthproperty(value);
            break;
        default:
            break;
    }
    // An unknown order changes no property, yet the record is still saved.
    Write();
}

// The weapon under upgrade gives its four stored values in `list_` order; another weapon gives one
// 0 per property of its row, and an unknown one an empty list.
std::vector<int32_t> Player::GetMaxPropertyIDs(int32_t weaponId) const {
    std::vector<int32_t> ids;
    if (IsUpgradeWeapon(weaponId)) {
        for (auto order : list_)
            ids.push_back(GetWeaponProperty(order));
        return ids;
    }
    if (const WeaponDefine* row = WeaponRow(weaponId, "GetMaxPropertyIDs"))
        ids.assign(row->properties.size(), 0);
    return ids;
}

// Copies the table's starting values over the four stored properties without saving, so the caller
// must write. An order id outside the list leaves them as they are.
void Player::InitWeaponProperData(int32_t orderId) {
    static constexpr const char* kError = "InitWeaponProperData:data exist error";
    const auto list = GetWeaponList();
    if (list.empty()) {
        km::Log::Error(kError);
        return;
    }
    if (orderId < 1 || static_cast<size_t>(orderId) > list.size()) return;
    const auto& props = list[static_cast<size_t>(orderId - 1)]->properties;
    if (props.size() != 4) km::Log::Error(kError);
    // A row with fewer than four values gives 0 for the missing ones.
    auto at = [&](size_t i) { return i < props.size() ? props[i] : 0; };
    _info.set_firstproperty(at(0));
    _info.set_secondproperty(at(1));
    _info.set_thirdproperty(at(2));
    _info.set_fourthproperty(at(3));
}

void Player::SetCurUpgradeWeapon(int32_t orderId) {
    // Choosing the weapon already under upgrade must do nothing, or InitWeaponProperData would
    // reset the properties raised so far.
    if (GetWeaponByOrderId(orderId) == UpgradeingWeapon()) return;
    InitWeaponProperData(orderId);
    _info.set_upgradeorderid(orderId);
    // SetWeaponState saves, so the properties and order id are set before it; otherwise that save
    // could pair the new state with the previous weapon's data.
    SetWeaponState(data::Inactive);
    Write();
}

// ---- Lists and the dungeon ----

void Player::SetGuideInfo(int32_t lv) {
    // Appends without a duplicate check, unlike the cell lists below, so a repeated level is
    // stored again.
    _info.add_guidelvs(lv);
    Write();
}
void Player::SetDungonPassedCells(int32_t cellIndex) {
    // The list is used as a set: a cell entered twice is stored once.
    if (!Contains(_info.dungonpassedcells(), cellIndex)) _info.add_dungonpassedcells(cellIndex);
    Write();
}
void Player::SetDungonBrokenCells(int32_t cellIndex) {
    if (!Contains(_info.dungonbrokencells(), cellIndex)) _info.add_dungonbrokencells(cellIndex);
    Write();
}
void Player::ClearDungonPassedCells() {
    _info.clear_dungonpassedcells();
    Write();
}
void Player::ClearDungonBrokenCells() {
    _info.clear_dungonbrokencells();
    Write();
}

// Starts the bullet map afresh with the owned weapons at 0. If 81 and 61 are owned and the map
// holds 81:7 and 12:3, the result is 81:0 and 61:0.
void Player::ResetDungonBullet() {
    auto bullets = GetDungonBullets();
    bullets.Clear();
    for (const auto& e : _info.weapons())
        if (e.value() == data::Own) bullets.Set(e.key(), 0);
    Write();
}

// Adds owned weapons that are missing and keeps existing counts: from the same start the result is
// 81:7, 12:3 and 61:0.
void Player::SyncDungonOwnGun() {
    auto bullets = GetDungonBullets();
    for (const auto& e : _info.weapons())
        if (e.value() == data::Own && !bullets.Contains(e.key())) bullets.Set(e.key(), 0);
    Write();
}

// Sets the counts to 0 but keeps the keys, so a later SyncDungonOwnGun does not see these weapons
// as missing.
void Player::ClearDungonOwnGun() {
    for (auto& e : *_info.mutable_dungonbullets())
        e.set_value(0);
    Write();
}

// Only types 0 and 2 have a field; another type stores nothing.
void Player::SetDungonUsedWeapon(int32_t type, int32_t weaponId) {
    if (type == 0) {
        _info.set_dungonusedsniper(weaponId);
    } else if (type == 2) {
        _info.set_dungonusedshootgun(weaponId);
    }
    Write();
}

int32_t Player::GetDungonUsedWeapon(int32_t type) const {
    // Any type other than 0 reads the second field, so callers should pass just 0 or 2.
    return type == 0 ? _info.dungonusedsniper() : _info.dungonusedshootgun();
}

void Player::ResetDungonUsedGun() {
    // Weapon 1 is the starting choice for type 0 and weapon 23 for type 2.
    _info.set_dungonusedsniper(1);
    _info.set_dungonusedshootgun(23);
    Write();
}

// ---- Store items ----

bool Player::IapItem(int32_t index) const {
    // Items are numbered from 1 to 3; any other index reads as not obtained.
    switch (index) {
        case 1:
            return _info.iapitem1();
        case 2:
            return _info.iapitem2();
        case 3:
            return _info.iapitem3();
        default:
            return false;
    }
}

void Player::SetIapItem(int32_t index, bool isGet) {
    switch (index) {
        case 1:
            _info.set_iapitem1(isGet);
            break;
        case 2:
            _info.set_iapitem2(isGet);
            break;
        case 3:
            _info.set_iapitem3(isGet);
            break;
        default:
            // An unknown index is logged and changes no flag, though the write below still
            // happens.
            km::Log::Errorf("can not found this iapItem{}", index);
            break;
    }
    Write();
}

}  // namespace corvane
