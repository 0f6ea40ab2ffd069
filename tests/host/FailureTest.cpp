// Errors before the message loop: each ends the program with exit code 1
// after the "Application Error" box with the reason. The player's faults
// come from the stand-in player registered under its class id.

#include "ProgramFixture.h"

#include "host/Unit1.h"
#include "platform/com/ClassRegistry.h"
#include "platform/ui/MessageBox.h"
#include "testing/FakePlayer.h"

#include <string>
#include <vector>

namespace hosttest {
namespace {

using namespace std::chrono_literals;
using namespace com;

// Starts the whole program with one thing broken at a time and checks how it reports that. A Fault
// picks the broken player: factory_for turns it into a class factory, which the table test
// registers for the length of one case. The other failures come from a missing player, a damaged
// or absent TFORM1, or NoDisplay, whose open fails. The outcome is read from the exit code and
// from the message boxes the backend recorded.
enum class Fault : uint8_t { None, NoPersistStream, LoadFails, ActivationFails, NoWindow };

static_assert(support::kPlayerClass == host::TShockwaveFlash::kClassId);

// The shared stand-in player with the fault set, in the real one's place.
ComPtr<IClassFactory> factory_for(Fault fault, std::vector<std::string>& log) {
    // The fault is copied but the log is held by reference, so the caller's log must outlive the
    // factory and the players it makes.
    return make_class_factory([fault, &log](const IID& iid, void** object) -> HRESULT {
        if (fault == Fault::NoPersistStream)
            return create_and_query<support::PlayerWithoutPersistence>(iid, object);
        support::PlayerFaults faults;
        // At most one flag is set: LoadFails gives true, false, false, and None leaves all three
        // false.
        faults.fail_load = fault == Fault::LoadFails;
        faults.fail_verb = fault == Fault::ActivationFails;
        faults.no_window = fault == Fault::NoWindow;
        return make<support::FakePlayer>(log, faults)->QueryInterface(iid, object);
    });
}

// A display that cannot be opened.
class NoDisplay final : public ui::Backend {
  public:
    ui::Timestamp now() const override { return {}; }
    base::Status open(const ui::TopLevelDescription&) override {
        return base::Error{"cannot open a display: none here", 0};
    }
    void update(const ui::TopLevelDescription&) override {}
    void show() override {}
    void close() override {}
    double device_scale() const override { return 1; }
    // Both event calls report the end of input at once, so a loop entered despite the failed open
    // would not block.
    std::optional<ui::Event> poll_event() override { return ui::InputEnded{}; }
    std::optional<ui::Event> wait_event(std::optional<ui::Duration>) override {
        return ui::InputEnded{};
    }
    bool show(ui::ImageView, int, int, ui::Rect, ui::Layer) override { return false; }
    void set_cursor(ui::CursorVisibility) override {}
    void show_message_box(std::string_view title, std::string_view text) override {
        // The views are copied into strings because the test reads them after run_program has
        // returned.
        boxes.push_back({std::string(title), std::string(text)});
    }
    std::vector<ui::RecordedMessageBox> boxes;
};

using StartFailure = ProgramRun;

TEST_F(StartFailure, EachErrorBeforeTheLoopShowsTheBoxAndEndsWithOne) {
    struct Case {
        const char* name;
        host::PlayerInstall install;
        std::optional<Fault> stand_in; // registered in the player's place
        bool damaged_state;
        const char* reason; // part of the box's text
    };
    const Case cases[] = {
        {"player not installed", host::PlayerInstall::Missing, std::nullopt, false,
         "REGDB_E_CLASSNOTREG"},
        {"IPersistStreamInit missing", host::PlayerInstall::Missing, Fault::NoPersistStream, false,
         "does not offer IPersistStreamInit"},
        {"Load fails", host::PlayerInstall::Missing, Fault::LoadFails, false,
         "cannot load its stored state"},
        {"damaged stored state", host::PlayerInstall::Installed, std::nullopt, true,
         "cannot load its stored state"},
        {"activation fails", host::PlayerInstall::Missing, Fault::ActivationFails, false,
         "cannot be activated in place"},
        {"active player without a window", host::PlayerInstall::Missing, Fault::NoWindow, false,
         "has no window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before stand_in and so destroyed after it, since the factory refers to this
        // log.
        std::vector<std::string> player_log;
        std::unique_ptr<ClassRegistration> stand_in;
        if (c.stand_in)
            stand_in = std::make_unique<ClassRegistration>(host::TShockwaveFlash::kClassId,
                                                           factory_for(*c.stand_in, player_log));
        ui::HeadlessBackend backend;
        auto finder = c.damaged_state ? resources(form_with_damaged_state()) : resources();
        // The close at 10 s is a fallback: a program that started after all would end with 0 and
        // fail here instead of hanging.
        EXPECT_EQ(run_until_closed(backend, 10s, finder, c.install), 1);
        // Must stop the test on a mismatch, because the checks below index the first box.
        ASSERT_EQ(backend.message_boxes().size(), 1u);
        EXPECT_EQ(backend.message_boxes()[0].title, ui::kErrorBoxTitle);
        EXPECT_NE(backend.message_boxes()[0].text.find(c.reason), std::string::npos)
            << backend.message_boxes()[0].text;
        EXPECT_FALSE(backend.is_open()) << "the movie never plays";
    }
}

TEST_F(StartFailure, MissingWindowDescriptionIsAnErrorToo) {
    ui::HeadlessBackend backend;
    // Finds nothing under any name, so the text must name TFORM1 as the resource that is lacking.
    vcl::ResourceFinder const none = [](std::string_view) {
        return std::optional<std::span<const uint8_t>>{};
    };
    EXPECT_EQ(run_until_closed(backend, 1s, none), 1);
    ASSERT_EQ(backend.message_boxes().size(), 1u);
    EXPECT_NE(backend.message_boxes()[0].text.find("TFORM1"), std::string::npos);
}

TEST_F(StartFailure, NoDisplayEndsWithOneAfterTheSameMessage) {
    NoDisplay backend;
    // Called directly, since run_until_closed accepts only a HeadlessBackend and no window opens
    // here to be closed.
    EXPECT_EQ(host::run_program(backend, resources()), 1);
    ASSERT_EQ(backend.boxes.size(), 1u);
    EXPECT_EQ(backend.boxes[0].title, ui::kErrorBoxTitle);
    EXPECT_NE(backend.boxes[0].text.find("cannot open a display"), std::string::npos)
        << backend.boxes[0].text;
}

} // namespace
} // namespace hosttest
