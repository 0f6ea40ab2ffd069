#pragma once

// What the tests of the Windows build under Wine share: the cross build
// they run (DAVIZO_WINDOWS_BUILD, set by scripts/windows.sh), the window
// they look for and how near its pictures must come to the replay's.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace e2e {

inline constexpr const char* kCaption = "davizo by Zorize";
// As for the Linux window: at most this many of the 158,404 pixels may
// differ from the player's own picture. Text fields draw with GDI's outlines
// of the same Liberation faces that the replay reads through FreeType.
inline constexpr int kMatchTolerance = 200;
// Wine starts a program in a second or two once its prefix is made.
inline constexpr std::chrono::seconds kWindowTimeout{40};

inline std::filesystem::path windows_build() {
    const char* build = std::getenv("DAVIZO_WINDOWS_BUILD");
    return build ? std::filesystem::path(build) : std::filesystem::path();
}

// Fails the test where the run was not prepared as scripts/windows.sh
// prepares it: the cross build and its Wine prefix.
inline void require_wine_run() {
    ASSERT_FALSE(windows_build().empty()) << "DAVIZO_WINDOWS_BUILD names no cross build";
    ASSERT_NE(std::getenv("WINEPREFIX"), nullptr) << "no Wine prefix prepared";
}

// Where the tests keep their logs and pictures, made if need be.
inline std::filesystem::path wine_logs() {
    std::filesystem::path logs = windows_build() / "wine-e2e";
    std::filesystem::create_directories(logs);
    return logs;
}

} // namespace e2e
