// The window's geometry and what it shows: the client area, the child
// control cut to it, the background, device scale, the pointer.

#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ui {
namespace {

// Frames are compared by exact colour, so these two must differ from each other and from
// kButtonFace, or a count or an edge check could pass on the wrong pixels.
constexpr Rgba kInside{0x20, 0x40, 0xC0, 0xFF};
constexpr Rgba kCutOff{0xFF, 0x00, 0x00, 0xFF};

TopLevelDescription form_description() {
    // The client area is 398 logical pixels square, two fewer each way than the 400 control
    // several tests put in it. The caption, position and size are checked literally in
    // DescriptionReachesTheNativeWindow, so a change here has to be made there too.
    return TopLevelDescription{"davizo by Zorize", 192, 114, {398, 398}, kButtonFace, {}};
}

// What the control draws: its last two columns and rows in a colour that must never show.
Image control_image(Size size, int cut) {
    Image image = Image::filled(size, kInside);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // With a size of 400 and a cut of 2, x or y from 398 up takes the second colour, which
            // makes an L along the right and bottom edges. A cut of 0 leaves the image plain.
            if (x >= size.width - cut || y >= size.height - cut)
                image.set(x, y, kCutOff);
        }
    }
    return image;
}

// The expected sizes are written out by hand, not computed from the scale, so the test does not
// repeat the rounding it checks: at 1.5, 398 becomes 597 and 400 becomes 600.
struct ScaleCase {
    double scale;
    int client_device;  // 398 logical px at this scale
    int control_device; // 400 logical px
};

class ui_window_clip : public testing::TestWithParam<ScaleCase> {};

TEST_P(ui_window_clip, ControlOf400Shows398OfItsPixels) {
    const ScaleCase c = GetParam();
    HeadlessBackend backend(c.scale);
    WindowSystem windows(backend);
    WindowId top = windows.create_window(form_description(), {}).value();
    WindowId control =
        windows
            .create_child(top, Rect{0, 0, 400, 400},
                          [&](WindowId self, const Message& message) {
                              // The control paints from inside run(), so this lambda holds
                              // references to locals that must outlive the loop. A failed
                              // ASSERT_TRUE leaves only the lambda; the checks after run() still
                              // execute.
                              if (std::holds_alternative<Paint>(message)) {
                                  Size size = windows.device_size(self);
                                  // The cut is in device pixels and grows with the scale: 400 -
                                  // 398 = 2, 600 - 597 = 3, 800 - 796 = 4.
                                  int cut = size.width - c.client_device;
                                  ASSERT_TRUE(windows.present(self, control_image(size, cut)));
                              }
                          })
            .value();
    // Bounds are in logical units, so the same 398 is expected at each scale, before anything has
    // been painted.
    EXPECT_EQ(windows.visible_bounds(control), (Rect{0, 0, 398, 398}));
    windows.run(); // no input, no timers: paints once, then the headless input ends

    EXPECT_EQ(windows.device_size(control), (Size{c.control_device, c.control_device}));
    const Image& frame = backend.last_frame();
    ASSERT_EQ(frame.size, (Size{c.client_device, c.client_device}));
    // Two counts are needed. No cut-off pixel shows that the clipping works; the full count of
    // inside pixels, 398 * 398 = 158404 at scale 1, shows that no background comes through and the
    // image is not shifted.
    int cut_off = 0;
    int inside = 0;
    for (int y = 0; y < frame.size.height; ++y) {
        for (int x = 0; x < frame.size.width; ++x) {
            Rgba p = frame.at(x, y);
            cut_off += p == kCutOff;
            inside += p == kInside;
        }
    }
    EXPECT_EQ(cut_off, 0);
    EXPECT_EQ(inside, c.client_device * c.client_device);
}

INSTANTIATE_TEST_SUITE_P(Scales, ui_window_clip,
                         testing::Values(ScaleCase{1.0, 398, 400}, ScaleCase{1.5, 597, 600},
                                         ScaleCase{2.0, 796, 800}));

TEST(ui_window, BackgroundShowsAroundASmallerControl) {
    HeadlessBackend backend;
    WindowSystem windows(backend);
    WindowId top = windows.create_window(form_description(), {}).value();
    WindowId control = windows.create_child(top, Rect{10, 20, 100, 50}, {}).value();
    // The control has no handler to answer Paint, so the image handed over here, before the loop
    // starts, is what the frame has to show.
    ASSERT_TRUE(windows.present(control, Image::filled({100, 50}, kInside)));
    windows.run();

    const Image& frame = backend.last_frame();
    // The control covers columns 10 to 109 and rows 20 to 69, since 10 + 100 and 20 + 50 are the
    // first ones outside. Each pair of points straddles an edge, so an error of one pixel fails.
    EXPECT_EQ(frame.at(9, 20), kButtonFace);
    EXPECT_EQ(frame.at(10, 20), kInside);
    EXPECT_EQ(frame.at(109, 69), kInside);
    EXPECT_EQ(frame.at(110, 69), kButtonFace);
    EXPECT_EQ(frame.at(109, 70), kButtonFace);
    EXPECT_EQ(frame.at(397, 397), kButtonFace);
}

TEST(ui_window, OversizedImageStaysInsideItsControl) {
    HeadlessBackend backend;
    WindowSystem windows(backend);
    WindowId top = windows.create_window(form_description(), {}).value();
    WindowId control = windows.create_child(top, Rect{0, 0, 20, 20}, {}).value();
    // The image is three times the control's size each way. Column 19 is the control's last and
    // column 20 must stay background, so the surplus is dropped and does not spill into the
    // parent.
    ASSERT_TRUE(windows.present(control, Image::filled({60, 60}, kInside)));
    windows.run();
    EXPECT_EQ(backend.last_frame().at(19, 19), kInside);
    EXPECT_EQ(backend.last_frame().at(20, 19), kButtonFace);
}

TEST(ui_window, APartPresentedShowsWhatTheWholeWouldOnAScaledDisplay) {
    // A control over the client area's corner at scale 2: device pixels
    // 600..800 of which the client shows 600..796.
    auto frame_of = [](auto&& present) {
        // Each call builds its own backend and window, so the two frames compared below share no
        // state.
        HeadlessBackend backend(2.0);
        WindowSystem windows(backend);
        WindowId top = windows.create_window(form_description(), {}).value();
        WindowId control = windows.create_child(top, Rect{300, 300, 100, 100}, {}).value();
        present(windows, control, backend);
        // The deduced return type is a plain Image, not a reference, so the frame is copied out
        // before the backend holding it is destroyed.
        return backend.last_frame();
    };
    constexpr Rgba kChanged{0x10, 0xA0, 0x30, 0xFF};
    // The control is 100 logical pixels wide, so its image at scale 2 is 200 device pixels. The
    // block from (120, 150) to the far corner is the only difference from the plain image, and it
    // matches the rectangle passed to present_part.
    Image changed = Image::filled({200, 200}, kInside);
    for (int y = 150; y < 200; ++y)
        for (int x = 120; x < 200; ++x)
            changed.set(x, y, kChanged);

    int partial_frames = 0;
    Image const partly =
        frame_of([&](WindowSystem& windows, WindowId control, HeadlessBackend& backend) {
            ASSERT_TRUE(windows.present(control, Image::filled({200, 200}, kInside)));
            windows.run();
            // Taken after the first run has shown the plain image, so the difference counts just
            // the frames caused by the partial present.
            int const before = backend.frames_presented();
            ASSERT_TRUE(windows.present_part(control, changed, Rect{120, 150, 80, 50}));
            // The end of input is set a little ahead of the backend's clock; it gives the second
            // run an event to stop on after the part has been presented.
            backend.inject_at(backend.now() + Duration(1000), InputEnded{});
            windows.run();
            partial_frames = backend.frames_presented() - before;
        });
    // The reference frame: the same final image presented whole, in a window that never showed the
    // plain one.
    Image const wholly = frame_of([&](WindowSystem& windows, WindowId control, HeadlessBackend&) {
        ASSERT_TRUE(windows.present(control, changed));
        windows.run();
    });
    // One partial present must cost exactly one frame.
    EXPECT_EQ(partial_frames, 1);
    ASSERT_EQ(partly.size, (Size{796, 796}));
    EXPECT_EQ(partly.pixels, wholly.pixels);
    // The control starts at device column 600, so the changed block starts at 600 + 120 = 720: 719
    // is the last plain column and 599 the last background one. Row 795 is row 195 of the image,
    // within the changed rows from 150.
    EXPECT_EQ(partly.at(795, 795), kChanged);
    EXPECT_EQ(partly.at(719, 795), kInside);
    EXPECT_EQ(partly.at(599, 795), kButtonFace);
}

TEST(ui_window, DescriptionReachesTheNativeWindow) {
    HeadlessBackend backend;
    WindowSystem windows(backend);
    TopLevelDescription description = form_description();
    // The shared description has an empty icon, so one is added here to check that it is passed on
    // as well.
    description.icon = Image::filled({32, 32}, kInside);
    windows.create_window(description, {}).value();
    EXPECT_FALSE(backend.is_open()); // hidden until shown
    ASSERT_FALSE(windows.show().is_error());
    EXPECT_TRUE(backend.is_shown());
    EXPECT_EQ(backend.description().caption, "davizo by Zorize");
    EXPECT_EQ(backend.description().left, 192);
    EXPECT_EQ(backend.description().top, 114);
    EXPECT_EQ(backend.description().client_size, (Size{398, 398}));
    EXPECT_EQ(backend.description().icon.size, (Size{32, 32}));
    // A caption changed after the window is shown must reach the backend too, not only the one
    // given at creation.
    windows.set_caption("other");
    EXPECT_EQ(backend.description().caption, "other");
}

TEST(ui_window, BadRequestsAreErrorsNotCrashes) {
    HeadlessBackend backend;
    WindowSystem windows(backend);
    EXPECT_TRUE(
        windows.create_child(WindowId{1}, Rect{0, 0, 1, 1}, {}).is_error()); // no parent yet
    // A client area with zero width is refused, even though its height is valid.
    EXPECT_TRUE(windows.create_window(TopLevelDescription{"x", 0, 0, {0, 10}, kButtonFace, {}}, {})
                    .is_error());

    TopLevelDescription bad_icon = form_description();
    // An icon of 32 by 32 needs 32 * 32 * 4 = 4096 bytes; 100 are supplied.
    bad_icon.icon.size = {32, 32};
    bad_icon.icon.pixels.resize(100);
    EXPECT_TRUE(windows.create_window(bad_icon, {}).is_error());

    // This must succeed after the two refusals above, which shows that a refused description does
    // not take up the single top-level place.
    WindowId top = windows.create_window(form_description(), {}).value();
    EXPECT_TRUE(windows.create_window(form_description(), {}).is_error()); // only one top-level
    EXPECT_TRUE(windows.create_child(top, Rect{0, 0, -1, 5}, {}).is_error());
    WindowId control = windows.create_child(top, Rect{0, 0, 4, 4}, {}).value();

    // One byte short of 4 * 4 * 4 = 64, the closest miss possible. The error has to name the size
    // that was needed.
    Image short_buffer{{4, 4}, std::vector<std::uint8_t>(63)};
    auto presented = windows.present(control, short_buffer);
    ASSERT_TRUE(presented.is_error());
    EXPECT_NE(presented.error().reason.find("64 bytes"), std::string::npos);
    EXPECT_TRUE(windows.present(WindowId{99}, Image::filled({1, 1}, kInside)).is_error());
    // The product is 2^60 pixels, which in 32-bit arithmetic would wrap to 0 and agree with the
    // empty buffer. Checking the reason makes sure the size itself is what gets refused.
    auto absurd = windows.present(control, Image{{1 << 30, 1 << 30}, {}});
    ASSERT_TRUE(absurd.is_error());
    EXPECT_NE(absurd.error().reason.find("too large"), std::string::npos);
}

TEST(ui_window, EveryPresentedFrameCanBeDumped) {
    using namespace std::chrono_literals;
    const char* build = std::getenv("DAVIZO_BUILD_DIR");
    std::filesystem::path directory = std::filesystem::path(build ? build : ".") / "ui_frame_dump";
    // Frames left by an earlier run would satisfy the reads below or break the check that there is
    // no fourth file, so the directory starts empty.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);

    HeadlessBackend backend;
    backend.dump_frames_to(directory.string());
    std::vector<Timestamp> sink_times;
    backend.set_frame_sink([&](const Image& frame, Timestamp at) {
        // The sink gets the composed client area, so 398 and not the control's 400.
        EXPECT_EQ(frame.size, (Size{398, 398}));
        sink_times.push_back(at);
    });
    WindowSystem windows(backend);
    WindowId top = windows.create_window(form_description(), {}).value();
    std::uint8_t shade = 0;
    WindowId control =
        windows
            .create_child(top, Rect{0, 0, 400, 400},
                          [&](WindowId self, const Message& message) {
                              // A tick only marks the control for repainting; the image is made in
                              // the Paint that follows.
                              if (std::holds_alternative<Timer>(message))
                                  windows.invalidate(self);
                              if (std::holds_alternative<Paint>(message)) {
                                  // The red channel numbers the paints 0, 1, 2, so each dumped
                                  // file can be matched to the paint that produced it.
                                  ASSERT_TRUE(windows.present(
                                      self, Image::filled({400, 400}, Rgba{shade++, 0, 0, 255})));
                              }
                          })
            .value();
    windows.set_timer(control, 1, 50ms);
    // Ticks fall at 50 and 100 ms and the next would be at 150, so closing at 110 leaves three
    // frames: the initial one and one per tick.
    backend.inject_at(Timestamp{110ms}, Close{});
    windows.run();

    EXPECT_EQ(sink_times, (std::vector<Timestamp>{0ms, 50ms, 100ms}));
    EXPECT_TRUE(backend.write_errors().empty());
    for (int n = 1; n <= 3; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.pam", n);
        std::ifstream in(directory / name, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string header =
            "P7\nWIDTH 398\nHEIGHT 398\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
        // The length is asserted first because the code below indexes the byte just past the
        // header.
        ASSERT_EQ(bytes.size(), header.size() + 398u * 398u * 4u) << name;
        EXPECT_EQ(bytes.substr(0, header.size()), header);
        // That byte is the red of the top left pixel. The cast keeps the comparison right where
        // char is signed.
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[header.size()]), n - 1)
            << "frame " << n << " shows its own paint";
    }
    EXPECT_FALSE(std::filesystem::exists(directory / "frame-000004.pam"));
    // A failed ASSERT in the loop returns before this line and leaves the dumps on disk.
    std::filesystem::remove_all(directory);
}

TEST(ui_window, PointerHidesOnlyOverTheControlThatAskedForIt) {
    HeadlessBackend backend;
    WindowSystem windows(backend);
    WindowId top = windows.create_window(form_description(), {}).value();
    WindowId control = windows.create_child(top, Rect{0, 0, 100, 100}, {}).value();
    // The request belongs to the control alone; the rest of the client area keeps the visible
    // pointer.
    windows.set_cursor_visibility(control, CursorVisibility::Hidden);
    ASSERT_FALSE(windows.show().is_error());

    std::vector<CursorVisibility> seen;
    // One event per run of the loop, so the pointer can be read after each.
    auto step = [&](Event event) {
        backend.inject(std::move(event));
        // Without this the loop would not return after the one event, and the pointer could not be
        // read between steps.
        backend.inject(InputEnded{});
        windows.run();
        seen.push_back(backend.cursor());
    };
    // The control spans 0 to 100: 50 is inside, 150 is over the parent, and 99.5 is still inside,
    // so the fraction must not be rounded up. Leaving the window has to bring the pointer back.
    step(MouseMove{{50, 50}});
    step(MouseMove{{150, 50}});
    step(MouseMove{{99.5, 10}});
    step(PointerLeft{});
    std::vector<CursorVisibility> expected{CursorVisibility::Hidden, CursorVisibility::Shown,
                                           CursorVisibility::Hidden, CursorVisibility::Shown};
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace ui
