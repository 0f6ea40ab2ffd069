/*
 * Runs a whole program, from start-up through the message loop to shut-down, against a fake host
 * and a fake player, and checks the order of calls, the error shown and what is left in memory.
 * The fixture registers a class factory for the player and serves a form description as the
 * resource TFORM1; run_program then creates the form from it. State that exists only while the
 * program runs is checked from the host's during_loop callback, since the player is destroyed
 * before Execute returns. The log shared by host and player is compared afterwards.
 */
#include "platform/vcl/Application.h"
#include "FakeHost.h"
#include "host/Form1Description.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/LiveObjects.h"
#include "platform/vcl/ComponentStream.h"
#include "platform/vcl/OleControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

using namespace vcltest;

// The class the stream reader creates for the form's child. It must be registered before the form
// is created, or reading stops with a class that is not found.
class TTestFlash final : public vcl::TOleControl {
  public:
    static constexpr std::string_view kClassName = "TShockwaveFlash";
    TTestFlash() : TOleControl({kPlayerClass, kPlayerEvents}) {}
    std::string_view class_name() const override { return kClassName; }
};

class TTestForm1 final : public vcl::TForm {
  public:
    static constexpr std::string_view kClassName = "TForm1";
    std::string_view class_name() const override { return kClassName; }
    void loaded() override {
        // Null when the form has no control of that name or the control is of another class.
        ShockwaveFlash1 = dynamic_cast<TTestFlash*>(find_control("ShockwaveFlash1"));
    }
    TTestFlash* ShockwaveFlash1 = nullptr;
};

// A pattern that shows lost or shifted bytes: it counts up and wraps after 255, so byte 256 is 0
// again and the last, byte 999, is 231. At 1000 bytes it is longer than the 256-byte buffer of
// FakePlayer::Load, so the player has to read several times.
std::vector<uint8_t> control_data() {
    std::vector<uint8_t> data(1000);
    std::iota(data.begin(), data.end(), uint8_t{0});
    return data;
}

class VclApplication : public ::testing::Test {
  public: // the failure table arranges the fixture from outside
    void SetUp() override {
        ASSERT_EQ(CoInitialize(), S_OK);
        m_description = host::write_form1_description(control_data());
    }
    void TearDown() override {
        // The registration holds a factory, itself a counted COM object, so it goes before the
        // leak check below.
        m_registration.reset();
        CoUninitialize();
        // The limit outlives a test, so it is lifted here even if the test never set one.
        set_global_memory_limit(std::nullopt);
        EXPECT_EQ(m_check.leaked(), 0) << "every COM object released at exit";
        EXPECT_EQ(global_blocks_in_use(), m_blocks_before) << "the stored state's block was freed";
    }

    // Registers a factory whose players write to m_host.log. The factory captures the fixture, so
    // the registration must not outlive it. An extent of 0 x 0 makes the first size offered by the
    // form easy to see in the log.
    void register_player(PlayerFaults faults = {}, SIZEL extent = {0, 0}) {
        m_registration = std::make_unique<ClassRegistration>(
            kPlayerClass, make_class_factory([this, faults, extent](const IID& iid, void** object) {
                auto player = make<FakePlayer>(m_host.log, faults);
                player->extent = extent;
                // A borrowed pointer. The local reference ends with this call, which leaves the
                // one from QueryInterface as the owner, so the player dies when the application
                // lets go of it.
                m_player = player.get();
                return player->QueryInterface(iid, object);
            }));
    }

    // The finder reads the fixture when it is called, so a test may change the description after
    // making the application. The span points into m_description, which must stay unchanged while
    // the form is being read.
    vcl::ResourceFinder resources() {
        return [this](std::string_view name) -> std::optional<std::span<const uint8_t>> {
            if (name != "TFORM1" || !m_has_resource)
                return std::nullopt;
            return std::span<const uint8_t>(m_description);
        };
    }

    // The program's main block, as the host runs it.
    int run_program(vcl::TApplication& app, TTestForm1** form = nullptr) {
        // An error raised inside this block is shown by the host and turns into exit code 1;
        // otherwise the result of Run is the exit code.
        return app.Execute([&] {
            app.Initialize();
            // Has to come before CreateForm, which looks up the child's class by the name in the
            // stream.
            app.classes().register_class<TTestFlash>();
            TTestForm1& created = app.CreateForm<TTestForm1>();
            // Handed out before Run, so that a during_loop callback can already use the form.
            if (form != nullptr)
                *form = &created;
            return app.Run();
        });
    }

    bool looped() const {
        return std::find(m_host.log.begin(), m_host.log.end(), "message loop") != m_host.log.end();
    }

    // This and the block count below are initialised with the fixture, before SetUp makes
    // anything, so they are the baseline for the checks in TearDown.
    LiveObjectCheck m_check;
    std::size_t m_blocks_before = global_blocks_in_use();
    // Declared before the registration and so destroyed after it. Players keep a reference to its
    // log, which also stays valid when a new FakeHost is assigned, since the log object itself
    // remains in place.
    FakeHost m_host;
    std::vector<uint8_t> m_description;
    bool m_has_resource = true;
    std::unique_ptr<ClassRegistration> m_registration;
    FakePlayer* m_player = nullptr; // valid until the application releases it
};

// Checks the normal run twice: the state while the loop runs, and the full order of calls once the
// program has ended.
TEST_F(VclApplication, StartsUpRunsAndShutsDownInOrder) {
    register_player();
    vcl::TApplication app(m_host, resources());
    TTestForm1* form = nullptr;
    m_host.during_loop = [&] {
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(m_player->loaded, control_data())
            << "the player read the record from its first byte";
        EXPECT_EQ(global_blocks_in_use(), m_blocks_before) << "freed once loaded";
        EXPECT_EQ(m_player->events().connection_count(), 1u);
        EXPECT_EQ(m_player->changes().connection_count(), 1u);
        EXPECT_EQ(form->ShockwaveFlash1->bounds(), (vcl::Bounds{0, 0, 400, 400}));
        EXPECT_EQ(form->ShockwaveFlash1->handle(), kPlayerWindow)
            << "the player's window is the control's";
        EXPECT_TRUE(form->ShockwaveFlash1->in_place_active());
        // The control is 400 px wide but the form's client area only 398, so the clip rectangle
        // has to be the smaller of the two.
        EXPECT_EQ(m_player->clip_seen.right, 398) << "clipped to the 398 x 398 client area";

        // The three events arrive and change nothing.
        fire_event(m_player->events(), -609, {variant_from_int(4)});
        fire_event(m_player->events(), 1958, {variant_from_int(100)});
        fire_event(m_player->events(), 150,
                   {variant_from_string(u"cmd"), variant_from_string(u"args")});

        // Takes a reference of its own and drops it at the end of the callback, before shut-down
        // begins, so it cannot keep the site alive.
        auto ambient = ComPtr<IOleClientSite>::retain(m_player->site()).as<IDispatch>();
        ASSERT_TRUE(ambient);
        VARIANT user_mode;
        EXPECT_EQ(ambient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, 0, DISPATCH_PROPERTYGET,
                                  nullptr, &user_mode),
                  S_OK);
        EXPECT_EQ(user_mode, variant_from_bool(true)) << "user mode, not design mode";
        // Marks the end of the loop in the log; what follows it in the expected list is shut-down.
        m_host.log.push_back("closed by the user");
    };
    EXPECT_EQ(run_program(app, &form), 0);
    EXPECT_TRUE(m_host.errors.empty()) << m_host.errors.front();

    // Sizes go to the player in hundredths of a millimetre, 2540 to the inch: 400 px at 96 px an
    // inch is 400 * 2540 / 96 = 10583. The first offer has height 0 because the player started
    // with an extent of 0 x 0 and only the width had been read.
    const std::vector<std::string> expected = {
        "SetClientSite",
        "GetExtent",
        "SetExtent 10583x0",     // Width 400 offered first ...
        "SetExtent 10583x10583", // ... then Height 400
        "create form window",
        "Load",
        "FindConnectionPoint events",
        "FindConnectionPoint changes",
        "GetExtent",
        "DoVerb -5 in 10 at 0,0,400,400",
        "show 10",
        "focus 77",
        "message loop",
        "closed by the user",
        "Close 1",
        "SetClientSite(null), sinks 0", // both sinks disconnected before the site goes back
        "player destroyed",
        "destroy 10",
    };
    EXPECT_EQ(m_host.log, expected);

    ASSERT_EQ(m_host.created.size(), 1u);
    const vcl::FormWindow& window = m_host.created[0];
    EXPECT_EQ(window.caption, "davizo by Zorize");
    EXPECT_EQ(window.left, 192);
    EXPECT_EQ(window.top, 114);
    EXPECT_EQ(window.client_width, 398);
    EXPECT_EQ(window.client_height, 398);
    EXPECT_EQ(window.border_style, vcl::BorderStyle::Single);
    EXPECT_EQ(window.border_icons, std::vector<std::string>{"biSystemMenu"});
    EXPECT_EQ(window.color, "clBtnFace");
}

struct StartupFailure {
    const char* name;
    // Runs on a fixture already reset to a working description but with no player registered.
    std::function<void(VclApplication&)> arrange;
    // A part of the error text that must appear, not the whole of it.
    const char* message;
};

// Each case breaks one thing, then expects exactly one error, exit code 1, no message loop and no
// leftover object.
TEST_F(VclApplication, ErrorsBeforeTheLoopShowTheErrorBoxAndEndWithCodeOne) {
    // Changes the form before it is written, so the stream itself is well formed and the error
    // comes from what it says.
    auto description_with = [](auto change) {
        vcl::Component form = host::form1_description(control_data());
        change(form);
        return vcl::write_component_stream(form).release_value();
    };
    // The first case arranges nothing, which leaves the class without a factory. The two cases
    // with a missing or damaged description register no player either, yet expect the resource or
    // stream error, so that error has to come before the player is asked for.
    const StartupFailure cases[] = {
        {"player not installed", [](VclApplication&) {}, "Class not registered"},
        {"no IPersistStreamInit",
         [](VclApplication& t) {
             t.m_registration = std::make_unique<ClassRegistration>(
                 kPlayerClass, make_class_factory(create_and_query<PlayerWithoutPersistence>));
         },
         "does not offer IPersistStreamInit"},
        {"load fails", [](VclApplication& t) { t.register_player({.fail_load = true}); },
         "cannot load its stored state"},
        {"in-place activation fails",
         [](VclApplication& t) { t.register_player({.fail_verb = true}); },
         "cannot be activated in place"},
        {"active player has no window",
         [](VclApplication& t) { t.register_player({.no_window = true}); }, "has no window"},
        {"no window description", [](VclApplication& t) { t.m_has_resource = false; },
         "Resource TFORM1 not found"},
        {"damaged description",
         [](VclApplication& t) { t.m_description.resize(t.m_description.size() / 2); },
         "Stream read error"},
        {"unknown class",
         [&](VclApplication& t) {
             t.register_player();
             t.m_description =
                 description_with([](vcl::Component& f) { f.children[0].class_name = "TFoo"; });
         },
         "Class TFoo not found"},
        {"unknown property",
         [&](VclApplication& t) {
             t.register_player();
             t.m_description = description_with([](vcl::Component& f) {
                 f.properties.push_back({"Bogus", vcl::Value::integer_value(1)});
             });
         },
         "Error reading Form1.Bogus: Property Bogus does not exist"},
    };
    for (const StartupFailure& c : cases) {
        // Clears the log and errors of the previous case, so the counts below belong to this one.
        m_host = FakeHost{};
        m_registration.reset();
        m_has_resource = true;
        m_description = host::write_form1_description(control_data());
        c.arrange(*this);
        {
            // The inner scope destroys the application before the leak count is taken.
            vcl::TApplication app(m_host, resources());
            EXPECT_EQ(run_program(app), 1) << c.name;
        }
        ASSERT_EQ(m_host.errors.size(), 1u) << c.name;
        EXPECT_NE(m_host.errors[0].find(c.message), std::string::npos)
            << c.name << ": " << m_host.errors[0];
        EXPECT_FALSE(looped()) << c.name << ": the movie never plays";
        // A registered factory is alive until its registration is reset, hence 1 in those cases
        // and 0 where none was registered.
        EXPECT_EQ(m_check.leaked(), m_registration ? 1 : 0)
            << c.name << ": only a registered factory is left";
    }
    m_registration.reset();
    EXPECT_EQ(m_check.leaked(), 0);
}

// Running out of memory for the copy is not a start-up error: the player is initialised with
// InitNew in place of Load and the program runs on.
TEST_F(VclApplication, AFailedCopyOfTheStoredStateStartsThePlayerEmpty) {
    register_player();
    vcl::TApplication app(m_host, resources());
    // From here on no global block can be allocated; TearDown lifts the limit.
    set_global_memory_limit(0);
    EXPECT_EQ(run_program(app), 0);
    EXPECT_TRUE(m_host.errors.empty());
    EXPECT_NE(std::find(m_host.log.begin(), m_host.log.end(), "InitNew"), m_host.log.end());
    EXPECT_EQ(std::find(m_host.log.begin(), m_host.log.end(), "Load"), m_host.log.end());
    EXPECT_TRUE(looped());
}

// The player keeps its inch, so the control must stay at 96 px although the form stores 400. Each
// refused offer leaves the other dimension as it was, hence 10583x2540 for the width.
TEST_F(VclApplication, ASizeThePlayerRefusesIsNotTaken) {
    register_player({.refuse_extent = true}, SIZEL{2540, 2540}); // one inch: 96 px
    vcl::TApplication app(m_host, resources());
    TTestForm1* form = nullptr;
    m_host.during_loop = [&] {
        EXPECT_EQ(form->ShockwaveFlash1->bounds(), (vcl::Bounds{0, 0, 96, 96}));
    };
    EXPECT_EQ(run_program(app, &form), 0);
    EXPECT_NE(std::find(m_host.log.begin(), m_host.log.end(), "SetExtent 10583x2540"),
              m_host.log.end())
        << "the stored width was offered";
}

// Tells the two possible scales apart: by resolution, 120 / 96, the control would be 500 px wide;
// by line height, 16 / 13, it is 492. The resolution still counts when pixels become the player's
// units: 492 * 2540 / 120 = 10414.
TEST_F(VclApplication, AnotherResolutionScalesByTheFontsLineHeight) {
    m_host.ppi = 120;
    m_host.line_height = 16; // the stored 13 px line at 120 ppi
    register_player();
    vcl::TApplication app(m_host, resources());
    TTestForm1* form = nullptr;
    m_host.during_loop = [&] {
        EXPECT_EQ(form->ShockwaveFlash1->bounds(), (vcl::Bounds{0, 0, 492, 492})); // 400 * 16 / 13
    };
    EXPECT_EQ(run_program(app, &form), 0);
    ASSERT_EQ(m_host.created.size(), 1u);
    EXPECT_EQ(m_host.created[0].client_width, 490); // 398 * 16 / 13, rounded
    EXPECT_EQ(m_host.created[0].left, 192) << "the screen position is not scaled";
    // 492 px at 120 ppi, offered to the player before it was taken.
    EXPECT_NE(std::find(m_host.log.begin(), m_host.log.end(), "SetExtent 10414x10414"),
              m_host.log.end());
    EXPECT_NE(std::find(m_host.log.begin(), m_host.log.end(), "DoVerb -5 in 10 at 0,0,492,492"),
              m_host.log.end());
}

} // namespace
