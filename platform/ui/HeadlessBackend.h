#pragma once

// The window system without a display, for tests and for running the
// player where no screen exists. Its clock is a counter that moves only
// when told to or when the loop waits: a wait for 50 ms jumps the clock
// 50 ms ahead, so a timed run finishes at once and every tick time is exact.
// Events are injected for now or for a moment on that clock; every frame
// the window presents is kept as the last frame, counted, and may be handed
// to a sink or dumped to a directory as numbered PAM files.
//
// Left out: a window manager (nothing moves, covers or resizes the window
// by itself) and real message boxes (they are recorded instead).

#include "platform/ui/Backend.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

struct RecordedMessageBox {
    std::string title;
    std::string text;
};

class HeadlessBackend final : public Backend {
  public:
    explicit HeadlessBackend(double device_scale = 1.0);

    // Input: `event` is waiting now, or from the moment `at` on the clock.
    // Events due at the same moment arrive in the order they were injected.
    void inject(Event event);
    void inject_at(Timestamp at, Event event);
    // Time passing while the program works (inside a window procedure, say).
    void advance(Duration elapsed);
    // Every timed wait wakes this much after its deadline, as a loaded machine would.
    void set_wake_latency(Duration latency) { m_wake_latency = latency; }
    // Takes effect for the next frame; inject Exposed to have it redrawn.
    void set_device_scale(double scale) { m_scale = scale; }
    // Called with every presented frame and the time it was presented.
    void set_frame_sink(std::function<void(const Image&, Timestamp)> sink) {
        m_sink = std::move(sink);
    }
    // Writes each presented frame to DIRECTORY/frame-000001.pam and on;
    // failures to write are recorded in write_errors().
    void dump_frames_to(std::string directory) { m_dump_directory = std::move(directory); }

    // What the window did.
    bool is_open() const { return m_open; }
    bool is_shown() const { return m_shown; }
    const TopLevelDescription& description() const { return m_description; }
    const Image& last_frame() const { return m_last_frame; }
    int frames_presented() const { return m_frames; }
    CursorVisibility cursor() const { return m_cursor; }
    const std::vector<RecordedMessageBox>& message_boxes() const { return m_boxes; }
    // The timeout of every wait_event call, in order (nothing: wait forever).
    const std::vector<std::optional<Duration>>& waits() const { return m_waits; }
    const std::vector<std::string>& write_errors() const { return m_write_errors; }

    Timestamp now() const override { return m_now; }
    base::Status open(const TopLevelDescription& description) override;
    void update(const TopLevelDescription& description) override { m_description = description; }
    void show() override { m_shown = true; }
    void close() override;
    double device_scale() const override { return m_scale; }
    std::optional<Event> poll_event() override;
    std::optional<Event> wait_event(std::optional<Duration> timeout) override;
    // A part is laid over the last frame, as a real window's surface would
    // take it; counted as a frame like any other.
    bool show(ImageView image, int x, int y, Rect area, Layer layer) override;
    void set_cursor(CursorVisibility visibility) override { m_cursor = visibility; }
    void show_message_box(std::string_view title, std::string_view text) override;
    // A clipboard of its own, which tests fill and read as other programs would.
    Clipboard* clipboard() override { return &m_clipboard; }
    // A screen reader's live region, off until a test turns it on.
    void set_announces(bool announces) { m_announces = announces; }
    bool announces() const override { return m_announces; }
    void announce(std::string_view text) override { m_announced.emplace_back(text); }
    const std::vector<std::string>& announced() const { return m_announced; }
    // The screen the window may take (nothing: it cannot), and whether it has.
    void set_screen(Size pixels) { m_screen = pixels; }
    bool set_fullscreen(bool on) override {
        m_fullscreen = on && m_screen.width > 0;
        return m_fullscreen == on;
    }
    bool fullscreen() const { return m_fullscreen; }
    void set_text_wanted(bool wanted) override { m_text_wanted = wanted; }
    bool text_wanted() const { return m_text_wanted; }
    Size window_pixels() const override {
        if (m_fullscreen)
            return m_screen;
        return {static_cast<int>(m_description.client_size.width * m_scale + 0.5),
                static_cast<int>(m_description.client_size.height * m_scale + 0.5)};
    }

  private:
    // Counts m_last_frame as presented and hands it on.
    void frame_shown();

    struct Scheduled {
        Timestamp at;
        std::uint64_t order;
        Event event;
    };

    std::vector<Scheduled> m_events; // kept sorted by (at, order)
    std::uint64_t m_next_order = 0;
    Timestamp m_now{};
    Duration m_wake_latency{};
    double m_scale;
    bool m_open = false;
    bool m_shown = false;
    TopLevelDescription m_description;
    Image m_last_frame;
    int m_frames = 0;
    CursorVisibility m_cursor = CursorVisibility::Shown;
    std::vector<RecordedMessageBox> m_boxes;
    std::vector<std::optional<Duration>> m_waits;
    std::function<void(const Image&, Timestamp)> m_sink;
    std::string m_dump_directory;
    std::vector<std::string> m_write_errors;
    MemoryClipboard m_clipboard;
    bool m_announces = false;
    std::vector<std::string> m_announced;
    Size m_screen;
    bool m_fullscreen = false;
    bool m_text_wanted = false;
};

} // namespace ui
