#pragma once

// Whole-file access to the persistent data folder (PersistentFolder::Path()) for the save.
//
// SaveText never leaves a torn file: it hands the text to the installed durable writer (DurableFiles.h),
// which writes "<name>.tmp" in the same folder, syncs it, renames it over "<name>" and syncs the folder.
// A crash at any point leaves either the previous file or the new one.
//
// MoveAside renames a file the game cannot read to "<name>.corrupt-<UTC date-time>" (ISO 8601 basic form,
// "SavedData.json.corrupt-20250131T235959Z"; "-2", "-3"... is added when that name is taken), so a fresh
// file never destroys progress that a later version or a person might still recover.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/save/JsonSerializer.h"

namespace gr {

class PersitantDataUtils {
public:
    // Persistent folder + "/" + subPath.
    static std::string GetFullPersitantPath(std::string_view subPath);

    // Anything at that path, even something that is not a readable file.
    static bool Exists(std::string_view subPath);

    struct ReadResult {
        enum class State { Missing, Unreadable, Read };
        State state = State::Missing;
        std::string text;   // with State::Read
        std::string error;  // with State::Unreadable
    };
    // A file larger than kMaxFileSize is Unreadable: a save is a few kilobytes, and reading gigabytes of
    // whatever replaced it would only exhaust the memory.
    static constexpr long long kMaxFileSize = 16 * 1024 * 1024;
    static ReadResult LoadText(std::string_view subPath);

    // Creates the folder if needed. False with the reason in *error when the new text is not in place
    // (the writer's reason, or "the persistent folder cannot be created").
    static bool SaveText(std::string_view subPath, std::string_view text, std::string* error = nullptr);

    // The full path, once the folder it goes in exists; nothing with the reason in *error ("the persistent
    // folder cannot be created"). SaveText's first step, for writes that are queued (DeferredFiles.h).
    static std::optional<std::string> PrepareFolder(std::string_view subPath, std::string* error = nullptr);

    // Removes the file; false when it was not there or cannot be removed.
    static bool Remove(std::string_view subPath);

    // The full path the file was moved to, or nothing (the reason in *error).
    static std::optional<std::string> MoveAside(std::string_view subPath, std::time_t utcNow,
                                                std::string* error = nullptr);

    // "20250131T235959Z".
    static std::string UtcStamp(std::time_t utc);

    // ---- Whole records, through JsonSerializer<DataType> ------------------------------------------------
    // The record's JSON text written over the file (SaveText). Takes the record by reference because
    // serialising may refresh derived members (the inventory's keys/values lists).
    template <class DataType, class Serializer = JsonSerializer<DataType>>
    static bool SaveData(std::string_view subPath, DataType& record, std::string* error = nullptr) {
        return SaveText(subPath, Serializer::ToJson(record), error);
    }

    // True with the parsed record in `record` when the file exists and parses. The file is read over
    // `record` as it comes in, so members it lacks keep their values. False leaves `record` unchanged and
    // puts what was wrong in *problem ("<full path>: <what>"); empty when there is simply no file.
    template <class DataType, class Serializer = JsonSerializer<DataType>>
    static bool LoadData(std::string_view subPath, DataType& record, std::string* problem = nullptr) {
        ReadResult file = LoadText(subPath);
        std::string what;
        if (file.state == ReadResult::State::Read) {
            auto parsed = Serializer::FromJson(file.text, GetFullPersitantPath(subPath), record);
            if (parsed.ok) {
                record = std::move(parsed.record);
                if (problem) problem->clear();
                return true;
            }
            what = std::move(parsed.error);
        } else if (file.state == ReadResult::State::Unreadable) {
            what = GetFullPersitantPath(subPath) + ": " + file.error;
        }
        if (problem) *problem = std::move(what);
        return false;
    }
};

}  // namespace gr
