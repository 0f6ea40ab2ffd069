// Which window procedure hears what, in which order, and how the loop
// survives a failing handler and ends on close.

#include "Recorder.h"

#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/WindowSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ui {
namespace {

using namespace std::chrono_literals;
using test::Log;
using test::recorder;
using test::without;

// A top-level window with one child control, both logging to the same Log so that the order
// between them can be compared. The backend is declared before the window system built on it, and
// the log before the constructor body hands it to the recorders. The recorders keep a reference to
// that log, so a Form has to stay where it was built.
struct Form {
    HeadlessBackend backend;
    WindowSystem windows{backend};
    Log log;
    WindowId top = kNoWindow;
    WindowId control = kNoWindow;

    explicit Form(Rect control_bounds = Rect{0, 0, 400, 400},
                  std::function<void(const Message&)> control_also = {}) {
        top =
            windows
                .create_window(
                    TopLevelDescription{"davizo by Zorize", 192, 114, {398, 398}, kButtonFace, {}},
                    recorder(log, "form"))
                .value();
        // The control is a child of the top window, so pointer events outside control_bounds fall
        // to the form. The extra code runs after the message is logged, so a message whose handler
        // throws still has its line.
        control = windows
                      .create_child(top, control_bounds,
                                    recorder(log, "control", std::move(control_also)))
                      .value();
    }
};

TEST(ui_routing, InputReachesTheControlInArrivalOrder) {
    Form form;
    // Everything is queued before the loop starts, and the final Close is what makes run() return.
    for (Event event :
         std::vector<Event>{FocusGained{}, MouseMove{{10.5, 20.25}}, ButtonDown{{10.5, 20.25}},
                            ButtonUp{{11, 21}}, KeyDown{ctrl_key('v')}, TextInput{"12"},
                            TextInput{"\xD0\xAF"}, KeyDown{{Key::Enter}}, FocusLost{}, Close{}})
        form.backend.inject(event);
    EXPECT_EQ(form.windows.run(), 0);

    Log expected{
        "control: FocusGained", // activation focuses the first tab stop: keys need no click
        "control: MouseMove(10.5,20.25)",
        "control: ButtonDown(Left 10.5,20.25)",
        "control: ButtonUp(Left 11,21)",
        "control: KeyDown(Ctrl+V)",
        "control: TextInput(12)",
        "control: TextInput(\xD0\xAF)",
        "control: KeyDown(Enter)",
        "control: FocusLost",
        "form: Close",
        "control: Close",
    };
    // Paint lines are left out because the test is about the order of input, not about when
    // painting falls between it.
    EXPECT_EQ(without(form.log, "Paint"), expected);
}

TEST(ui_routing, MouseIsInTheReceiversCoordinatesAndStaysWithAPressedControl) {
    // With the control's corner at (50,40), the form's point (60.5,45) becomes (10.5,5) for the
    // control. The press at (149,139) is its last whole pixel, (99,99), since the control ends
    // before 150 and 140. The release at (300,301) still arrives there, as (250,261); only the
    // move after it goes to the form. InputEnded stops the loop without any Close lines.
    Form form(Rect{50, 40, 100, 100});
    for (Event event :
         std::vector<Event>{MouseMove{{60.5, 45}}, MouseMove{{10, 10}}, ButtonDown{{149, 139}},
                            MouseMove{{300, 300}}, ButtonUp{{300, 301}}, MouseMove{{301, 301}},
                            ButtonDown{{5, 5}, MouseButton::Right}, InputEnded{}})
        form.backend.inject(event);
    form.windows.run();

    Log expected{
        "control: MouseMove(10.5,5)",      "form: MouseMove(10,10)",
        "control: ButtonDown(Left 99,99)",
        "control: MouseMove(250,260)", // dragged outside: still the control's
        "control: ButtonUp(Left 250,261)", "form: MouseMove(301,301)",
        "form: ButtonDown(Right 5,5)",
    };
    EXPECT_EQ(without(form.log, "Paint"), expected);
}

TEST(ui_routing, QueuedWorkComesInWindowsOrder) {
    // Input, then posted messages, then paints, then timers; what a handler
    // posts waits for the next round.
    Form form(Rect{0, 0, 400, 400}, [](const Message&) {});
    // Set first yet expected last: the timer is due at 50 ms and Close comes at 60 ms, so exactly
    // one tick fits in between.
    form.windows.set_timer(form.control, 3, 50ms);
    form.windows.post(form.control, UserMessage{1, 10});
    form.windows.post(form.top, UserMessage{2, 20});
    form.backend.inject(MouseMove{{1, 1}});
    form.backend.inject_at(Timestamp{60ms}, Close{});
    form.windows.run();

    Log expected{
        "control: MouseMove(1,1)",
        "control: UserMessage(1,10)",
        "form: UserMessage(2,20)",
        "form: Paint",
        "control: Paint",
        "control: Timer(3)",
        "form: Close",
        "control: Close",
    };
    // The whole log is compared here, Paint lines included, because the place of painting between
    // posted messages and timers is part of the order under test.
    EXPECT_EQ(form.log, expected);
}

TEST(ui_routing, FocusMovesWithLostBeforeGained) {
    Form form;
    // Created after the control, so the control stays the first tab stop and is the one that
    // activation focuses.
    WindowId second =
        form.windows.create_child(form.top, Rect{0, 0, 5, 5}, recorder(form.log, "second")).value();
    form.backend.inject(FocusGained{});
    form.backend.inject(InputEnded{});
    form.windows.run();
    // The loop has already returned, so both focus messages must be delivered during this call and
    // not queued for a later round.
    form.windows.set_focus(second);
    EXPECT_EQ(form.windows.focus(), second);
    Log expected{"control: FocusGained", "control: FocusLost", "second: FocusGained"};
    EXPECT_EQ(without(form.log, "Paint"), expected);
}

TEST(ui_routing, FirstKeyActivatesWhenNoActivationCame) {
    // A bare X server sends no activation; typing must still reach the control.
    Form form;
    // No FocusGained is injected: the text itself has to bring the activation, and the control
    // must hear of the focus before it gets the text.
    form.backend.inject(TextInput{"5"});
    form.backend.inject(InputEnded{});
    form.windows.run();
    Log expected{"control: FocusGained", "control: TextInput(5)"};
    EXPECT_EQ(without(form.log, "Paint"), expected);
}

TEST(ui_routing, ExceptionInAHandlerIsShownAndTheLoopGoesOn) {
    int ticks = 0;
    Form form(Rect{0, 0, 400, 400}, [&](const Message& message) {
        if (std::holds_alternative<ButtonDown>(message))
            throw std::runtime_error("Access violation at address 0");
        // Only Timer messages count, because the test on the left is evaluated first; the second
        // tick throws after it has been counted.
        if (std::holds_alternative<Timer>(message) && ++ticks == 2)
            throw std::runtime_error("tick failed");
        if (std::holds_alternative<KeyDown>(message))
            throw 42; // not even an exception class
    });
    form.windows.set_timer(form.control, 1, 50ms);
    form.backend.inject(FocusGained{});
    form.backend.inject(ButtonDown{{5, 5}});
    form.backend.inject(ButtonUp{{5, 5}});
    form.backend.inject(KeyDown{{Key::Tab}});
    // At 50 ms intervals the ticks fall at 50, 100, 150 and 200 ms, so four come before Close at
    // 230 ms.
    form.backend.inject_at(Timestamp{230ms}, Close{});
    EXPECT_EQ(form.windows.run(), 0);

    const auto& boxes = form.backend.message_boxes();
    // One box for each throw, in the order they happened: the press, the key, then the second tick
    // at 100 ms.
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes)
        EXPECT_EQ(box.title, "Application Error");
    EXPECT_EQ(boxes[0].text, "Access violation at address 0");
    // The thrown int carries no message, so the test asks only that the box says something.
    EXPECT_FALSE(boxes[1].text.empty());
    EXPECT_EQ(boxes[2].text, "tick failed");
    EXPECT_EQ(ticks, 4); // the timer kept going after its failing tick
    Log log = without(form.log, "Paint");
    // After the focus line and the failing press, the release is the third line: the exception did
    // not cost the next event.
    EXPECT_EQ(log[2], "control: ButtonUp(Left 5,5)");
    EXPECT_EQ(log.back(), "control: Close");
}

TEST(ui_routing, AnErrorWhileClosingHoldsNothingUp) {
    Form form(Rect{0, 0, 400, 400}, [](const Message& message) {
        if (std::holds_alternative<Close>(message))
            throw std::runtime_error("could not let go");
    });
    form.backend.inject_at(Timestamp{60ms}, Close{});
    // The capture has to begin before run(), since the message is written while the loop closes
    // the window.
    testing::internal::CaptureStderr();
    EXPECT_EQ(form.windows.run(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(form.backend.message_boxes().empty()) << "no box once the window is closed";
    EXPECT_NE(err.find("could not let go"), std::string::npos)
        << "the reason goes to standard error";
}

TEST(ui_routing, CloseEndsTheLoopAtOnceWhateverIsPending) {
    Form form(Rect{0, 0, 400, 400}, [](const Message&) {});
    form.windows.set_timer(form.control, 1, 50ms);
    form.backend.inject_at(Timestamp{120ms}, Close{});
    // Due at the same moment as Close but queued behind it, so it must never be delivered.
    form.backend.inject_at(Timestamp{120ms}, KeyDown{{Key::Escape}});
    form.backend.inject_at(Timestamp{130ms}, MouseMove{{1, 1}});
    form.windows.post(form.control, UserMessage{});
    EXPECT_EQ(form.windows.run(), 0);

    EXPECT_EQ(form.log.back(), "control: Close");
    // The clock stops at the time of Close: the loop did not go on to the mouse move at 130 ms.
    EXPECT_EQ(form.windows.now(), Timestamp{120ms});
    EXPECT_FALSE(form.backend.is_open()); // the window is gone, not just the loop
}

TEST(ui_routing, HandlerMayDestroyItsOwnWindow) {
    Form* form_ptr = nullptr;
    WindowId doomed = kNoWindow;
    Form form;
    form_ptr = &form;
    doomed = form.windows
                 .create_child(form.top, Rect{0, 0, 50, 50},
                               [&](WindowId self, const Message& message) {
                                   if (std::holds_alternative<ButtonDown>(message)) {
                                       // The timer is started just before the window goes, so the
                                       // window is destroyed with a timer still pending and while
                                       // its own procedure is running.
                                       form_ptr->windows.set_timer(self, 1, 50ms);
                                       form_ptr->windows.destroy(self);
                                   }
                               })
                 .value();
    // The point lies in both children. The one created later takes the press, which is how its
    // handler comes to run and destroy it.
    form.backend.inject(ButtonDown{{10, 10}});
    form.backend.inject(ButtonUp{{10, 10}});
    form.backend.inject(InputEnded{});
    form.windows.run();
    EXPECT_FALSE(form.windows.is_window(doomed));
    // The release, with its window gone, goes to the window now under the pointer.
    EXPECT_EQ(without(form.log, "Paint").back(), "control: ButtonUp(Left 10,10)");
}

} // namespace
} // namespace ui
