#pragma once

// The game's tuning: one read-only tree of records rooted in CoreDef, loaded once from data/core.json
// (DefinitionsLoader.h) and shared by reference for the life of the game. Nothing writes it after load.
//
// Conventions of every record:
// - coordinates are glm::vec2 in degrees, x = latitude (north +), y = longitude (east +);
// - colours are glm::vec4 RGBA in 0..1;
// - a template is the name of a TemplateRegistry entry (CoreTemplates.h lists those the match uses),
//   an effect is a template name too; an empty name means none where a field allows it;
// - a picture is a path under data/ ("images/targets/paris_1.png").
// Targets are held through shared pointers so that a level's forced target and the catalogue entry it names
// are one and the same record (the match keeps a set of seen targets by identity).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/ABFeatures.h"
#include "core/CustomizableDef.h"
#include "core/ILevelLocked.h"
#include "toolkit/random/RandomPoolElement.h"

namespace gr {

using CategoryPoolElem = RandomPoolElement<std::string>;  // element: a category id
using DifficultyPoolElem = RandomPoolElement<int>;        // element: a difficulty

struct GeoTargetDef {
    std::string name;  // the authored record's own key, unique in the catalogue
    std::string displayName;
    std::string category;
    int difficulty = 0;
    glm::vec2 coordinates{0.0f, 0.0f};
    std::vector<std::string> images;
    std::string answer;
};

using GeoTargetDefPtr = std::shared_ptr<const GeoTargetDef>;

struct LevelDef {
    int levelCount = 1;
    int roundCount = 1;
    std::vector<CategoryPoolElem> randomCategoryPool;
    std::vector<DifficultyPoolElem> randomDiffPool;
    std::vector<GeoTargetDefPtr> forcedTargets;
};

struct CategoryDef : CustomizableDef, ILevelLocked {
    std::string id;
    std::string displayName;
    std::string questionLocId;
    int64_t unlockAfterLevel = 0;

    int64_t GetUnlockLevel() const override { return unlockAfterLevel; }
};

struct DistanceStep {
    float maxDistance = 0.0f;
    bool canEliminate = true;
    bool canPlantFlag = false;
    bool playerFlagPrio = false;
    std::string messageLoc;
    glm::vec4 messageColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string characFx;
    int score = 0;
    std::string trackingId;
};

struct EndRoundDef {
    float showTargetDuration = 1.5f;
    float sectionEndingDuration = 2.0f;
    float sectionTransitionDuration = 0.0f;
    float arrowsToTargetSpeed = 0.0f;
    float circleAccel = 0.0f;
    float circleDecel = 0.5f;
    float scorePlayerPauseDuration = 0.0f;
    float scorePauseDuration = 0.0f;
};

struct PreStartDef {
    float showAiDelay = 0.5f;
    float prestartDuration = 0.5f;
};

struct OpponentDef {
    std::string opponentGeoTarget;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string mesh;
    std::string followerMesh;
    glm::vec2 startDelta{0.0f, 0.0f};
    std::string armyCharacPrefab;
    float startAngle = 0.0f;
};

struct PlayerDef {
    std::string prefab;
    OpponentDef playerOpponent;
    std::vector<float> barsDists;
    float vibrationMinDist = 0.0f;
    float vibrationMaxDist = 0.0f;
    float vibrationMinDelay = 0.0f;
    float vibrationMaxDelay = 0.0f;
};

struct CharacterDef {
    std::string eliminateFx;
    float eliminateDelay = 0.0f;
};

struct AIDef {
    float moveSpeed = 0.0f;
    float moveSpeedAfterPlayerValidation = 0.0f;
    bool validateWithPlayer = false;
    float nearestMaxErrorAngle = 0.0f;
    float maxErrorAngleInc = 0.0f;
    float maxErrorAngle = 0.0f;
    float startMoveDelayMin = 0.0f;
    float startMoveDelayMax = 0.0f;
    float targetValidateDelay = 0.0f;
    float stunDuration = 0.0f;
    float ejectionSpeed = 0.0f;
    float ejectionDeltaAngle = 0.0f;
    float stunDurationFire = 0.0f;
    float ejectionSpeedFire = 0.0f;
    float ejectionDeltaAngleFire = 0.0f;
    float ejectionMultiplierForABTest = 2.0f;
};

struct PickupDef {
    std::string pickupPrefab;
    int addPerRound = 0;
    int addPerLevel = 0;
    float chanceToSpawnForABTestRVButtonPowerUp = 0.2f;
};

struct FinalBattleDef {
    float armiesDx = 10.0f;
    float placeArmyDuration = 0.0f;
    float startBattleDelay = 0.0f;
    float timeBeforeFirstKillAfterCharge = 1.15f;
    float endBattleDuration = 0.2f;
    float endBattleDurationAbTestEndGameTap = 4.0f;
    float moveSoldierSpeed = 0.0f;
    float moveSoldierDx = 0.0f;
    float moveFinalSoldierSpeed = 0.0f;
    float moveBackFinalSoldierDelay = 0.0f;
    float soldierAttackDelay = 0.0f;
    float soldierAttackDuration = 0.0f;
    float battleWidth = 0.0f;
};

struct CoreCurrenciesDef {
    int currencyMultiplier = 1;
};

enum class NameSex { Male = 0, Female = 1, Neutral = 2 };

struct NameDef {
    std::string name;
    NameSex sex = NameSex::Neutral;
};

struct NamesDef {
    std::vector<NameDef> names;

    // Every name when sex is Neutral; otherwise the names of that sex and the neutral ones, in list order.
    std::vector<std::string> GetNames(NameSex sex) const;
};

struct UnlockPropDef {
    float showPropSpeed = 0.0f;           // degrees per second of the travelling marker
    float showPropDelay = 0.0f;           // s, pause on arrival before the reveal
    float showPropComeBackDelay = 0.0f;   // s, the new prop is admired this long
    float showBackPlayerDuration = 0.0f;  // s, pause once back at the player
    std::string showPropFx;               // effect played on the revealed prop
};

// An entry of the debug panel's level list.
struct Section {
    std::string name;
};

using LevelList = std::vector<LevelDef>;

struct CoreDef {
    float rotationSpeed = 0.0f;
    float xRotationMax = 0.0f;
    bool freeControls = false;
    bool lockX = false;
    bool lockY = false;
    bool compensateLatitudeSpeed = false;
    float autoValidationDelay = 0.0f;
    bool validationButton = false;
    bool eliminationArrows = false;
    bool eliminationCircle = false;
    float maxRespawnDuration = 0.0f;
    std::string earthPrefab;
    glm::vec2 initialCoord{0.0f, 0.0f};
    std::string targetPrefab;
    std::string arrowToTarget;
    std::string arrowToTargetAi;
    std::string arrowToDeath;
    std::string eliminationZone;
    std::string flagZone;
    std::vector<PickupDef> pickups;
    float powersUpDuration = 0.0f;
    std::string lootOnDeath;
    PlayerDef player;
    int maxOpponents = 0;
    std::vector<OpponentDef> opponents;
    CharacterDef character;
    AIDef ai;
    PreStartDef prestartDef;
    EndRoundDef endRound;
    EndRoundDef endRoundFaster;
    int endRoundFasterLevelIdx = 0;
    FinalBattleDef finalBattleDef;
    NamesDef names;
    UnlockPropDef unlockPropsDef;
    std::vector<DistanceStep> distancesSteps;
    std::vector<CategoryDef> categories;
    CoreCurrenciesDef currencies;
    bool replaySameLevels = true;
    LevelList levels;
    LevelList levelsAlt1;
    LevelList levelsUnlockCategories;
    std::vector<Section> sections;
    float minTargetAngleDist = 0.0f;
    std::vector<GeoTargetDefPtr> targetsList;

    // levelsUnlockCategories under "Unlock_Categories", else levelsAlt1 under "Progression_Alt_1", else
    // levels. Without a source, asks CurrentABFeatures().
    const LevelList& GetCurrentLevelList(const IABFeatureSource& features) const;
    const LevelList& GetCurrentLevelList() const;

    // The entry of the current level list that covers `index`: entry k covers S(k) .. S(k) + levelCount - 1,
    // S(k) being the sum of the counts before it. Past the end: the last entry; negative: the first.
    // nullptr only for an empty list (the loader refuses those).
    const LevelDef* GetLevel(int64_t index, const IABFeatureSource& features) const;
    const LevelDef* GetLevel(int64_t index) const;

    // The first band whose maxDistance is greater than `distance`, else the last; nullptr without bands.
    const DistanceStep* GetDistanceStep(float distance) const;

    // Exact, case-sensitive match on CategoryDef::id; nullptr when none.
    const CategoryDef* GetCategory(std::string_view id) const;
};

// The walk of GetLevel over any list (level generation and tests use it directly).
const LevelDef* FindLevelInList(const LevelList& list, int64_t index);

}  // namespace gr
