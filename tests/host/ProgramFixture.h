#pragma once

// The whole program on a headless window system, with the real embedded
// resources or damaged copies of them, and the checks every run shares:
// all COM objects released and all memory blocks freed at exit.

#include "host/Program.h"
#include "platform/com/LiveObjects.h"
#include "platform/ui/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace hosttest {

// Memory blocks in use now.
std::size_t com_global_blocks();

// The real resources, with TFORM1 replaced when `form` is given.
vcl::ResourceFinder resources(std::optional<std::vector<uint8_t>> form = std::nullopt);
// TFORM1 whose stored player state no longer starts with "dOdU".
std::vector<uint8_t> form_with_damaged_state();

class ProgramRun : public ::testing::Test {
  protected:
    void TearDown() override;

    // Runs the program until the user closes the window at `close_at`.
    int run_until_closed(ui::HeadlessBackend& backend, std::chrono::milliseconds close_at,
                         const vcl::ResourceFinder& finder = resources(),
                         host::PlayerInstall install = host::PlayerInstall::Installed);

  private:
    com::LiveObjectCheck m_live;
    std::size_t m_blocks = com_global_blocks();
};

} // namespace hosttest
