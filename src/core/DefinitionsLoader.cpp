/*
 * Turns the text of the core definitions into a checked CoreDef, or into an error message that
 * names the file and the place in it. Loading reads the text through the environment, and a fresh
 * parser then walks the document record by record, filling the structures in place. Problems are
 * recorded in a shared read context instead of being returned step by step, and the outcome is
 * decided from it at the end. The order of reading matters: categories come first, then the target
 * catalogue that refers to them, then the levels that refer to both.
 */
#include "core/DefinitionsLoader.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "core/DataReferences.h"

namespace gr {

using nlohmann::json;

namespace {

// Holds the state of one parse: the read context with its error, and the ids and names met so far.
// Nothing resets them, so an instance serves for a single Parse call; a second one would find
// every category already registered and report duplicates. The environment is kept by reference
// and must outlive the parser.
class CoreDefParser {
public:
    CoreDefParser(const DefinitionsEnvironment& env, std::string_view file)
        : env_(env), ctx_(env.FileName(file)) {}

    // The record readers return nothing, so the context alone tells success from failure. After a
    // failure the half-filled CoreDef is dropped and the caller gets just the message.
    CoreDefResult Parse(std::string_view text) {
        auto def = std::make_shared<CoreDef>();
        if (const auto doc = ParseJsonText(ctx_, text)) ReadCoreDef(*doc, *def);
        if (ctx_.failed()) return CoreDefResult::Fail(ctx_.error());
        return CoreDefResult::Ok(std::move(def));
    }

private:
    // ---- references -------------------------------------------------------------------------------------

    void Template(JsonObjectReader& r, std::string_view key, std::string& out, bool allowNone) {
        // allowNone does two jobs: the key may be missing, and an empty name is accepted. The
        // result of ReadTemplate can be ignored because a refused name is already recorded in the
        // context.
        if (const json* v = r.Field(key, allowNone ? Need::Optional : Need::Required, "a template name"))
            DataReferences::ReadTemplate(env_, r.context(), *v, r.PointerOf(key), out, allowNone);
    }

    // Accepts only ids that ReadCategory has registered, so it must not run before /categories has
    // been read. The context is a parameter because a target may come from a separate file, whose
    // errors have to carry that file's name.
    bool CategoryId(JsonReadContext& ctx, const json& v, const std::string& pointer, std::string& out) {
        if (!ReadString(ctx, v, pointer, out)) return false;
        if (categoryIds_.count(out) != 0) return true;
        ctx.Fail(pointer, "unknown category \"" + out + "\" (expected the id of an entry of /categories)");
        return false;
    }

    // ---- records ----------------------------------------------------------------------------------------

    void ReadCoreDef(const json& doc, CoreDef& d) {
        // The sequence of calls below sets the reading order, whatever the order of the keys in
        // the JSON. Most fields can be moved freely, but categories, targetsList and the level
        // lists must stay in that order.
        JsonObjectReader r(ctx_, doc, "");
        r.Float("rotationSpeed", d.rotationSpeed, DefBounds::Speed());
        r.Float("xRotationMax", d.xRotationMax, DefBounds::Degrees());
        r.Bool("freeControls", d.freeControls);
        r.Bool("lockX", d.lockX);
        r.Bool("lockY", d.lockY);
        r.Bool("compensateLatitudeSpeed", d.compensateLatitudeSpeed);
        // The negated comparison also refuses NaN, which a plain >= 90 would let through. With
        // compensation on, 89.5 passes and 90 fails. The r.ok() guard keeps the test away from
        // values that were not read properly.
        if (r.ok() && d.compensateLatitudeSpeed && !(d.xRotationMax < 90.0f)) {
            // The spin is divided by cos(tilt): at 90 degrees it would be infinite.
            ctx_.Fail(r.PointerOf("xRotationMax"),
                      "expected a number below 90 while compensateLatitudeSpeed is on (the spin speed is "
                      "divided by the cosine of the tilt)");
        }
        r.Float("autoValidationDelay", d.autoValidationDelay, DefBounds::Seconds());
        r.Bool("validationButton", d.validationButton);
        r.Bool("eliminationArrows", d.eliminationArrows);
        r.Bool("eliminationCircle", d.eliminationCircle);
        r.Float("maxRespawnDuration", d.maxRespawnDuration, DefBounds::Seconds());
        Template(r, "earthPrefab", d.earthPrefab, false);
        r.Coordinates("initialCoord", d.initialCoord);
        Template(r, "targetPrefab", d.targetPrefab, false);
        Template(r, "arrowToTarget", d.arrowToTarget, false);
        Template(r, "arrowToTargetAi", d.arrowToTargetAi, false);
        Template(r, "arrowToDeath", d.arrowToDeath, false);
        Template(r, "eliminationZone", d.eliminationZone, false);
        Template(r, "flagZone", d.flagZone, false);
        if (const json* v = r.Field("pickups", Need::Optional, "an array")) {
            ReadArray(ctx_, *v, r.PointerOf("pickups"), false, [&](const json& e, const std::string& p) {
                // The element is appended first and then filled in place. The callback can return
                // true even for a bad pickup, since the failure is kept in ctx_ and makes Parse
                // discard the whole definition.
                ReadPickup(e, p, d.pickups.emplace_back());
                return true;
            });
        }
        r.Float("powersUpDuration", d.powersUpDuration, DefBounds::Seconds());
        Template(r, "lootOnDeath", d.lootOnDeath, true);
        if (const json* v = r.Field("player", Need::Required, "an object")) {
            ReadPlayer(*v, r.PointerOf("player"), d.player);
        }
        r.Int("maxOpponents", d.maxOpponents, IntRange::AtLeast(1));
        if (const json* v = r.Field("opponents", Need::Required, "a non-empty array")) {
            ReadArray(ctx_, *v, r.PointerOf("opponents"), true, [&](const json& e, const std::string& p) {
                ReadOpponent(e, p, d.opponents.emplace_back());
                return true;
            });
        }
        if (const json* v = r.Field("character", Need::Required, "an object")) {
            ReadCharacter(*v, r.PointerOf("character"), d.character);
        }
        if (const json* v = r.Field("ai", Need::Required, "an object")) ReadAI(*v, r.PointerOf("ai"), d.ai);
        if (const json* v = r.Field("prestartDef", Need::Optional, "an object")) {
            ReadPreStart(*v, r.PointerOf("prestartDef"), d.prestartDef);
        }
        if (const json* v = r.Field("endRound", Need::Required, "an object")) {
            ReadEndRound(*v, r.PointerOf("endRound"), d.endRound);
        }
        if (const json* v = r.Field("endRoundFaster", Need::Required, "an object")) {
            // Same record type and same limits as endRound; only the destination differs.
            ReadEndRound(*v, r.PointerOf("endRoundFaster"), d.endRoundFaster);
        }
        r.Int("endRoundFasterLevelIdx", d.endRoundFasterLevelIdx, IntRange::AtLeast(0));
        if (const json* v = r.Field("finalBattleDef", Need::Required, "an object")) {
            ReadFinalBattle(*v, r.PointerOf("finalBattleDef"), d.finalBattleDef);
        }
        if (const json* v = r.Field("names", Need::Required, "an object")) {
            ReadNames(*v, r.PointerOf("names"), d.names);
        }
        if (const json* v = r.Field("unlockPropsDef", Need::Required, "an object")) {
            ReadUnlockProps(*v, r.PointerOf("unlockPropsDef"), d.unlockPropsDef);
        }
        if (const json* v = r.Field("distancesSteps", Need::Required, "a non-empty array")) {
            ReadArray(ctx_, *v, r.PointerOf("distancesSteps"), true,
                      [&](const json& e, const std::string& p) {
                          // The previous limit has to be copied before emplace_back, because
                          // afterwards back() is the new, still unread step. With steps ending at
                          // 100 and 500, the first call gets hasPrevious false and the second gets
                          // 100.
                          const bool hasPrevious = !d.distancesSteps.empty();
                          const float previous = hasPrevious ? d.distancesSteps.back().maxDistance : 0.0f;
                          ReadDistanceStep(e, p, d.distancesSteps.emplace_back(), previous, hasPrevious);
                          return true;
                      });
        }
        // Besides filling d.categories, this registers the ids that CategoryId looks up. If it ran
        // after the targets or levels, each category they name would be reported as unknown.
        if (const json* v = r.Field("categories", Need::Required, "a non-empty array")) {
            ReadArray(ctx_, *v, r.PointerOf("categories"), true, [&](const json& e, const std::string& p) {
                ReadCategory(e, p, d.categories.emplace_back());
                return true;
            });
        }
        if (const json* v = r.Field("currencies", Need::Required, "an object")) {
            JsonObjectReader c(ctx_, *v, r.PointerOf("currencies"));
            c.Int("currencyMultiplier", d.currencies.currencyMultiplier, IntRange::Between(1, 100));
            c.Finish();
        }
        r.Bool("replaySameLevels", d.replaySameLevels, Need::Optional);
        // The catalogue before the levels: forced targets name its entries.
        if (const json* v = r.Field("targetsList", Need::Required, "a non-empty array")) {
            ReadTargetsList(*v, r.PointerOf("targetsList"), d);
        }
        // The three lists have the same format and are all required and non-empty. Their category
        // pools and forced targets are resolved at once, against the ids and names gathered above.
        ReadLevelList(r, "levels", d.levels);
        ReadLevelList(r, "levelsAlt1", d.levelsAlt1);
        ReadLevelList(r, "levelsUnlockCategories", d.levelsUnlockCategories);
        if (const json* v = r.Field("sections", Need::Optional, "an array")) {
            ReadArray(ctx_, *v, r.PointerOf("sections"), false, [&](const json& e, const std::string& p) {
                JsonObjectReader s(ctx_, e, p);
                s.String("name", d.sections.emplace_back().name, Need::Required, false);
                s.Finish();
                return true;
            });
        }
        r.Float("minTargetAngleDist", d.minTargetAngleDist, DefBounds::Degrees());
        r.Finish();
    }

    void ReadPickup(const json& v, const std::string& pointer, PickupDef& p) {
        JsonObjectReader r(ctx_, v, pointer);
        Template(r, "pickupPrefab", p.pickupPrefab, false);
        r.Int("addPerRound", p.addPerRound, DefBounds::Count());
        r.Int("addPerLevel", p.addPerLevel, DefBounds::Count());
        r.Float("chanceToSpawnForABTestRVButtonPowerUp", p.chanceToSpawnForABTestRVButtonPowerUp,
                FloatRange::Between(0, 1), Need::Optional);
        r.Finish();
    }

    void ReadOpponent(const json& v, const std::string& pointer, OpponentDef& o) {
        JsonObjectReader r(ctx_, v, pointer);
        Template(r, "opponentGeoTarget", o.opponentGeoTarget, false);
        r.Color("color", o.color);
        r.String("mesh", o.mesh, Need::Required, false);
        r.String("followerMesh", o.followerMesh, Need::Required, false);
        r.Offset("startDelta", o.startDelta);
        Template(r, "armyCharacPrefab", o.armyCharacPrefab, false);
        r.Float("startAngle", o.startAngle);
        r.Finish();
    }

    void ReadPlayer(const json& v, const std::string& pointer, PlayerDef& p) {
        JsonObjectReader r(ctx_, v, pointer);
        Template(r, "prefab", p.prefab, false);
        if (const json* o = r.Field("playerOpponent", Need::Required, "an object")) {
            ReadOpponent(*o, r.PointerOf("playerOpponent"), p.playerOpponent);
        }
        if (const json* b = r.Field("barsDists", Need::Required, "an array")) {
            // Here the result of ReadFloat is passed on to ReadArray, as each entry is a bare
            // number and not a record with its own reader.
            ReadArray(ctx_, *b, r.PointerOf("barsDists"), false, [&](const json& e, const std::string& ep) {
                return ReadFloat(ctx_, e, ep, p.barsDists.emplace_back(), DefBounds::Kilometres());
            });
        }
        // Must be read before vibrationMaxDist, whose lower bound is this value: a minimum of 2
        // makes 2 the bound of the next line. In the reverse order the maximum would be checked
        // against the field's initial value.
        r.Float("vibrationMinDist", p.vibrationMinDist, DefBounds::Kilometres(0, false));
        // The radar's pacing interpolates over (max - min): equal bounds would divide by zero.
        r.Float("vibrationMaxDist", p.vibrationMaxDist, DefBounds::Kilometres(p.vibrationMinDist));
        r.Float("vibrationMinDelay", p.vibrationMinDelay, DefBounds::Seconds());
        r.Float("vibrationMaxDelay", p.vibrationMaxDelay, DefBounds::Seconds());
        r.Finish();
    }

    void ReadCharacter(const json& v, const std::string& pointer, CharacterDef& c) {
        JsonObjectReader r(ctx_, v, pointer);
        Template(r, "eliminateFx", c.eliminateFx, true);
        r.Float("eliminateDelay", c.eliminateDelay, DefBounds::Seconds());
        r.Finish();
    }

    void ReadAI(const json& v, const std::string& pointer, AIDef& a) {
        JsonObjectReader r(ctx_, v, pointer);
        r.Float("moveSpeed", a.moveSpeed, DefBounds::Speed());
        r.Float("moveSpeedAfterPlayerValidation", a.moveSpeedAfterPlayerValidation, DefBounds::Speed());
        r.Bool("validateWithPlayer", a.validateWithPlayer);
        r.Float("nearestMaxErrorAngle", a.nearestMaxErrorAngle, DefBounds::Degrees());
        r.Float("maxErrorAngleInc", a.maxErrorAngleInc, DefBounds::Degrees());
        r.Float("maxErrorAngle", a.maxErrorAngle, DefBounds::Degrees());
        r.Float("startMoveDelayMin", a.startMoveDelayMin, DefBounds::Seconds());
        // The lower bound is the minimum read just above, so the two lines can't be swapped. With
        // startMoveDelayMin at 1.5, a maximum of 1 is refused.
        r.Float("startMoveDelayMax", a.startMoveDelayMax, DefBounds::Seconds(a.startMoveDelayMin));
        r.Float("targetValidateDelay", a.targetValidateDelay, DefBounds::Seconds());
        r.Float("stunDuration", a.stunDuration, DefBounds::Seconds());
        r.Float("ejectionSpeed", a.ejectionSpeed, DefBounds::SpeedOrZero());
        r.Float("ejectionDeltaAngle", a.ejectionDeltaAngle, DefBounds::Degrees());
        r.Float("stunDurationFire", a.stunDurationFire, DefBounds::Seconds());
        r.Float("ejectionSpeedFire", a.ejectionSpeedFire, DefBounds::SpeedOrZero());
        r.Float("ejectionDeltaAngleFire", a.ejectionDeltaAngleFire, DefBounds::Degrees());
        r.Float("ejectionMultiplierForABTest", a.ejectionMultiplierForABTest, DefBounds::Factor(),
                Need::Optional);
        r.Finish();
    }

    void ReadPreStart(const json& v, const std::string& pointer, PreStartDef& p) {
        JsonObjectReader r(ctx_, v, pointer);
        r.Float("showAiDelay", p.showAiDelay, DefBounds::Seconds(), Need::Optional);
        r.Float("prestartDuration", p.prestartDuration, DefBounds::Seconds(), Need::Optional);
        r.Finish();
    }

    // Serves both endRound and endRoundFaster; the pointer passed in is what tells them apart in
    // an error message.
    void ReadEndRound(const json& v, const std::string& pointer, EndRoundDef& e) {
        JsonObjectReader r(ctx_, v, pointer);
        r.Float("showTargetDuration", e.showTargetDuration, DefBounds::Seconds(), Need::Optional);
        r.Float("sectionEndingDuration", e.sectionEndingDuration, DefBounds::Seconds(), Need::Optional);
        r.Float("sectionTransitionDuration", e.sectionTransitionDuration, DefBounds::Seconds());
        // Zero speeds or growth would leave the round's end waiting forever.
        r.Float("arrowsToTargetSpeed", e.arrowsToTargetSpeed, DefBounds::Speed());
        r.Float("circleAccel", e.circleAccel, DefBounds::Acceleration());
        r.Float("circleDecel", e.circleDecel, FloatRange{0, 1, true, false}, Need::Optional);
        r.Float("scorePlayerPauseDuration", e.scorePlayerPauseDuration, DefBounds::Seconds());
        r.Float("scorePauseDuration", e.scorePauseDuration, DefBounds::Seconds());
        r.Finish();
    }

    void ReadFinalBattle(const json& v, const std::string& pointer, FinalBattleDef& f) {
        JsonObjectReader r(ctx_, v, pointer);
        r.Float("armiesDx", f.armiesDx, DefBounds::Degrees(), Need::Optional);
        // Durations that divide (walk speed from duration, kill rate K / duration) must not be 0.
        r.Float("placeArmyDuration", f.placeArmyDuration, DefBounds::SecondsAbove0());
        r.Float("startBattleDelay", f.startBattleDelay, DefBounds::Seconds());
        r.Float("timeBeforeFirstKillAfterCharge", f.timeBeforeFirstKillAfterCharge, DefBounds::Seconds(),
                Need::Optional);
        r.Float("endBattleDuration", f.endBattleDuration, DefBounds::SecondsAbove0(), Need::Optional);
        r.Float("endBattleDurationAbTestEndGameTap", f.endBattleDurationAbTestEndGameTap,
                DefBounds::SecondsAbove0(), Need::Optional);
        r.Float("moveSoldierSpeed", f.moveSoldierSpeed, DefBounds::Speed());
        r.Float("moveSoldierDx", f.moveSoldierDx, DefBounds::Degrees());
        r.Float("moveFinalSoldierSpeed", f.moveFinalSoldierSpeed, DefBounds::Speed());
        r.Float("moveBackFinalSoldierDelay", f.moveBackFinalSoldierDelay, DefBounds::Seconds());
        r.Float("soldierAttackDelay", f.soldierAttackDelay, DefBounds::Seconds());
        r.Float("soldierAttackDuration", f.soldierAttackDuration, DefBounds::Seconds());
        r.Float("battleWidth", f.battleWidth, DefBounds::Degrees());
        r.Finish();
    }

    void ReadNames(const json& v, const std::string& pointer, NamesDef& n) {
        JsonObjectReader r(ctx_, v, pointer);
        if (const json* list = r.Field("names", Need::Required, "a non-empty array")) {
            ReadArray(ctx_, *list, r.PointerOf("names"), true, [&](const json& e, const std::string& p) {
                // The reference stays valid through the callback because nothing else is appended
                // to n.names until the next element.
                NameDef& name = n.names.emplace_back();
                JsonObjectReader nr(ctx_, e, p);
                nr.String("name", name.name, Need::Required, false);
                std::string sex;
                nr.String("sex", sex);
                // The word is compared only if the fields before it were read without error, so a
                // missing sex is not reported a second time as a wrong one. The match is exact:
                // "male" in lower case is refused.
                if (nr.ok()) {
                    if (sex == "Male") {
                        name.sex = NameSex::Male;
                    } else if (sex == "Female") {
                        name.sex = NameSex::Female;
                    } else if (sex == "Neutral") {
                        name.sex = NameSex::Neutral;
                    } else {
                        ctx_.Fail(nr.PointerOf("sex"), "expected \"Male\", \"Female\" or \"Neutral\"");
                    }
                }
                nr.Finish();
                return true;
            });
        }
        r.Finish();
    }

    void ReadUnlockProps(const json& v, const std::string& pointer, UnlockPropDef& u) {
        JsonObjectReader r(ctx_, v, pointer);
        r.Float("showPropSpeed", u.showPropSpeed, DefBounds::Speed());
        r.Float("showPropDelay", u.showPropDelay, DefBounds::Seconds());
        r.Float("showPropComeBackDelay", u.showPropComeBackDelay, DefBounds::Seconds());
        r.Float("showBackPlayerDuration", u.showBackPlayerDuration, DefBounds::Seconds());
        Template(r, "showPropFx", u.showPropFx, true);
        r.Finish();
    }

    // previousMax counts only when hasPrevious is true; the first band is measured from 0.
    void ReadDistanceStep(const json& v, const std::string& pointer, DistanceStep& s, float previousMax,
                          bool hasPrevious) {
        JsonObjectReader r(ctx_, v, pointer);
        if (const json* m = r.Field("maxDistance", Need::Required, DefBounds::Kilometres().Describe())) {
            // Bands are looked up in order: each must end beyond the previous one.
            const FloatRange range = DefBounds::Kilometres(hasPrevious ? previousMax : 0.0);
            // The number is first read without a range and then tested, so that the message can
            // add the hint about the order of bands. After a band ending at 500, a value of 300
            // fails with that hint; a negative value in the first band fails without it.
            if (ReadFloat(ctx_, *m, r.PointerOf("maxDistance"), s.maxDistance) &&
                !range.Contains(s.maxDistance)) {
                ctx_.Fail(r.PointerOf("maxDistance"),
                          "expected " + range.Describe() +
                              (hasPrevious ? " (bands are ordered by increasing maxDistance)" : ""));
            }
        }
        r.Bool("canEliminate", s.canEliminate, Need::Optional);
        r.Bool("canPlantFlag", s.canPlantFlag);
        r.Bool("playerFlagPrio", s.playerFlagPrio);
        r.String("messageLoc", s.messageLoc);
        r.Color("messageColor", s.messageColor);
        Template(r, "characFx", s.characFx, true);
        r.Int("score", s.score, DefBounds::Count());
        r.String("trackingId", s.trackingId);
        r.Finish();
    }

    // Names and ids are checked for duplicates in two separate sets, so one category's name may
    // equal another's id. Registering the id here is what makes it usable in targets and level
    // pools.
    void ReadCategory(const json& v, const std::string& pointer, CategoryDef& c) {
        JsonObjectReader r(ctx_, v, pointer);
        r.String("name", c.name, Need::Required, false);
        // insert returns false in .second when the name is already present, so one call both tests
        // and registers. r.ok() comes first in the condition, which keeps a name that failed to
        // read out of the set.
        if (r.ok() && !categoryNames_.insert(c.name).second) {
            ctx_.Fail(r.PointerOf("name"), "duplicate category name \"" + c.name + "\"");
        }
        r.Int64("purchaseCost", c.purchaseCost, IntRange::AtLeast(0));
        if (const json* t = r.Field("thumbnail", Need::Optional, "a picture path")) {
            DataReferences::ReadPicture(env_, ctx_, *t, r.PointerOf("thumbnail"), c.thumbnail, true);
        }
        r.String("id", c.id, Need::Required, false);
        if (r.ok() && !categoryIds_.insert(c.id).second) {
            ctx_.Fail(r.PointerOf("id"), "duplicate category id \"" + c.id + "\"");
        }
        r.String("displayName", c.displayName);
        r.String("questionLocId", c.questionLocId);
        r.Int64("unlockAfterLevel", c.unlockAfterLevel, IntRange::AtLeast(0));
        r.Finish();
    }

    // Builds one target from a JSON object, for the catalogue and for targets written directly in
    // a level. The name is compared with the catalogue but not added to it; that is left to
    // AddCatalogueTarget. Returns null when the context has failed, even if the failure came
    // before this target, so callers must test the pointer before using it.
    GeoTargetDefPtr ReadTarget(JsonReadContext& ctx, const json& v, const std::string& pointer) {
        auto t = std::make_shared<GeoTargetDef>();
        JsonObjectReader r(ctx, v, pointer);
        r.String("name", t->name, Need::Required, false);
        if (r.ok() && targetsByName_.count(t->name) != 0) {
            ctx.Fail(r.PointerOf("name"), "duplicate target name \"" + t->name + "\"");
        }
        r.String("displayName", t->displayName, Need::Optional);
        // The category id is checked through the context passed in, so a wrong one inside a target
        // file is reported under that file.
        if (const json* c = r.Field("category", Need::Required, "a category id")) {
            CategoryId(ctx, *c, r.PointerOf("category"), t->category);
        }
        r.Int("difficulty", t->difficulty);
        r.Coordinates("coordinates", t->coordinates);
        if (const json* images = r.Field("images", Need::Optional, "an array of picture paths")) {
            ReadArray(ctx, *images, r.PointerOf("images"), false, [&](const json& e, const std::string& p) {
                return DataReferences::ReadPicture(env_, ctx, e, p, t->images.emplace_back(), false);
            });
        }
        r.String("answer", t->answer, Need::Optional);
        r.Finish();
        return ctx.failed() ? nullptr : t;
    }

    void AddCatalogueTarget(JsonReadContext& ctx, const json& v, const std::string& pointer, CoreDef& d) {
        if (GeoTargetDefPtr t = ReadTarget(ctx, v, pointer)) {
            // The map takes its copy of the pointer before the move on the next line empties t.
            // Both containers then share one target object, which lets a level refer to it by name
            // without duplicating it.
            targetsByName_.emplace(t->name, t);
            d.targetsList.push_back(std::move(t));
        }
    }

    // An entry is either a target object or the name of a file holding an array of targets; both
    // end up in the same list in the order met. Duplicate names are therefore found across files
    // too. Once all are read, each category must have at least one target.
    void ReadTargetsList(const json& v, const std::string& pointer, CoreDef& d) {
        ReadArray(ctx_, v, pointer, true, [&](const json& e, const std::string& p) {
            if (!e.is_string()) {
                AddCatalogueTarget(ctx_, e, p, d);
                return true;
            }
            // A file of targets, with its own name in the messages about its content.
            const std::string& rel = e.get_ref<const std::string&>();
            // The name is checked before readText sees it, so an entry such as "../other.json" is
            // refused without any file being opened.
            if (!DataReferences::IsSafeRelativePath(rel)) {
                ctx_.Fail(p, "expected a target object or a file name under data/, got \"" + rel + "\"");
                return false;
            }
            // An environment with no readText gives an empty optional, and the entry is then
            // reported like a missing file.
            const std::optional<std::string> text = env_.readText ? env_.readText(rel) : std::nullopt;
            if (!text) {
                ctx_.Fail(p, "file not found: " + env_.FileName(rel));
                return false;
            }
            // A context of its own makes pointers start at the root of the target file: its third
            // target is /2 there, whatever the position of the file name in targetsList.
            JsonReadContext fileCtx(env_.FileName(rel));
            if (const auto doc = ParseJsonText(fileCtx, *text)) {
                // Elements go straight to AddCatalogueTarget, without the string case above, so a
                // target file can't pull in further files and no cycle can arise.
                ReadArray(fileCtx, *doc, "", true, [&](const json& te, const std::string& tp) {
                    AddCatalogueTarget(fileCtx, te, tp, d);
                    return true;
                });
            }
            // Carries an error of the file over to the main context. Without this step Parse,
            // which looks only at ctx_, would return a definition with targets missing.
            ctx_.Adopt(fileCtx);
            return !ctx_.failed();
        });
        // After a failure the list may be incomplete, and the check below would blame a category
        // whose targets were just not read.
        if (ctx_.failed()) return;
        // A category without targets would ask its question about places of other categories.
        for (size_t i = 0; i < d.categories.size(); ++i) {
            const std::string& id = d.categories[i].id;
            bool found = false;
            // Each category scans the whole catalogue. With categories A and B and targets only of
            // A, the second pass finds nothing and the error points at /categories/1/id.
            for (const GeoTargetDefPtr& t : d.targetsList) found = found || t->category == id;
            if (!found) {
                ctx_.Fail(JsonPointerChild(JsonPointerChild("/categories", i), "id"),
                          "expected at least one target of category \"" + id + "\" in /targetsList");
                return;
            }
        }
    }

    // Reads a list of weighted entries, each an object with "element" and an optional "weight".
    // The element type differs from pool to pool, so the caller supplies readElement, which reads
    // the value into elem.element and records its own errors in ctx_.
    template <class Elem, class ReadElement>
    void ReadPool(JsonObjectReader& level, std::string_view key, std::vector<Elem>& pool,
                  ReadElement&& readElement) {
        const json* v = level.Field(key, Need::Required, "a non-empty array");
        if (!v) return;
        const std::string pointer = level.PointerOf(key);
        // The sum is 64 bits wide because 2148 entries of the largest weight, 1000000, already
        // exceed a 32-bit int.
        int64_t total = 0;
        ReadArray(ctx_, *v, pointer, true, [&](const json& e, const std::string& p) {
            Elem& elem = pool.emplace_back();
            JsonObjectReader r(ctx_, e, p);
            if (const json* el = r.Field("element", Need::Required, "a pool element")) {
                readElement(*el, r.PointerOf("element"), elem.element);
            }
            r.Int("weight", elem.weight, IntRange::Between(0, 1000000), Need::Optional);
            r.Finish();
            // Adds the weight held by the element, not the JSON value, so an entry without the key
            // counts with the weight its type starts with.
            total += elem.weight;
            return true;
        });
        // Single entries may weigh 0, but not all of them: weights 0 and 3 pass, 0 and 0 fail. The
        // sum is judged only when everything before was read without error.
        if (!ctx_.failed() && total <= 0)
            ctx_.Fail(pointer, "expected at least one entry with a weight above 0");
    }

    void ReadLevel(const json& v, const std::string& pointer, LevelDef& l) {
        JsonObjectReader r(ctx_, v, pointer);
        r.Int("levelCount", l.levelCount, IntRange::AtLeast(0));
        r.Int("roundCount", l.roundCount, IntRange::Between(1, 1000));
        // Category entries must name a registered id, while the difficulty pool below takes
        // integers with no range given.
        ReadPool(r, "randomCategoryPool", l.randomCategoryPool,
                 [&](const json& e, const std::string& p, std::string& out) { CategoryId(ctx_, e, p, out); });
        ReadPool(r, "randomDiffPool", l.randomDiffPool,
                 [&](const json& e, const std::string& p, int& out) { ReadInt(ctx_, e, p, out); });
        if (const json* forced = r.Field("forcedTargets", Need::Optional, "an array")) {
            ReadArray(ctx_, *forced, r.PointerOf("forcedTargets"), false,
                      [&](const json& e, const std::string& p) {
                          // An object defines a target for this level alone: it joins neither
                          // targetsList nor the name map, so it can't be named elsewhere and
                          // doesn't count towards the one target each category needs.
                          if (!e.is_string()) {
                              if (GeoTargetDefPtr t = ReadTarget(ctx_, e, p))
                                  l.forcedTargets.push_back(std::move(t));
                              return !ctx_.failed();
                          }
                          const std::string& name = e.get_ref<const std::string&>();
                          // Only catalogue names are found here, which is why targetsList is read
                          // before the levels. The level stores the shared pointer, so it refers
                          // to the very object in the catalogue.
                          const auto it = targetsByName_.find(name);
                          if (it == targetsByName_.end()) {
                              ctx_.Fail(p, "unknown target \"" + name +
                                               "\" (expected the name of an entry of /targetsList)");
                              return false;
                          }
                          l.forcedTargets.push_back(it->second);
                          return true;
                      });
        }
        r.Finish();
    }

    // Appends to the list it is given, one LevelDef per element, and keeps the order of the JSON
    // array.
    void ReadLevelList(JsonObjectReader& r, std::string_view key, LevelList& list) {
        if (const json* v = r.Field(key, Need::Required, "a non-empty array")) {
            ReadArray(ctx_, *v, r.PointerOf(key), true, [&](const json& e, const std::string& p) {
                ReadLevel(e, p, list.emplace_back());
                return true;
            });
        }
    }

    const DefinitionsEnvironment& env_;
    JsonReadContext ctx_;
    // Filled by ReadCategory and consulted by CategoryId.
    std::set<std::string, std::less<>> categoryIds_;
    std::set<std::string, std::less<>> categoryNames_;
    // Catalogue targets by name, sharing ownership with CoreDef::targetsList. Used to refuse
    // duplicates and to resolve forced targets.
    std::map<std::string, GeoTargetDefPtr, std::less<>> targetsByName_;
};

}  // namespace

// Gives the name shown in messages; files are opened through readText instead. Without a fileName
// callback, "core.json" becomes "data/core.json".
std::string DefinitionsEnvironment::FileName(std::string_view relPath) const {
    if (fileName) return fileName(std::string(relPath));
    return "data/" + std::string(relPath);
}

CoreDefResult DefinitionsLoader::ParseCoreDef(std::string_view text, const DefinitionsEnvironment& env,
                                              std::string_view file) {
    // The parser is a temporary made for this call, so its sets start empty each time. The result
    // it returns owns the definition and holds nothing of the parser.
    return ParseGuarded(env, file, [&] { return CoreDefParser(env, file).Parse(text); });
}

CoreDefResult DefinitionsLoader::LoadCoreDef(const DefinitionsEnvironment& env, std::string_view file) {
    // The same file name goes to the reading and to the parsing, so errors from both steps name
    // the same file.
    return LoadFile(env, file, [&](const std::string& text) { return ParseCoreDef(text, env, file); });
}

// Prints the message to stderr and ends the process with status 2, without returning to the
// caller. std::exit does not unwind the stack, so destructors of the callers' local objects don't
// run.
void ExitWithDefinitionsError(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(2);
}

// For callers that can't go on without the definition: they need no error branch. The result is
// shared and const, so its holders can read it but not change it through this pointer.
std::shared_ptr<const CoreDef> LoadCoreDefOrExit(const DefinitionsEnvironment& env, std::string_view file) {
    return ValueOrExit(DefinitionsLoader::LoadCoreDef(env, file));
}

}  // namespace gr
