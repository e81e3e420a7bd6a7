#pragma once

// Loads the game definitions (CoreDef.h) from data/core.json.
//
// The file's keys are the record fields, by the same names, in any order. Fields with a default, fields that
// may be none (effects, loot, thumbnails, a target's display name and answer) and lists that may be empty
// (pickups, sections, images, forcedTargets) may be left out; every other field is required. Unknown keys
// are refused (they are typos), except keys starting with "_", which are comments.
//
// Value forms: coordinates [lat, lon]; colours "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1; pool entries
// {"element": ..., "weight": 1} (weight optional); name sexes "Male", "Female", "Neutral".
// Targets: each entry of "targetsList" is either a target object or the name of a file under data/ holding
// an array of target objects (the shipped data keeps one file per category under data/targets/). Every target
// has a unique "name"; a level's "forcedTargets" entry is either such a name (the catalogue's own record)
// or a target object of its own.
//
// Checks beyond the shape: known category ids (targets, pools), known templates and effects, existing
// pictures, unique names and ids, every category has a target, non-empty level lists and pools, distance
// bands in increasing order, and the values that would stop or break a match (an xRotationMax of 90 or more
// with compensateLatitudeSpeed divides by zero; a zero battle duration, circle acceleration or speed never
// ends its step). The first problem found is the whole report:
//     data/core.json: /levels/3/roundCount: expected an integer
//
//     auto def = LoadCoreDefOrExit(DefinitionsEnvironment::FromResources(&scene.templates()));   // in main()

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/CoreDef.h"
#include "platform/engine/JsonReader.h"

namespace gr {

class TemplateRegistry;

// Where the loader reads files and how it checks references. Paths are relative to the data folder.
struct DefinitionsEnvironment {
    std::function<std::optional<std::string>(const std::string& relPath)> readText;
    std::function<bool(std::string_view templateName)> templateExists;
    std::function<bool(const std::string& relPath)> pictureExists;
    // An existing picture is one the game can show (its header reads as PNG or JPEG); unset: not checked.
    std::function<bool(const std::string& relPath)> pictureReadable;
    // The file as it is opened, for messages; unset: "data/<relPath>" (files held in memory).
    std::function<std::string(const std::string& relPath)> fileName;

    std::string FileName(std::string_view relPath) const;

    // Files and pictures under `dataDir`; templates checked against CoreTemplates::All().
    static DefinitionsEnvironment ForDataDir(const std::filesystem::path& dataDir);
    // Files and pictures through Resources (the engine's data folder); templates checked against `registry`
    // when given (the app registers its builders first), else against CoreTemplates::All().
    static DefinitionsEnvironment FromResources(const TemplateRegistry* registry = nullptr);
};

using CoreDefResult = DefResult<std::shared_ptr<const CoreDef>>;

// The ranges of the authored values that time, move, place or size things. Past them a match would wait
// for many minutes, a marker would cross the globe (180 degrees) within one frame at 60 frames per second,
// or a count would build objects without end; the shipped values sit far inside.
struct DefBounds {
    static constexpr double kSeconds = 600;  // ten minutes: no step of the game waits longer
    static constexpr double kDegreesPerSecond = 180.0 * 60.0;
    static constexpr double kDegreesPerSecondSquared = kDegreesPerSecond * 60.0;  // that speed in one frame
    static constexpr double kDegrees = 180;       // no two places are farther apart
    static constexpr double kKilometres = 40075;  // once round the Earth
    static constexpr double kScale = 100;
    static constexpr int64_t kCount = 1000;  // objects or points per step

    static FloatRange Seconds(double min = 0) { return FloatRange{min, kSeconds}.In("seconds"); }
    static FloatRange SecondsAbove0() { return FloatRange{0, kSeconds, true}.In("seconds"); }
    static FloatRange Speed() { return FloatRange{0, kDegreesPerSecond, true}.In("degrees per second"); }
    static FloatRange SpeedOrZero() { return FloatRange{0, kDegreesPerSecond}.In("degrees per second"); }
    static FloatRange Acceleration() {
        return FloatRange{0, kDegreesPerSecondSquared, true}.In("degrees per second squared");
    }
    static FloatRange Degrees() { return FloatRange{0, kDegrees}.In("degrees"); }
    static FloatRange Kilometres(double min = 0, bool minExclusive = true) {
        return FloatRange{min, kKilometres, minExclusive}.In("kilometres");
    }
    static FloatRange Scale() { return FloatRange{0, kScale, true}; }
    static FloatRange Factor() { return FloatRange{0, kScale}; }
    static IntRange Count() { return IntRange{0, kCount}; }
};

class DefinitionsLoader {
public:
    static constexpr std::string_view CoreFile = "core.json";

    // Reads `file` (relative to the data folder) and the files it names.
    static CoreDefResult LoadCoreDef(const DefinitionsEnvironment& env, std::string_view file = CoreFile);

    // Parses `text` as the content of `file`; files it names are read through env.readText. Never throws,
    // whatever the bytes (the fuzz target feeds it random input).
    static CoreDefResult ParseCoreDef(std::string_view text, const DefinitionsEnvironment& env,
                                      std::string_view file = CoreFile);

    // The frame every definitions file shares (core.json, meta.json, ambiances.json).
    // ParseGuarded: parse(), with an allocation failure reported like any other load failure.
    template <class Parse, class Result = std::invoke_result_t<Parse>>
    static Result ParseGuarded(const DefinitionsEnvironment& env, std::string_view file, Parse&& parse) {
        try {
            return parse();
        } catch (const std::exception& e) {
            // Only allocation failures can get here: the parsers report everything else.
            return Result::Fail(env.FileName(file) + ": " + e.what());
        }
    }
    // LoadFile: parse(text) on `file` read through env.readText; "<file>: file not found" when it cannot be.
    template <class Parse, class Result = std::invoke_result_t<Parse, const std::string&>>
    static Result LoadFile(const DefinitionsEnvironment& env, std::string_view file, Parse&& parse) {
        const std::optional<std::string> text = env.readText ? env.readText(std::string(file)) : std::nullopt;
        if (!text) return Result::Fail(env.FileName(file) + ": file not found");
        return parse(*text);
    }
};

// For main(): the message on stderr and exit status 2.
[[noreturn]] void ExitWithDefinitionsError(const std::string& message);

// For main(): the loaded value, or ExitWithDefinitionsError.
template <class T>
T ValueOrExit(DefResult<T> result) {
    if (!result) ExitWithDefinitionsError(result.error());
    return std::move(result.value());
}

// For main(): the loaded definitions, or the message on stderr and exit status 2.
std::shared_ptr<const CoreDef> LoadCoreDefOrExit(const DefinitionsEnvironment& env,
                                                 std::string_view file = DefinitionsLoader::CoreFile);

}  // namespace gr
