/*
 * Gives a save test its own folder on disk and known records to compare with what lands there.
 * Constructing the folder object empties a directory and points PersistentFolder at it; destroying
 * it clears the path and deletes the directory. Code under test therefore has to run while that
 * object lives. FreshDocument is expected text, FilledRecord is input, and ExpectSameRecord
 * compares two records member by member.
 */
#pragma once

// Helpers of the save tests: a private persistent folder per test, file access, and a filled record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "meta/save/SavedData.h"
#include "platform/engine/PersistentFolder.h"

namespace gr::savetest {

namespace fs = std::filesystem;

// Points the persistent folder at a fresh temporary folder for the test's lifetime.
class TempSaveFolder {
public:
    TempSaveFolder() {
        // Null when no test is running; the folder then gets the name "save".
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "save";
        // Names of parameterized tests contain '/', which would turn one folder name into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        path = fs::temp_directory_path() / ("gr-save-" + std::to_string(::getpid()) + "-" + name);
        // A run that crashed may have left a folder under the same process id and test name.
        fs::remove_all(path);
        fs::create_directories(path);
        PersistentFolder::SetPath(path.string());
    }
    ~TempSaveFolder() {
        PersistentFolder::SetPath("");
        // The overload taking an error code reports failure without throwing, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempSaveFolder(const TempSaveFolder&) = delete;
    TempSaveFolder& operator=(const TempSaveFolder&) = delete;

    fs::path File(const std::string& name) const { return path / name; }
    // A file that cannot be opened reads as an empty string, so check Entries where the difference
    // matters.
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Names of the folder's entries, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path path;
};

// The document a freshly made record is written as (switches as given).
inline std::string FreshDocument(bool vibration = true, bool audio = true) {
    // Compared as text, so member order and spacing count as well as values.
    return std::string(
               R"({"inventory":{"keys":[],"values":[]},)"
               R"("playerSkins":{"currentId":"","customizablesList":[]},"props":{"broughtPropsId":[]},)"
               R"("categories":{"currentId":"","customizablesList":[]},"vibrationEnabled":)") +
           (vibration ? "true" : "false") + ",\"audioEnabled\":" + (audio ? "true" : "false") + "}";
}

// A record with something in every member.
inline SavedData FilledRecord() {
    SavedData r;
    r.inventory.SetCount(SavedDataTUType::CURRENCY, 1250);
    r.inventory.SetCount(SavedDataTUType::LEVEL_IDX, 7);
    r.inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 42);
    // The quotes need escaping in JSON, and the negative count shows that such keys are not held
    // to a minimum of 0.
    r.inventory.SetCount(SavedDataTUType(SavedDataTUCategory::SKIN, "Skin \"Gold\""), -3);
    r.playerSkins.currentId = "Skin_Cat";
    r.playerSkins.customizablesList = {{"Skin_Cat", true}, {"Skin_Crâne", false}};
    r.props.broughtPropsId = {"Tree", "Lighthouse"};
    r.categories.currentId = "Capitals";
    r.categories.customizablesList = {{"Capitals", true}};
    r.vibrationEnabled = false;
    r.audioEnabled = true;
    return r;
}

// Takes copies because OnBeforeSerialize refills the key and value lists from the current counts.
// The lists are compared in order, so equal counts stored in another order fail.
inline void ExpectSameRecord(SavedData a, SavedData b) {
    a.inventory.OnBeforeSerialize();
    b.inventory.OnBeforeSerialize();
    EXPECT_EQ(a.inventory.keys, b.inventory.keys);
    EXPECT_EQ(a.inventory.values, b.inventory.values);
    EXPECT_EQ(a.playerSkins, b.playerSkins);
    EXPECT_EQ(a.props, b.props);
    EXPECT_EQ(a.categories, b.categories);
    EXPECT_EQ(a.vibrationEnabled, b.vibrationEnabled);
    EXPECT_EQ(a.audioEnabled, b.audioEnabled);
}

}  // namespace gr::savetest
