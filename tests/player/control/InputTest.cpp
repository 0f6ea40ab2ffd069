// Input through the player's window: button handlers on release, text and
// keys to the focused field, the hidden pointer.

#include "PlayerHarness.h"

#include "player/avm/Convert.h"

namespace controltest {
namespace {

using namespace std::chrono_literals;

// Stage pixels to the 400 x 400 view's logical pixels.
ui::Point view_of(double x, double y) {
    double const s = 400.0 / 550.0;
    return {x * s, (400 - 400 * s) / 2 + y * s};
}

using PlayerInput = PlayerHarness;

TEST_F(PlayerInput, ButtonHandlerRunsOnReleaseNotOnPress) {
    fixture::MovieBuilder movie;
    movie.definitions = {fixture::rectangle(1, 100, 100, 200, 200),
                         fixture::button(2, 1, "_root.hits = _root.hits + 1;")};
    movie.frames = {{fixture::place(1, 2), fixture::script("hits = 0; stop();")}};
    start(movie);
    ui::WindowId const window = player().window();
    m_windows.send(window, ui::ButtonDown{view_of(150, 150)});
    EXPECT_EQ(avm::display_text(stage().read("_root.hits")), "0");
    m_windows.send(window, ui::ButtonUp{view_of(150, 150)});
    EXPECT_EQ(avm::display_text(stage().read("_root.hits")), "1");
    // Beside the button, and with the other buttons of the mouse: nothing.
    m_windows.send(window, ui::ButtonDown{view_of(300, 150)});
    m_windows.send(window, ui::ButtonUp{view_of(300, 150)});
    m_windows.send(window, ui::ButtonDown{view_of(150, 150), ui::MouseButton::Right});
    m_windows.send(window, ui::ButtonUp{view_of(150, 150), ui::MouseButton::Right});
    EXPECT_EQ(avm::display_text(stage().read("_root.hits")), "1");
}

TEST_F(PlayerInput, TextAndKeysReachTheClickedInputField) {
    fixture::MovieBuilder movie;
    movie.definitions = {fixture::field(1, "col", true)};
    movie.frames = {{fixture::place(1, 1, 100, 300), fixture::script("stop();")}};
    start(movie);
    ui::WindowId const window = player().window();
    m_windows.send(window, ui::TextInput{"7"});
    EXPECT_EQ(avm::display_text(stage().read("_root.col")), "") << "no field has the focus yet";
    EXPECT_FALSE(m_backend.text_wanted());
    m_windows.send(window, ui::ButtonDown{view_of(120, 305)});
    m_windows.send(window, ui::ButtonUp{view_of(120, 305)});
    EXPECT_TRUE(m_backend.text_wanted()) << "an on-screen keyboard may show now";
    m_windows.send(window, ui::TextInput{"42"});
    EXPECT_EQ(avm::display_text(stage().read("_root.col")), "42");
    m_windows.send(window, ui::KeyDown{{ui::Key::Backspace}});
    EXPECT_EQ(avm::display_text(stage().read("_root.col")), "4");
    m_windows.send(window, ui::KeyDown{ui::ctrl_key('A')});
    m_windows.send(window, ui::TextInput{"9"});
    EXPECT_EQ(avm::display_text(stage().read("_root.col")), "9")
        << "Ctrl+A selected all, typing replaced it";
}

TEST_F(PlayerInput, FieldsUseTheWindowSystemsClipboardClickCountsAndActivation) {
    fixture::MovieBuilder movie;
    movie.definitions = {fixture::field(1, "col", true), fixture::field(2, "other", true)};
    movie.frames = {{fixture::place(1, 1, 100, 300), fixture::place(2, 2, 300, 300),
                     fixture::script("stop();")}};
    start(movie);
    ui::WindowId const window = player().window();
    ui::Clipboard& clipboard = *m_backend.clipboard();
    m_windows.send(window, ui::ButtonDown{view_of(120, 305)});
    m_windows.send(window, ui::ButtonUp{view_of(120, 305)});
    // Another program's copy comes in; the line break ends the paste.
    clipboard.set_text(ui::Selection::Clipboard, "12 34\n56");
    m_windows.send(window, ui::KeyDown{{ui::Key::Insert, 0, ui::kShift}});
    EXPECT_EQ(avm::display_text(stage().read("_root.col")), "12 34");
    // A double click selects the word under it (the fixture's field has no
    // font height, so every boundary lies at its start: the first word),
    // which becomes the primary selection; Ctrl+C puts it on the clipboard.
    m_windows.send(window, ui::ButtonDown{view_of(120, 305), ui::MouseButton::Left, 2});
    m_windows.send(window, ui::ButtonUp{view_of(120, 305)});
    EXPECT_EQ(clipboard.text(ui::Selection::Primary), "12");
    m_windows.send(window, ui::KeyDown{ui::ctrl_key('C')});
    EXPECT_EQ(clipboard.text(ui::Selection::Clipboard), "12");
    // A middle click pastes the primary selection into the field under it.
    m_windows.send(window, ui::ButtonDown{view_of(320, 305), ui::MouseButton::Middle});
    m_windows.send(window, ui::ButtonUp{view_of(320, 305), ui::MouseButton::Middle});
    EXPECT_EQ(avm::display_text(stage().read("_root.other")), "12");
    // The caret shows only while the window is active.
    EXPECT_TRUE(stage().caret_shown());
    m_windows.send(window, ui::FocusLost{});
    EXPECT_FALSE(stage().caret_shown());
    m_windows.send(window, ui::FocusGained{});
    EXPECT_TRUE(stage().caret_shown());
}

TEST_F(PlayerInput, MouseHideHidesTheSystemPointerOverThePlayer) {
    fixture::MovieBuilder movie;
    movie.definitions = {fixture::rectangle(1, 0, 0, 10, 10)};
    movie.frames = {{fixture::place(1, 1), fixture::script("stop();")},
                    {fixture::script("Mouse.hide(); stop();")}};
    start(movie);
    m_backend.inject_at(m_backend.now() + 10ms, ui::MouseMove{{200, 200}});
    run_for(30ms);
    EXPECT_EQ(m_backend.cursor(), ui::CursorVisibility::Shown) << "the movie has not hidden it";

    // Frame 2's script hides the pointer; the window hears of it at the next tick.
    ASSERT_FALSE(
        stage().call_clip_method(stage().root(), avm::ClipMethod::NextFrame, {}).is_error());
    m_backend.inject_at(m_backend.now() + 60ms, ui::MouseMove{{210, 200}});
    run_for(100ms);
    EXPECT_TRUE(stage().pointer_hidden());
    EXPECT_EQ(m_backend.cursor(), ui::CursorVisibility::Hidden);
}

TEST_F(PlayerInput, ADraggedClipFollowsThePointerAtOnceWhileTicksKeepTheirPace) {
    // A black square dragged by its centre, like the crosshair.
    fixture::MovieBuilder movie;
    movie.definitions = {fixture::rectangle(1, -20, -20, 20, 20),
                         fixture::sprite(2, {{fixture::place(1, 1)}})};
    movie.frames = {{fixture::place(1, 2, 100, 100, "square"),
                     fixture::script("startDrag(\"square\", true); stop();")}};
    start(movie);
    run_for(60ms); // the first tick at 50 ms
    uint64_t const ticks = stage().ticks();
    std::vector<ui::Timestamp> presented;
    m_backend.set_frame_sink([&](const ui::Image&, ui::Timestamp at) { presented.push_back(at); });

    // A move 10 ms after a tick, 40 ms before the next one.
    ui::Timestamp const moved = m_backend.now();
    ui::Point const pointer = view_of(400, 250);
    m_backend.inject(ui::MouseMove{pointer});
    run_for(20ms);
    EXPECT_EQ(stage().ticks(), ticks) << "no tick for a pointer move";
    ASSERT_EQ(presented.size(), 1u) << "one new picture for the move";
    EXPECT_EQ(presented[0], moved) << "drawn when the move came, not at the next tick";
    const ui::Image& frame = m_backend.last_frame();
    ui::Rgba const black{0, 0, 0, 0xFF};
    EXPECT_EQ(frame.at(static_cast<int>(pointer.x), static_cast<int>(pointer.y)), black)
        << "the square is under the pointer";
    ui::Point const before = view_of(100, 100);
    EXPECT_NE(frame.at(static_cast<int>(before.x), static_cast<int>(before.y)), black)
        << "and gone from where it was";

    run_for(100ms);
    EXPECT_EQ(stage().ticks(), ticks + 2) << "ticks go on at the movie's rate";
}

} // namespace
} // namespace controltest
