// The window class library's calls as the window system carries them out.

#include "host/WindowHostAdapter.h"

#include "platform/ui/HeadlessBackend.h"

#include <gtest/gtest.h>

namespace hosttest {
namespace {

TEST(WindowHostAdapter, KeepsTheDescriptionsResolution) {
    // The backend is scaled by 2 on purpose: if the adapter passed that scale on, the resolution
    // would come out as 192 instead of 96.
    ui::HeadlessBackend backend(2.0);
    ui::WindowSystem windows(backend);
    host::WindowHostAdapter adapter(windows);
    // Scaled displays are the window system's business: the form is not rescaled.
    EXPECT_EQ(adapter.pixels_per_inch(), 96);
    EXPECT_EQ(adapter.text_height(vcl::TFont{}), 13);
}

TEST(WindowHostAdapter, FormWindowIsMadeAsDescribedAndDestroyedOnce) {
    ui::HeadlessBackend backend;
    ui::WindowSystem windows(backend);
    host::WindowHostAdapter adapter(windows);
    vcl::FormWindow form;
    form.caption = "davizo by Zorize";
    form.left = 192;
    form.top = 114;
    form.client_width = 398;
    form.client_height = 398;
    form.border_style = vcl::BorderStyle::Single;
    auto created = adapter.create_form_window(form);
    ASSERT_FALSE(created.is_error());
    ui::WindowId const id = host::window_id(created.value());
    EXPECT_EQ(id, windows.top_level());
    EXPECT_EQ(windows.description().caption, "davizo by Zorize");
    EXPECT_EQ(windows.description().client_size, (ui::Size{398, 398}));
    EXPECT_EQ(windows.description().icon.size, (ui::Size{32, 32}));
    // The refusal must leave the first window as it was, since the steps below go on using its
    // handle.
    EXPECT_TRUE(adapter.create_form_window(form).is_error()) << "there is one main window";

    // The child is made through the window system itself, so its id is turned into a handle before
    // the adapter can take it. It starts at 400 by 400, so the 200 by 100 read back shows that
    // set_window_bounds took effect.
    auto child =
        windows.create_child(id, ui::Rect{0, 0, 400, 400}, [](ui::WindowId, const ui::Message&) {});
    ASSERT_FALSE(child.is_error());
    adapter.set_window_bounds(host::handle_of(child.value()), vcl::Bounds{0, 0, 200, 100});
    EXPECT_EQ(windows.bounds(child.value()), (ui::Rect{0, 0, 200, 100}));
    EXPECT_TRUE(adapter.show_window(host::handle_of(child.value())).is_error())
        << "only the main window shows";
    ASSERT_FALSE(adapter.show_window(created.value()).is_error());
    EXPECT_TRUE(backend.is_shown());

    // Both handles are dead after this call. The two repeated calls below have no expectation of
    // their own: they only have to return.
    adapter.destroy_window(created.value());
    EXPECT_FALSE(windows.is_window(child.value())) << "the children go with the main window";
    adapter.destroy_window(host::handle_of(child.value()));
    adapter.destroy_window(created.value());
}

TEST(WindowHostAdapter, FormColours) {
    struct Case {
        const char* colour;
        ui::Rgba expected;
    };
    // A leading $ means hexadecimal, plain digits are decimal, and red is the low byte: $00FF8000
    // splits into blue FF, green 80 and red 00. Text that is not a number to its end falls back to
    // the button face, so 12x is not read as 12.
    const Case cases[] = {
        {"clBtnFace", ui::kButtonFace},
        {"clWhite", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"$000000FF", {0xFF, 0, 0, 0xFF}}, // stored as $00BBGGRR
        {"$00FF8000", {0x00, 0x80, 0xFF, 0xFF}},
        {"255", {0xFF, 0, 0, 0xFF}},
        {"clNoSuchColour", ui::kButtonFace},
        {"$01000000", ui::kButtonFace}, // a system colour index, not an RGB value
        {"$", ui::kButtonFace},
        {"", ui::kButtonFace},
        {"12x", ui::kButtonFace},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::form_colour(c.colour), c.expected) << c.colour;
}

} // namespace
} // namespace hosttest
