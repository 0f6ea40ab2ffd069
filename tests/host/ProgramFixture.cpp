/*
 * Prepares the resources and the timed close for whole-program runs, and compares live objects and
 * memory blocks after each test with what the fixture recorded when it was built.
 */
#include "ProgramFixture.h"

#include "host/Resources.h"
#include "platform/com/GlobalMemory.h"

#include <algorithm>
#include <memory>

namespace hosttest {

vcl::ResourceFinder resources(std::optional<std::vector<uint8_t>> form) {
    // Copies of the finder share this one buffer. The spans it returns point into it, so they hold
    // only while some copy lives.
    auto replacement = std::make_shared<std::optional<std::vector<uint8_t>>>(std::move(form));
    return [replacement](std::string_view name) -> std::optional<std::span<const uint8_t>> {
        if (name == "TFORM1" && replacement->has_value())
            return std::span<const uint8_t>(**replacement);
        return host::find_resource(name);
    };
}

std::vector<uint8_t> form_with_damaged_state() {
    auto form = host::find_resource("TFORM1");
    if (!form) {
        ADD_FAILURE() << "the build embeds no TFORM1";
        return {};
    }
    std::vector<uint8_t> bytes(form->begin(), form->end());
    constexpr std::string_view kMagic = "dOdU";
    auto at = std::search(bytes.begin(), bytes.end(), kMagic.begin(), kMagic.end());
    if (at == bytes.end()) {
        ADD_FAILURE() << "TFORM1 carries no stored player state";
        return bytes;
    }
    // Turns "dOdU" into "dXdU" without changing any length, so the description around the state
    // stays readable.
    at[1] = 'X';
    return bytes;
}

std::size_t com_global_blocks() {
    return com::global_blocks_in_use();
}

void ProgramRun::TearDown() {
    EXPECT_EQ(m_live.leaked(), 0) << "every COM object is released at exit";
    EXPECT_EQ(com::global_blocks_in_use(), m_blocks) << "the stored state's memory block is freed";
}

int ProgramRun::run_until_closed(ui::HeadlessBackend& backend, std::chrono::milliseconds close_at,
                                 const vcl::ResourceFinder& finder, host::PlayerInstall install) {
    // Queued first, because run_program returns only once the program has ended.
    backend.inject_at(close_at, ui::Close{});
    return host::run_program(backend, finder, install);
}

} // namespace hosttest
