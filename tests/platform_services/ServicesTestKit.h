#pragma once

// Shared by the services tests: a private persistent folder per test, a scene clock, and a journal that
// fakes of the services write into, so the order of calls across services can be checked.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/PersistentFolder.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Scene.h"

namespace gr::servicestest {

namespace fs = std::filesystem;

// Points the persistent folder (and so the preferences) at a fresh temporary folder for the test's lifetime.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "services";
        for (char& c : name)
            if (c == '/') c = '_';
        path = fs::temp_directory_path() / ("gr-services-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(path);
        fs::create_directories(path);
        PersistentFolder::SetPath(path.string());
        Preferences::Reload();
    }
    ~TempFolder() {
        PersistentFolder::SetPath("");
        Preferences::Reload();
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    fs::path File(const std::string& name) const { return path / name; }
    bool Has(const std::string& name) const { return fs::exists(File(name)); }
    std::vector<std::string> Lines(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path path;
};

// Frames of 1/60 s until `seconds` of real time have passed.
inline void RunSeconds(Scene& scene, double seconds) {
    const double end = Time::unscaledTimeAsDouble() + seconds - 1e-9;
    while (Time::unscaledTimeAsDouble() < end) scene.Tick(1.0f / 60.0f);
}

using Journal = std::vector<std::string>;

}  // namespace gr::servicestest
