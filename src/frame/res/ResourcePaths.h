#pragma once
// Every built-in resource path the code names, in one place. content/resource-paths.json holds
// the same list for the content checker, which reports each path the content lacks (and a
// document of another kind); a test keeps the two equal. Add a path here and there together.
//
// Paths built from table fields are listed as patterns: "{Table.field}" stands for the field's
// value in each row of the table (rows with an empty value name no resource).

#include <string_view>

namespace ResourcePaths {

// The start-up screens.
inline constexpr std::string_view LoadingPanel_EN = "UnPack/LoadingPanel_EN";  // the splash panel
inline constexpr std::string_view LoadingRoot = "UnPack/LoadingRoot";          // the loading curtain
inline constexpr std::string_view QuitRootPaneNew = "UnPack/QuitRootPaneNew";  // the quit dialog
inline constexpr std::string_view GameRootNew = "UnPack/GameRootNew";          // the menu root
// The dungeon map the menu scene opens while a dungeon expedition is under way.
inline constexpr std::string_view DungonCanvas = "Prefabs/UI/DungonCanvas";
// The error panel start-up shows when the install or the table load failed.
inline constexpr std::string_view RoomIsFullRoot = "UnPack/RoomIsFullRoot";
// The shared toasts and tips, the stamina gain screen and the ad notices.
inline constexpr std::string_view TipPurchase = "UnPack/TipPurchase";
inline constexpr std::string_view AlertTips = "Unpack/AlertTips";
inline constexpr std::string_view PhysicalVauleCountDownNew = "UnPack/PhysicalVauleCountDownNew";
inline constexpr std::string_view InterstitialEnterTip = "UnPack/InterstitialEnterTip";
inline constexpr std::string_view AdExhibitionUI = "Unpack/AdExhibitionUI";
// The shooting rig and the miss object behind the targets.
inline constexpr std::string_view ShootScene = "UnPack/ShootScene";
inline constexpr std::string_view MissingFire = "UnPack/MissingFire";
// The arrow's trail effect, kept per arrow state by the effect cache.
inline constexpr std::string_view ArrowEffectTrail = "Prefabs/Effect/Arrow_Effect_Trail";
// The battle's screens: the level carousel overlay, the target-practice HUD, the dungeon HUD, the
// practice HUD and the shoot-root screen.
inline constexpr std::string_view LevelSelecter = "UnPack/LevelSelecter";
inline constexpr std::string_view ShootRootPanelCompared = "UnPack/ShootRootPanelCompared";
inline constexpr std::string_view DungonShootRootPanel = "Prefabs/UI/DungonShootRootPanel";
inline constexpr std::string_view PracticeShootRoot = "UnPack/Dungeon/PracticeShootRoot";
// The practice view's pause panel and relive offer.
inline constexpr std::string_view PausePanelCS = "UnPack/PausePanelCS";
inline constexpr std::string_view RelivePanel = "UnPack/Dungeon/RelivePanel";
inline constexpr std::string_view ShootRoot = "UnPack/ShootRoot";
// Distance signs "Prefabs/Targets/cmsdistancesign@<d>" for d = 30, 50, ..., 130; the content has
// the first two (a missing one gives an empty entry).
inline constexpr std::string_view DistanceSign30 = "Prefabs/Targets/cmsdistancesign@30";
inline constexpr std::string_view DistanceSign50 = "Prefabs/Targets/cmsdistancesign@50";
// The level entry panel, the rating prompts (the dungeon screens' two layouts).
inline constexpr std::string_view LeveLEnterInfo = "UnPack/LeveLEnterInfo";
inline constexpr std::string_view EvaluationOfPromptNew = "UnPack/EvaluationOfPromptNew";
inline constexpr std::string_view DungeonEvaluationOfPrompt = "UnPack/Dungeon/EvaluationOfPrompt";
inline constexpr std::string_view DungeonPorTraitEvaluationOfPrompt =
    "UnPack/DungeonPorTrait/EvaluationOfPrompt";
// The result screen (spelled with a small p), its reward mark, and the weapon award and slot
// machine screens it opens.
inline constexpr std::string_view BattleResultPanel = "Unpack/BattleResultPanel";
inline constexpr std::string_view BattleResultItem = "UnPack/BattleResultItem";
inline constexpr std::string_view ModelShowPanel = "UnPack/ModelShowPanel";
inline constexpr std::string_view SlotMachine = "UnPack/SlotMachine";
// The slot machine's reward popup and the reward cell it shows.
inline constexpr std::string_view SlotMachineReward = "UnPack/SlotMachineReward";
inline constexpr std::string_view RewardBoxItem = "UnPack/RewardBoxItem";
// The reward box screen (only the developer scene "RewardBoxTest" opens it).
inline constexpr std::string_view RewardBox = "UnPack/RewardBox";
// The gain-weapon screen every weapon screen opens for a weapon just obtained.
inline constexpr std::string_view Gain_weaponNew = "UnPack/Gain_weaponNew";
// The floating damage number.
inline constexpr std::string_view DamageText = "UnPack/DamageText";
inline constexpr std::string_view ShadowPlane = "UnPack/ShadowPlane";  // the plane shadow
// The menu's tab bar, the got-item overlay with its mate icons, and the screens the menu leaves
// for: the ad-free weapon packs and the talent screen.
inline constexpr std::string_view UIBookMarkPanel = "Prefabs/UI/UIBookMarkPanel";
inline constexpr std::string_view UIGetTips = "UnPack/UIGetTips";
inline constexpr std::string_view MateIconAtlas = "SpriteAtlas/MateIcon";
inline constexpr std::string_view AdBlockPanel = "UnPack/AdBlockPanel";
inline constexpr std::string_view TalentCanvas = "Prefabs/UI/TalentCanvas";
// The menu's level map, its level cell and the regional gift panel a cell may open.
inline constexpr std::string_view ChallengeMap = "UnPack/Challenge_Map";
inline constexpr std::string_view MapItem = "UnPack/MapItem";
inline constexpr std::string_view GiveGiftsPanel = "UnPack/GiveGiftsPanel";
// The screens the level selecter's ad-reward and weapon-shop buttons open.
inline constexpr std::string_view AdRewardPanel = "UnPack/AdRewardPanel";
inline constexpr std::string_view BackpackPanelNew = "UnPack/BackpackPanelNew";
// The backpack's weapon cell, and the cell of its tabbed form (which no code of the game opens).
inline constexpr std::string_view BackpackItem = "UnPack/BackpackItem";
inline constexpr std::string_view BackpackItemNew = "UnPack/BackpackItemNew";
// The weapon shop (opened by a developer scene only) and its weapon cell.
inline constexpr std::string_view ShopPanel = "Unpack/ShopPanel";
inline constexpr std::string_view Weapon_Item = "UnPack/Weapon_Item";
// The wave HUD's edge arrow and track sign, and the key that flies into the key counter.
inline constexpr std::string_view EnterArrow = "Unpack/EnterArrow";
inline constexpr std::string_view TargetSign = "Unpack/targetSign";
inline constexpr std::string_view LevelKey = "UnPack/Key";

// The in-scene settlements the shooting view opens at a match end.
inline constexpr std::string_view FailPanel = "UnPack/FailPanel";
inline constexpr std::string_view SettlePanelOfWinNew = "UnPack/SettlePanelOfWinNew";
inline constexpr std::string_view SettlePanelOfCrown = "UnPack/SettlePanelOfCrown";
inline constexpr std::string_view SettlePanelOfCrownStar = "UnPack/SettlePanelOfCrownStar";
inline constexpr std::string_view CountDowSettle = "UnPack/CountDowSettle";
inline constexpr std::string_view DungonSettlePanel = "Prefabs/UI/DungonSettlePanel";

// The effects of the bursting targets: the gold burst of a monster's death and the wood
// splinters of a breakable part.
inline constexpr std::string_view GoldExplodEffect = "Prefabs/Effect/GoldExplodEffect";
inline constexpr std::string_view WoodBreakEffect = "Prefabs/Effect/WoodBreakEffect";

// The guide edition's tutorial: the guide panel, its character and the pointing finger.
inline constexpr std::string_view Guide = "UnPack/Guide";
inline constexpr std::string_view GuideCharacter = "Prefabs/Obstacle/Woman_Warrior 1";
inline constexpr std::string_view FingerGuide = "UnPack/FingerGuide";

// The treasure boxes' opening screen.
inline constexpr std::string_view TreasureCanvas = "UnPack/TreasureCanvas";

struct Path {
    std::string_view path;
    std::string_view kind;  // the document's "type"
};

// The equipment material variants RendererGather loads: "<kind folder>/<EquipType>_<Material_Feature>".
inline constexpr Path kPaths[] = {
    {LoadingPanel_EN, "template"},
    {LoadingRoot, "template"},
    {QuitRootPaneNew, "template"},
    {GameRootNew, "template"},
    {UIBookMarkPanel, "template"},
    {UIGetTips, "template"},
    {MateIconAtlas, "atlas"},
    {AdBlockPanel, "template"},
    {TalentCanvas, "template"},
    {RoomIsFullRoot, "template"},
    {TipPurchase, "template"},
    {AlertTips, "template"},
    {PhysicalVauleCountDownNew, "template"},
    {InterstitialEnterTip, "template"},
    {AdExhibitionUI, "template"},
    {DungonCanvas, "template"},
    {ShootScene, "template"},
    {MissingFire, "template"},
    {ArrowEffectTrail, "template"},
    {LevelSelecter, "template"},
    {ShootRootPanelCompared, "template"},
    {DungonShootRootPanel, "template"},
    {PracticeShootRoot, "template"},
    {PausePanelCS, "template"},
    {RelivePanel, "template"},
    {ShootRoot, "template"},
    {DistanceSign30, "template"},
    {DistanceSign50, "template"},
    {DamageText, "template"},
    {ShadowPlane, "template"},
    {EnterArrow, "template"},
    {TargetSign, "template"},
    {LevelKey, "template"},
    {LeveLEnterInfo, "template"},
    {EvaluationOfPromptNew, "template"},
    {DungeonEvaluationOfPrompt, "template"},
    {BattleResultPanel, "template"},
    {BattleResultItem, "template"},
    {ModelShowPanel, "template"},
    {SlotMachine, "template"},
    {SlotMachineReward, "template"},
    {RewardBoxItem, "template"},
    {ChallengeMap, "template"},
    {MapItem, "template"},
    {GiveGiftsPanel, "template"},
    {AdRewardPanel, "template"},
    {BackpackPanelNew, "template"},
    {FailPanel, "template"},
    {SettlePanelOfWinNew, "template"},
    {SettlePanelOfCrown, "template"},
    {SettlePanelOfCrownStar, "template"},
    {CountDowSettle, "template"},
    {DungonSettlePanel, "template"},
    {GoldExplodEffect, "template"},
    {WoodBreakEffect, "template"},
    {"Prefabs/Arm/Arm_PBR", "material"},
    {"Prefabs/Arm/Arm_MOBILESPEC", "material"},
    {"Prefabs/Arm/Arm_MOBILEDIFF", "material"},
    {"Prefabs/Weapon/Weapon_PBR", "material"},
    {"Prefabs/Weapon/Weapon_MOBILESPEC", "material"},
    {"Prefabs/Weapon/Weapon_MOBILEDIFF", "material"},
    {"Prefabs/Arrow/Arrow_PBR", "material"},
    {"Prefabs/Arrow/Arrow_MOBILESPEC", "material"},
    {"Prefabs/Arrow/Arrow_MOBILEDIFF", "material"},
    {"Prefabs/Crosshairs/Crosshair_PBR", "material"},
    {"Prefabs/Crosshairs/Crosshair_MOBILESPEC", "material"},
    {"Prefabs/Crosshairs/Crosshair_MOBILEDIFF", "material"},
    {"Prefabs/BlankWeapon_PBR", "material"},
    {"Prefabs/BlankWeapon_MOBILESPEC", "material"},
    {"Prefabs/BlankWeapon_MOBILEDIFF", "material"},
    // The in-battle weapon bar: its panel and the panel's two item templates, the buy-bullets and
    // dungeon bullet panels an item opens, the pictures of the sample weapons and the grade
    // letters (shooting/hud/WeaponBarRes.h builds these two from the id and the grade).
    {"UnPack/WeaponSystermNew", "template"},
    {"UnPack/WeaponItem", "template"},
    {"UnPack/WeaponItemDungon", "template"},
    {"UnPack/BuyBulletsPanel", "template"},
    {"Prefabs/UI/DungonBulletsPanel", "template"},
    {"Weapon/WeaponDiagram/1", "template"},
    {"Weapon/WeaponDiagram/23", "template"},
    {"Weapon/WeaponDiagram/31", "template"},
    {"Weapon/WeaponDiagram/39", "template"},
    {"Weapon/WeaponDiagram/41", "template"},
    {"Weapon/WeaponDiagram/61", "template"},
    {"Weapon/WeaponDiagram/62", "template"},
    {"Weapon/WeaponDiagram/63", "template"},
    {"Weapon/WeaponDiagram/81", "template"},
    {"Weapon/WeaponDiagram/82", "template"},
    {"Weapon/WeaponDiagram/83", "template"},
    {"Weapon/WeaponDiagram/101", "template"},
    {"Weapon/WeaponDiagram/102", "template"},
    {"Weapon/WeaponDiagram/201", "template"},
    {"Weapon/WeaponDiagram/301", "template"},
    {"Weapon/WeaponLevel/C", "template"},
    {"Weapon/WeaponLevel/B", "template"},
    {"Weapon/WeaponLevel/A", "template"},
    {"Weapon/WeaponLevel/S", "template"},
    {"Weapon/WeaponLevel/SS", "template"},
    {"Weapon/WeaponLevel/SSS", "template"},
    // The level-entry lottery's pictures (rewards/RandomDrawManager.h builds the paths from the
    // item ids): the result pictures of its weapons and buffs and the roller strip's pictures.
    {"Weapon/WeaponDiagram/65", "template"},
    {"Weapon/WeaponDiagram/66", "template"},
    {"Weapon/WeaponDiagram/67", "template"},
    {"Weapon/WeaponDiagram/69", "template"},
    {"Weapon/WeaponDiagram/71", "template"},
    {"Weapon/WeaponDiagram/86", "template"},
    {"Weapon/WeaponDiagram/92", "template"},
    {"Weapon/WeaponDiagram/93", "template"},
    {"Weapon/WeaponDiagram/95", "template"},
    {"Weapon/WeaponDiagram/96", "template"},
    {"Weapon/WeaponDiagram/100", "template"},
    {"Weapon/WeaponDiagram/200", "template"},
    {"Weapon/WeaponRoller/65", "template"},
    {"Weapon/WeaponRoller/66", "template"},
    {"Weapon/WeaponRoller/67", "template"},
    {"Weapon/WeaponRoller/69", "template"},
    {"Weapon/WeaponRoller/71", "template"},
    {"Weapon/WeaponRoller/86", "template"},
    {"Weapon/WeaponRoller/92", "template"},
    {"Weapon/WeaponRoller/93", "template"},
    {"Weapon/WeaponRoller/95", "template"},
    {"Weapon/WeaponRoller/96", "template"},
    {"Weapon/WeaponRoller/100New", "template"},
    {"Weapon/WeaponRoller/200New", "template"},
    {"Weapon/WeaponRoller/100", "template"},
    {"Weapon/WeaponRoller/200", "template"},
    {"Weapon/WeaponRoller/300", "template"},
    {"Weapon/WeaponRoller/301", "template"},
    {"Weapon/WeaponRoller/302", "template"},
    // The guide edition's tutorial.
    {Guide, "template"},
    {GuideCharacter, "template"},
    {FingerGuide, "template"},
    // The pictures of the rest of the two show orders (weapons/WeaponRules.h builds the path).
    {"Weapon/WeaponDiagram/64", "template"},
    {"Weapon/WeaponDiagram/68", "template"},
    {"Weapon/WeaponDiagram/70", "template"},
    {"Weapon/WeaponDiagram/84", "template"},
    {"Weapon/WeaponDiagram/85", "template"},
    {"Weapon/WeaponDiagram/87", "template"},
    {"Weapon/WeaponDiagram/88", "template"},
    {"Weapon/WeaponDiagram/89", "template"},
    {"Weapon/WeaponDiagram/90", "template"},
    {"Weapon/WeaponDiagram/91", "template"},
    {"Weapon/WeaponDiagram/94", "template"},
    {Gain_weaponNew, "template"},
    // The ad-reward panel's carousel and models, the practice hub's gift-pack store, the store
    // screens' clips and the pictures of the gift packs' weapons.
    {"UnPack/ItemDisplayedContent", "template"},
    {"UnPack/Dungeon/IapPanel", "template"},
    {"UnPack/Anim/PurchaseSuccessAni", "clip"},
    {"UnPack/Anim/RestorePanelAni", "clip"},
    {"Weapon/WeaponPrefabUnlock/94", "template"},
    {"Weapon/WeaponPrefabUnlock/70", "template"},
    {"Weapon/WeaponPrefabUnlock/92", "template"},
    {"Weapon/WeaponPrefabUnlock/93", "template"},
    {"Weapon/WeaponPrefabUnlock/95", "template"},
    {"Weapon/WeaponPrefabUnlock/96", "template"},
    {"Weapon/WeaponPrefabUnlock/69", "template"},
    {"Weapon/WeaponPrefabUnlock/71", "template"},
    {"Weapon/WeaponDiagram/7", "template"},
    {"Weapon/WeaponDiagram/14", "template"},
    {"Weapon/WeaponDiagram/17", "template"},
    {"Weapon/WeaponDiagram/21", "template"},
    {"Weapon/WeaponDiagram/22", "template"},
    {"Weapon/WeaponDiagram/24", "template"},
    {"Weapon/WeaponDiagram/25", "template"},
    {"Weapon/WeaponDiagram/26", "template"},
    {"Weapon/WeaponDiagram/27", "template"},
    {"Weapon/WeaponDiagram/28", "template"},
    {"Weapon/WeaponDiagram/29", "template"},
    {"Weapon/WeaponDiagram/30", "template"},
    {"Weapon/WeaponDiagram/32", "template"},
    {"Weapon/WeaponDiagram/33", "template"},
    {"Weapon/WeaponDiagram/34", "template"},
    {"Weapon/WeaponDiagram/36", "template"},
    {"Weapon/WeaponDiagram/37", "template"},
    {"Weapon/WeaponDiagram/38", "template"},
    // The backpack's cell and its weapon models, one per id of the two show orders
    // (weapons/backpack/BackpackPanelMgr.h builds the model path from the id).
    {BackpackItem, "template"},
    {BackpackItemNew, "template"},
    {"Weapon/WeaponPrefabBackpack/81", "template"},
    {"Weapon/WeaponPrefabBackpack/82", "template"},
    {"Weapon/WeaponPrefabBackpack/83", "template"},
    {"Weapon/WeaponPrefabBackpack/84", "template"},
    {"Weapon/WeaponPrefabBackpack/85", "template"},
    {"Weapon/WeaponPrefabBackpack/86", "template"},
    {"Weapon/WeaponPrefabBackpack/87", "template"},
    {"Weapon/WeaponPrefabBackpack/88", "template"},
    {"Weapon/WeaponPrefabBackpack/89", "template"},
    {"Weapon/WeaponPrefabBackpack/90", "template"},
    {"Weapon/WeaponPrefabBackpack/91", "template"},
    {"Weapon/WeaponPrefabBackpack/92", "template"},
    {"Weapon/WeaponPrefabBackpack/93", "template"},
    {"Weapon/WeaponPrefabBackpack/94", "template"},
    {"Weapon/WeaponPrefabBackpack/95", "template"},
    {"Weapon/WeaponPrefabBackpack/96", "template"},
    {"Weapon/WeaponPrefabBackpack/61", "template"},
    {"Weapon/WeaponPrefabBackpack/62", "template"},
    {"Weapon/WeaponPrefabBackpack/63", "template"},
    {"Weapon/WeaponPrefabBackpack/64", "template"},
    {"Weapon/WeaponPrefabBackpack/65", "template"},
    {"Weapon/WeaponPrefabBackpack/66", "template"},
    {"Weapon/WeaponPrefabBackpack/67", "template"},
    {"Weapon/WeaponPrefabBackpack/68", "template"},
    {"Weapon/WeaponPrefabBackpack/69", "template"},
    {"Weapon/WeaponPrefabBackpack/70", "template"},
    {"Weapon/WeaponPrefabBackpack/71", "template"},
    // The dungeon map's item templates and the panels its cells open
    // (the battle entry and the gun factory are skeletons so far).
    {"Prefabs/UI/DungonBossAwardItem", "template"},
    {"Prefabs/UI/DungonOwnWeaponItem", "template"},
    {"Prefabs/UI/DungonLeveLEnter", "template"},
    {"Prefabs/UI/DungonWeaponPanel", "template"},
    {"UnPack/Sprites/icon_ad", "sprite"},
    // The unlock screens (2D screen, its batch cell, the developer scene's result panel) and the
    // unlock models of the rest of the two show orders.
    {"UnPack/UnlockPanel", "template"},
    {"UnPack/UnLockItem", "template"},
    {"UnPack/UnlockTestResult", "template"},
    {"Weapon/WeaponPrefabUnlock/61", "template"},
    {"Weapon/WeaponPrefabUnlock/62", "template"},
    {"Weapon/WeaponPrefabUnlock/63", "template"},
    {"Weapon/WeaponPrefabUnlock/64", "template"},
    {"Weapon/WeaponPrefabUnlock/65", "template"},
    {"Weapon/WeaponPrefabUnlock/66", "template"},
    {"Weapon/WeaponPrefabUnlock/67", "template"},
    {"Weapon/WeaponPrefabUnlock/68", "template"},
    {"Weapon/WeaponPrefabUnlock/81", "template"},
    {"Weapon/WeaponPrefabUnlock/82", "template"},
    {"Weapon/WeaponPrefabUnlock/83", "template"},
    {"Weapon/WeaponPrefabUnlock/84", "template"},
    {"Weapon/WeaponPrefabUnlock/85", "template"},
    {"Weapon/WeaponPrefabUnlock/86", "template"},
    {"Weapon/WeaponPrefabUnlock/87", "template"},
    {"Weapon/WeaponPrefabUnlock/88", "template"},
    {"Weapon/WeaponPrefabUnlock/89", "template"},
    {"Weapon/WeaponPrefabUnlock/90", "template"},
    {"Weapon/WeaponPrefabUnlock/91", "template"},
    // The weapon shop, its cell and clip, and per id of the two show orders its model and cell
    // icon (weapons/shop/ builds both paths from the id).
    {ShopPanel, "template"},
    {Weapon_Item, "template"},
    {"UnPack/Anim/Unlock_New", "clip"},
    {"Weapon/WeaponPrefabShop/81", "template"},
    {"Weapon/WeaponPrefabShop/82", "template"},
    {"Weapon/WeaponPrefabShop/83", "template"},
    {"Weapon/WeaponPrefabShop/84", "template"},
    {"Weapon/WeaponPrefabShop/85", "template"},
    {"Weapon/WeaponPrefabShop/86", "template"},
    {"Weapon/WeaponPrefabShop/87", "template"},
    {"Weapon/WeaponPrefabShop/88", "template"},
    {"Weapon/WeaponPrefabShop/89", "template"},
    {"Weapon/WeaponPrefabShop/90", "template"},
    {"Weapon/WeaponPrefabShop/91", "template"},
    {"Weapon/WeaponPrefabShop/92", "template"},
    {"Weapon/WeaponPrefabShop/93", "template"},
    {"Weapon/WeaponPrefabShop/94", "template"},
    {"Weapon/WeaponPrefabShop/95", "template"},
    {"Weapon/WeaponPrefabShop/96", "template"},
    {"Weapon/WeaponPrefabShop/61", "template"},
    {"Weapon/WeaponPrefabShop/62", "template"},
    {"Weapon/WeaponPrefabShop/63", "template"},
    {"Weapon/WeaponPrefabShop/64", "template"},
    {"Weapon/WeaponPrefabShop/65", "template"},
    {"Weapon/WeaponPrefabShop/66", "template"},
    {"Weapon/WeaponPrefabShop/67", "template"},
    {"Weapon/WeaponPrefabShop/68", "template"},
    {"Weapon/WeaponPrefabShop/69", "template"},
    {"Weapon/WeaponPrefabShop/70", "template"},
    {"Weapon/WeaponPrefabShop/71", "template"},
    {"WeaponIcon/81", "template"},
    {"WeaponIcon/82", "template"},
    {"WeaponIcon/83", "template"},
    {"WeaponIcon/84", "template"},
    {"WeaponIcon/85", "template"},
    {"WeaponIcon/86", "template"},
    {"WeaponIcon/87", "template"},
    {"WeaponIcon/88", "template"},
    {"WeaponIcon/89", "template"},
    {"WeaponIcon/90", "template"},
    {"WeaponIcon/91", "template"},
    {"WeaponIcon/92", "template"},
    {"WeaponIcon/93", "template"},
    {"WeaponIcon/94", "template"},
    {"WeaponIcon/95", "template"},
    {"WeaponIcon/96", "template"},
    {"WeaponIcon/61", "template"},
    {"WeaponIcon/62", "template"},
    {"WeaponIcon/63", "template"},
    {"WeaponIcon/64", "template"},
    {"WeaponIcon/65", "template"},
    {"WeaponIcon/66", "template"},
    {"WeaponIcon/67", "template"},
    {"WeaponIcon/68", "template"},
    {"WeaponIcon/69", "template"},
    {"WeaponIcon/70", "template"},
    {"WeaponIcon/71", "template"},
    // The treasure boxes' opening screen.
    {TreasureCanvas, "template"},
    // The dungeon map editor's cell (a developer scene).
    {"Prefabs/UI/DungonCellTest", "template"},
    // The reward box screen, its box effect and the picture of the special box's weapon.
    {RewardBox, "template"},
    {"Prefabs/Effect/Fx_Box", "template"},
    {"Weapon/WeaponDiagram/11", "template"},
    // The actual-combat rooms: the route set a room clones, its door clip and sound, the item
    // tip, the floating item label and its clip, and the item icons.
    {"PathNode/PathPointnew", "template"},
    {"PathNode/DoorOpenAni", "clip"},
    {"Sound/tiemen", "audio"},
    {"UnPack/Dungeon/ItemTips", "template"},
    {"Prefabs/Effect/ItemTips", "template"},
    {"Prefabs/Effect/FloatTextAni", "clip"},
    {"UI/ItemIconAtlas", "atlas"},
    // The practice hub: its screen and clip, the carousel point and the practice machine guns'
    // models, the upgrade effect, the purchase and result panels.
    {"UnPack/Dungeon/PracticeMainPanelVertical", "template"},
    {"UnPack/Anim/PracticeMainEnterAni", "clip"},
    {"UnPack/Dungeon/WeaponPoint", "template"},
    {"Weapon/DungeonWeapon/Thresher M101", "template"},
    {"Weapon/DungeonWeapon/Thresher M102", "template"},
    {"UnPack/FX/fx_ui_weapon_light_lizi", "template"},
    {"UnPack/Dungeon/OnPurchaseSuccess", "template"},
    {"Unpack/Dungeon/BattleResultPanelVertical", "template"},
    // The gift weapons' pictures, the gift pop-up's clip and the practice hub's attribute cell with
    // its advert clip (the cell stands alone in a developer template).
    {"Weapon/WeaponDiagram/2", "template"},
    {"Weapon/WeaponDiagram/16", "template"},
    {"UnPack/Anim/GiveGiftsPanelAni", "clip"},
    {"UnPack/Dungeon/WeaponAttributeItem", "template"},
    {"UnPack/Anim/AdBtnAnimation", "clip"},
};

struct TablePath {
    std::string_view pattern;
    std::string_view table;
    std::string_view field;
    std::string_view kind;
};

inline constexpr TablePath kTablePaths[] = {
    // Equipment templates (the equipment loader's folders).
    {"Prefabs/Arm/{Arm.prefabName}", "Arm", "prefabName", "template"},
    {"Prefabs/Weapon/{WeaponRes.prefabName}", "WeaponRes", "prefabName", "template"},
    {"Prefabs/Arrow/{Arrow.prefabName}", "Arrow", "prefabName", "template"},
    {"Prefabs/Crosshairs/{Weapon.crosshair}", "Weapon", "crosshair", "template"},
    // A projectile's hit effect.
    {"Prefabs/Effect/{Arrow.hitEffect}", "Arrow", "hitEffect", "template"},
    {"Prefabs/{Weapon.srcName}", "Weapon", "srcName", "template"},
    // Sound clips (the sound loader's folder).
    {"Sound/{Sound.name}", "Sound", "name", "audio"},
    // Target templates and their control, hit and death clips (the target spawn's folders).
    {"Prefabs/Targets/{TargetData.ResourceName}", "TargetData", "ResourceName", "template"},
    {"Prefabs/AnimationClips/{TargetData.CtrlAniFileName}", "TargetData", "CtrlAniFileName", "clip"},
    {"Prefabs/AnimationClips/{TargetData.Hit}", "TargetData", "Hit", "clip"},
    {"Prefabs/AnimationClips/{TargetData.Death}", "TargetData", "Death", "clip"},
    // Mate models (the mate screen).
    {"Prefabs/GameMate/{GameMate.name}", "GameMate", "name", "template"},
};

}  // namespace ResourcePaths
