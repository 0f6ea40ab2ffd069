// The frame tick's schedule: 50 ms timers that neither drift nor spin.

#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/TimerQueue.h"
#include "platform/ui/WindowSystem.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

using namespace std::chrono_literals;

constexpr Duration kTick = 50ms;
constexpr TimerId kFrameTimer = 1;

TEST(ui_timer, QueueStaysOnItsGridAndCoalescesMissedTicks) {
    TimerQueue timers;
    WindowId w{7};
    timers.set(w, kFrameTimer, kTick, Timestamp{10ms});
    EXPECT_EQ(timers.next_deadline(), Timestamp{60ms});
    EXPECT_TRUE(timers.take_due(Timestamp{59ms}).empty());

    // Handled 9 ms late: the next deadline is still 110, not 119.
    auto due = timers.take_due(Timestamp{69ms});
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].deadline, Timestamp{60ms});
    EXPECT_EQ(timers.next_deadline(), Timestamp{110ms});

    // Three periods missed: one tick, then back on the grid ahead of now.
    due = timers.take_due(Timestamp{275ms});
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].deadline, Timestamp{110ms});
    EXPECT_EQ(timers.next_deadline(), Timestamp{310ms});

    // Setting it again restarts the schedule from now.
    timers.set(w, kFrameTimer, kTick, Timestamp{300ms});
    EXPECT_EQ(timers.next_deadline(), Timestamp{350ms});
    EXPECT_TRUE(timers.kill(w, kFrameTimer));
    EXPECT_FALSE(timers.kill(w, kFrameTimer));
    EXPECT_FALSE(timers.next_deadline().has_value());
}

TEST(ui_timer, ZeroPeriodIsRaisedSoTheLoopCannotStarve) {
    TimerQueue timers;
    timers.set(WindowId{1}, kFrameTimer, Duration::zero(), Timestamp{});
    EXPECT_EQ(timers.next_deadline(), Timestamp{kMinimumTimerPeriod});
}

// A control that ticks, redraws on each tick and presents in Paint, as the player does.
template <typename TBackend> struct BasicTickingControl {
    TBackend backend;
    WindowSystem windows{backend};
    WindowId child = kNoWindow;
    std::vector<Timestamp> handled_at;
    std::vector<Timestamp> deadlines;
    std::function<void(int tick)> on_tick;

    BasicTickingControl() {
        auto top =
            windows.create_window(TopLevelDescription{"t", 0, 0, {40, 40}, kButtonFace, {}}, {});
        child = windows
                    .create_child(top.value(), Rect{0, 0, 40, 40},
                                  [this](WindowId self, const Message& message) {
                                      if (const auto* timer = std::get_if<Timer>(&message)) {
                                          handled_at.push_back(backend.now());
                                          deadlines.push_back(timer->deadline);
                                          windows.invalidate(self);
                                          if (on_tick)
                                              on_tick(static_cast<int>(handled_at.size()));
                                      } else if (std::holds_alternative<Paint>(message)) {
                                          (void)windows.present(
                                              self, Image::filled({40, 40}, Rgba{1, 2, 3, 255}));
                                      }
                                  })
                    .value();
        windows.set_timer(child, kFrameTimer, kTick);
    }
};
using TickingControl = BasicTickingControl<HeadlessBackend>;

// The headless window whose first wait runs into a loop of the system's
// (the window dragged by its caption, its menu open) for `loop_length`:
// there the program's wait never runs, only the rounds the backend was
// handed, each when the delay the last one asked for has passed and
// `timer_lateness` more (a timer message comes on a coarse clock), until
// a round ends the loop by closing the window.
class SystemLoopBackend final : public Backend {
  public:
    HeadlessBackend headless;
    Duration loop_length = 1s;
    Duration timer_lateness = 15ms;
    int rounds = 0;

    Timestamp now() const override { return headless.now(); }
    base::Status open(const TopLevelDescription& description) override {
        return headless.open(description);
    }
    void update(const TopLevelDescription& description) override { headless.update(description); }
    void show() override { headless.show(); }
    void close() override {
        m_closed = true;
        headless.close();
    }
    double device_scale() const override { return headless.device_scale(); }
    std::optional<Event> poll_event() override { return headless.poll_event(); }
    std::optional<Event> wait_event(std::optional<Duration> timeout) override {
        if (!m_looped) {
            m_looped = true;
            run_system_loop();
            if (m_closed)
                return std::nullopt;
        }
        return headless.wait_event(timeout);
    }
    bool show(ImageView image, int x, int y, Rect area, Layer layer) override {
        return headless.show(image, x, y, area, layer);
    }
    void set_cursor(CursorVisibility visibility) override { headless.set_cursor(visibility); }
    void show_message_box(std::string_view title, std::string_view text) override {
        headless.show_message_box(title, text);
    }
    void set_modal_round(ModalRound round) override { m_round = std::move(round); }

  private:
    void run_system_loop() {
        Timestamp const end = headless.now() + loop_length;
        Duration delay = Duration::zero();
        while (!m_closed && headless.now() < end) {
            headless.advance(delay + timer_lateness);
            delay = 50ms;
            if (m_round) {
                ++rounds;
                delay = m_round().value_or(delay);
            }
        }
    }

    ModalRound m_round;
    bool m_looped = false;
    bool m_closed = false;
};

TEST(ui_timer, LoopTicksEvery50msAndWaitsBetweenTicks) {
    TickingControl control;
    control.backend.inject_at(Timestamp{1025ms}, Close{});
    EXPECT_EQ(control.windows.run(), 0);

    ASSERT_EQ(control.handled_at.size(), 20u);
    for (std::size_t i = 0; i < control.handled_at.size(); ++i)
        EXPECT_EQ(control.handled_at[i], kTick * static_cast<int>(i + 1)) << "tick " << i + 1;
    // One wait per tick plus the one the close ended; each for the time left
    // to the next tick, never a zero-length spin.
    const auto& waits = control.backend.waits();
    ASSERT_EQ(waits.size(), control.handled_at.size() + 1);
    for (const auto& wait : waits) {
        ASSERT_TRUE(wait.has_value());
        EXPECT_EQ(*wait, kTick);
    }
    // The initial frame and one per tick.
    EXPECT_EQ(control.backend.frames_presented(), 21);
}

TEST(ui_timer, LateWakeUpsAndSlowHandlersDoNotAccumulateDrift) {
    TickingControl control;
    control.backend.set_wake_latency(7ms);
    control.on_tick = [&](int) { control.backend.advance(13ms); }; // the frame's work
    control.backend.inject_at(Timestamp{2040ms}, Close{});
    control.windows.run();

    ASSERT_EQ(control.handled_at.size(), 40u);
    for (std::size_t i = 0; i < control.handled_at.size(); ++i) {
        Timestamp due = kTick * static_cast<int>(i + 1);
        EXPECT_EQ(control.deadlines[i], due);
        EXPECT_EQ(control.handled_at[i], due + 7ms) << "tick " << i + 1;
    }
}

TEST(ui_timer, StalledHandlerGetsOneLateTickThenTheGridResumes) {
    TickingControl control;
    control.on_tick = [&](int tick) {
        if (tick == 3)
            control.backend.advance(120ms); // the tick due at 150 ends at 270
    };
    control.backend.inject_at(Timestamp{420ms}, Close{});
    control.windows.run();

    std::vector<Timestamp> expected_deadlines{50ms, 100ms, 150ms, 200ms, 300ms, 350ms, 400ms};
    std::vector<Timestamp> expected_times{50ms, 100ms, 150ms, 270ms, 300ms, 350ms, 400ms};
    EXPECT_EQ(control.deadlines, expected_deadlines);
    EXPECT_EQ(control.handled_at, expected_times);
}

TEST(ui_timer, InsideALoopOfTheSystemsTheTicksKeepTheirGrid) {
    BasicTickingControl<SystemLoopBackend> control;
    control.backend.headless.inject_at(Timestamp{1525ms}, Close{});
    EXPECT_EQ(control.windows.run(), 0);

    // A second of the system's loop, then half a second of the program's.
    ASSERT_EQ(control.handled_at.size(), 30u);
    for (std::size_t i = 0; i < control.handled_at.size(); ++i) {
        Timestamp const due = kTick * static_cast<int>(i + 1);
        EXPECT_EQ(control.deadlines[i], due) << "tick " << i + 1;
        // Each a timer message's lateness after its deadline, none made up in a burst.
        EXPECT_LE(control.handled_at[i] - due, 15ms) << "tick " << i + 1;
        if (i > 0) {
            EXPECT_GE(control.handled_at[i] - control.handled_at[i - 1], 35ms) << "tick " << i + 1;
        }
    }
    // One round a tick: each asks for the next deadline, none spins.
    EXPECT_LE(control.backend.rounds, 22);
    // Presented from inside the loop too.
    EXPECT_GE(control.backend.headless.frames_presented(), 30);
}

TEST(ui_timer, ACloseAskedForInsideALoopOfTheSystemsEndsTheLoopWithZero) {
    BasicTickingControl<SystemLoopBackend> control;
    control.backend.loop_length = 10s;
    control.backend.headless.inject_at(Timestamp{420ms}, Close{});
    EXPECT_EQ(control.windows.run(), 0);
    EXPECT_FALSE(control.backend.headless.is_open());
    EXPECT_LT(control.backend.now(), Timestamp{500ms}) << "closed within the loop, at once";
    EXPECT_EQ(control.handled_at.size(), 8u);
}

TEST(ui_timer, KilledTimerStopsAndTheIdleLoopWaitsForever) {
    TickingControl control;
    control.on_tick = [&](int tick) {
        if (tick == 2)
            control.windows.kill_timer(control.child, kFrameTimer);
    };
    // No close: with the timer gone the loop waits without a timeout and
    // the headless input ends there.
    control.windows.run();
    EXPECT_EQ(control.handled_at.size(), 2u);
    ASSERT_FALSE(control.backend.waits().empty());
    EXPECT_FALSE(control.backend.waits().back().has_value());
}

} // namespace
} // namespace ui
