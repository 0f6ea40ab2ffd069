// A change within one control's pixels goes to the backend straight from
// those pixels, with no frame composed; whatever the backend shows must be
// what the composed frame would have been.

#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui {
namespace {

constexpr Rgba kControl{0x20, 0x40, 0xC0, 0xFF};
constexpr Rgba kChanged{0xE0, 0x90, 0x10, 0xFF};
constexpr Rgba kOver{0x00, 0xA0, 0x00, 0xFF};
constexpr Size kClient{398, 398};

struct DirectCall {
    const std::uint8_t* pixels;
    int x;
    int y;
    Rect changed;
};

// A headless window that records how frames reach it; with Direct::No it
// has no direct path, as a backend that does not offer one.
enum class Direct : unsigned char { Yes, No };

class RecordingBackend final : public Backend {
  public:
    explicit RecordingBackend(Direct direct) : m_direct(direct) {}

    HeadlessBackend headless;
    std::vector<DirectCall> direct_calls;
    int composed_frames = 0;

    Timestamp now() const override { return headless.now(); }
    base::Status open(const TopLevelDescription& description) override {
        return headless.open(description);
    }
    void update(const TopLevelDescription& description) override { headless.update(description); }
    void show() override { headless.show(); }
    void close() override { headless.close(); }
    double device_scale() const override { return headless.device_scale(); }
    std::optional<Event> poll_event() override { return headless.poll_event(); }
    std::optional<Event> wait_event(std::optional<Duration> timeout) override {
        return headless.wait_event(timeout);
    }
    bool show(ImageView image, int x, int y, Rect area, Layer layer) override {
        // The composed frame covers the client area from its corner; any
        // other pixels are a control's own.
        bool const composed = x == 0 && y == 0 && image.size == kClient;
        if (composed) {
            ++composed_frames;
        } else {
            if (m_direct == Direct::No)
                return false;
            direct_calls.push_back({image.pixels, x, y, area});
        }
        return headless.show(image, x, y, area, layer);
    }
    void set_cursor(CursorVisibility visibility) override { headless.set_cursor(visibility); }
    void show_message_box(std::string_view title, std::string_view text) override {
        headless.show_message_box(title, text);
    }

  private:
    Direct m_direct;
};

// Pixels a control keeps itself, as the player keeps its picture.
struct KeptPixels {
    Size size;
    std::vector<std::uint8_t> bytes;

    explicit KeptPixels(Size s) : size(s), bytes(static_cast<std::size_t>(s.width) * s.height * 4) {
        paint(Rect{0, 0, s.width, s.height}, kControl);
    }
    void paint(Rect area, Rgba colour) {
        for (int y = area.y; y < area.bottom(); ++y)
            for (int x = area.x; x < area.right(); ++x) {
                std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * size.width + x) * 4];
                p[0] = colour.r;
                p[1] = colour.g;
                p[2] = colour.b;
                p[3] = colour.a;
            }
    }
    ImageView view() const { return ImageView{size, bytes.data()}; }
};

// The form with a control at (10, 20) and a second, smaller one over the
// control's lower right corner; each step changes a box of the control's
// pixels, presents that box and lets the loop show it.
struct Form {
    explicit Form(Direct direct) : backend(direct), windows(backend) {
        WindowId top =
            windows.create_window({"davizo by Zorize", 0, 0, kClient, kButtonFace, {}}, {}).value();
        control = windows.create_child(top, Rect{10, 20, 100, 80}, {}).value();
        WindowId over = windows.create_child(top, Rect{70, 60, 60, 60}, {}).value();
        EXPECT_TRUE(windows.present(over, Image::filled({60, 60}, kOver)));
        EXPECT_TRUE(windows.present_part(control, pixels.view(), Rect{0, 0, 100, 80}));
        settle();
    }
    void change(Rect box) {
        pixels.paint(box, kChanged);
        EXPECT_TRUE(windows.present_part(control, pixels.view(), box));
        settle();
    }
    void settle() {
        backend.headless.inject_at(backend.now() + Duration(1000), InputEnded{});
        windows.run();
    }

    RecordingBackend backend;
    WindowSystem windows;
    KeptPixels pixels{Size{100, 80}};
    WindowId control = kNoWindow;
};

TEST(ui_direct_present, AChangeUnderOneControlIsOneCopyFromItsOwnPixels) {
    Form direct(Direct::Yes);
    Form composed(Direct::No);
    ASSERT_EQ(direct.backend.composed_frames, 1); // the first frame is composed
    EXPECT_TRUE(direct.backend.direct_calls.empty());

    const Rect box{5, 6, 20, 10};
    direct.change(box);
    composed.change(box);
    ASSERT_EQ(direct.backend.direct_calls.size(), 1u);
    const DirectCall& call = direct.backend.direct_calls[0];
    // The control's own buffer, not a copy of it, and only the box, placed
    // where the control is.
    EXPECT_EQ(call.pixels, direct.pixels.bytes.data());
    EXPECT_EQ(call.x, 10);
    EXPECT_EQ(call.y, 20);
    EXPECT_EQ(call.changed, (Rect{15, 26, 20, 10}));
    EXPECT_EQ(direct.backend.composed_frames, 1);
    EXPECT_EQ(direct.backend.headless.frames_presented(), 2);
    EXPECT_EQ(direct.backend.headless.last_frame().at(15, 26), kChanged);
    EXPECT_EQ(direct.backend.headless.last_frame().pixels,
              composed.backend.headless.last_frame().pixels);
}

TEST(ui_direct_present, AChangeUnderTwoControlsOrAfterAnExposeIsComposed) {
    struct Step {
        const char* what;
        Rect box; // in the control's pixels; empty: the window is exposed
        bool composes;
    };
    const Step steps[] = {
        {"a box under the control alone", {0, 0, 30, 30}, false},
        {"a box reaching under the control above", {50, 30, 30, 30}, true},
        {"a box under the control alone again", {30, 50, 20, 20}, false},
        {"the window exposed", {}, true},
        {"a box at the control's far edge", {80, 0, 20, 40}, false},
    };
    Form direct(Direct::Yes);
    Form composed(Direct::No);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        int const composed_before = direct.backend.composed_frames;
        std::size_t const direct_before = direct.backend.direct_calls.size();
        if (step.box.is_empty()) {
            direct.backend.headless.inject(Exposed{});
            composed.backend.headless.inject(Exposed{});
            direct.settle();
            composed.settle();
        } else {
            direct.change(step.box);
            composed.change(step.box);
        }
        EXPECT_EQ(direct.backend.composed_frames - composed_before, step.composes ? 1 : 0);
        EXPECT_EQ(direct.backend.direct_calls.size() - direct_before, step.composes ? 0u : 1u);
        EXPECT_EQ(direct.backend.headless.last_frame().pixels,
                  composed.backend.headless.last_frame().pixels);
    }
    // The control above still shows over the control's changed pixels.
    EXPECT_EQ(direct.backend.headless.last_frame().at(75, 65), kOver);
    EXPECT_EQ(direct.backend.headless.last_frame().at(65, 55), kChanged);
}

TEST(ui_direct_present, ARefusedPictureLeavesNoneOfTheOldPixelsToRead) {
    Form form(Direct::Yes);
    ASSERT_EQ(form.backend.headless.last_frame().at(15, 25), kControl);
    // A picture far too large to be one: refused, and the pixels presented
    // before may already be gone with it, so they are not read again.
    auto refused = form.windows.present_part(
        form.control, ImageView{{1 << 30, 8}, form.pixels.bytes.data()}, Rect{0, 0, 8, 8});
    ASSERT_TRUE(refused.is_error());
    form.pixels.bytes.clear();
    form.pixels.bytes.shrink_to_fit();
    form.settle();
    EXPECT_EQ(form.backend.headless.last_frame().at(15, 25), kButtonFace);
    EXPECT_EQ(form.backend.headless.last_frame().at(75, 65), kOver);
}

} // namespace
} // namespace ui
