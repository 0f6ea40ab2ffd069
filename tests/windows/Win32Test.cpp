// What only the Windows build has: its resources read back through the
// platform's own calls, and Win32's messages in the window system's terms.

#include "host/Resources.h"
#include "platform/ui/MainIcon.h"
#include "platform/ui/Win32Backend.h"
#include "platform/ui/Win32Input.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Reads the whole file into memory. A file that cannot be opened gives an empty vector, so callers
// must check for that. Binary mode keeps Windows from turning CR LF pairs into single newlines,
// which would spoil a byte comparison.
std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(win32_resources, RcdataHoldsTheNativeBuildsArtefactsByteForByte) {
    struct Case {
        const char* resource;
        const char* file;
    };
    for (Case const c : {Case{"TFORM1", "TFORM1.bin"}, Case{"MOVIE", "davizo.swf"}}) {
        SCOPED_TRACE(c.resource);
        auto found = host::find_resource(c.resource);
        ASSERT_TRUE(found);
        std::vector<uint8_t> const expected =
            read_file(std::string(DAVIZO_BUILD_DIR) + "/movie/" + c.file);
        // A missing build file reads as empty, and an empty resource would then compare equal to
        // it.
        ASSERT_FALSE(expected.empty());
        // With both end iterators given, std::equal also compares the lengths, so a resource that
        // is cut short or padded fails.
        EXPECT_TRUE(std::equal(found->begin(), found->end(), expected.begin(), expected.end()));
    }
    EXPECT_FALSE(host::find_resource("NOSUCH"));
}

TEST(win32_resources, MainIconGroupLoadsAsTheSame32By32Picture) {
    HICON const icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = 32;
    // A negative height asks for rows from the top down, so that y * 32 + x finds the same pixel
    // here as at(x, y) in the expected image.
    header.bmiHeader.biHeight = -32;
    header.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel fills exactly one uint32_t and the rows need no padding.
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> colour(32 * 32);
    std::vector<uint32_t> mask(32 * 32);
    HDC const dc = GetDC(nullptr);
    // GetDIBits returns the number of rows it copied, so 32 means the whole picture arrived.
    ASSERT_EQ(GetDIBits(dc, info.hbmColor, 0, 32, colour.data(), &header, DIB_RGB_COLORS), 32);
    ASSERT_EQ(GetDIBits(dc, info.hbmMask, 0, 32, mask.data(), &header, DIB_RGB_COLORS), 32);
    ReleaseDC(nullptr, dc);
    // GetIconInfo makes new bitmaps that belong to the caller. They are deleted here apart from
    // the icon, which was loaded without LR_SHARED and needs its own DestroyIcon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);

    ui::Image const expected = ui::main_icon();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ui::Rgba const want = expected.at(x, y);
            // The top byte of a 32-bit DIB pixel is not part of the colour, so it is masked off
            // before comparing.
            uint32_t const got = colour[y * 32 + x] & 0xFFFFFF;
            // A set bit in the icon's mask lets the screen show through. It reads back as white,
            // so anything but black means transparent.
            bool const transparent = (mask[y * 32 + x] & 0xFFFFFF) != 0;
            ASSERT_EQ(transparent, want.a == 0) << x << "," << y;
            // Behind a transparent pixel the stored colour does not matter, so only its
            // transparency is compared.
            if (transparent)
                continue;
            // A DIB pixel holds red in the high byte and blue in the low one: r 0x12, g 0x34, b
            // 0x56 make 0x123456.
            ASSERT_EQ(got, uint32_t(want.r) << 16 | uint32_t(want.g) << 8 | want.b)
                << x << "," << y;
        }
}

TEST(win32_input, CharactersBecomeUtf8TextAndControlCharactersDoNot) {
    struct Case {
        std::vector<wchar_t> units;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{L'7'}, {"7"}},
        {{0x0445}, {"\xD1\x85"}},                 // Cyrillic х
        {{0xD83D, 0xDE00}, {"\xF0\x9F\x98\x80"}}, // a surrogate pair is one character
        {{0xDE00}, {}},                           // a lone second half is dropped
        {{0x08, 0x0D, 0x01, 0x7F}, {}},           // Backspace, Enter, Ctrl+A, Delete: keys
        {{0xD83D, L'a'}, {"a"}},                  // a first half without its second
    };
    for (const Case& c : cases) {
        // Each case starts with a fresh state, because a first surrogate half is remembered there
        // between messages and could join the next case's units.
        ui::InputState high;
        std::vector<std::string> texts;
        for (wchar_t unit : c.units) {
            // Every UTF-16 unit arrives as its own WM_CHAR. 0xD83D alone gives no event; 0xDE00
            // after it completes U+1F600, whose UTF-8 form is the four bytes expected above.
            auto event = ui::translate_message(WM_CHAR, unit, 0, 1.0, high);
            if (event) {
                ASSERT_TRUE(std::holds_alternative<ui::TextInput>(*event));
                texts.push_back(std::get<ui::TextInput>(*event).text);
            }
        }
        EXPECT_EQ(texts, c.texts) << c.units.size() << " units from " << int(c.units[0]);
    }
}

TEST(win32_input, MousePositionsAreLogicalPixelsAndKeysAreTheProgramsOwn) {
    ui::InputState high;
    // At a scale of 2.0 the physical x of 301 becomes 301 / 2 = 150.5, so the half pixel must
    // survive.
    auto down = ui::translate_message(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(301, 150), 2.0, high);
    ASSERT_TRUE(down && std::holds_alternative<ui::ButtonDown>(*down));
    EXPECT_EQ(std::get<ui::ButtonDown>(*down).point, (ui::Point{150.5, 75}));
    // The coordinates are signed 16-bit halves of the LPARAM. Read as unsigned, -4 would come out
    // as 65532.
    auto up = ui::translate_message(WM_RBUTTONUP, 0, MAKELPARAM(-4, 10), 1.0, high);
    ASSERT_TRUE(up && std::holds_alternative<ui::ButtonUp>(*up));
    EXPECT_EQ(std::get<ui::ButtonUp>(*up).point, (ui::Point{-4, 10})) << "outside, while captured";
    EXPECT_EQ(std::get<ui::ButtonUp>(*up).button, ui::MouseButton::Right);

    auto key = ui::translate_message(WM_KEYDOWN, VK_BACK, 0, 1.0, high);
    ASSERT_TRUE(key && std::holds_alternative<ui::KeyDown>(*key));
    EXPECT_EQ(std::get<ui::KeyDown>(*key).key.key, ui::Key::Backspace);
    EXPECT_FALSE(ui::translate_message(WM_KEYDOWN, VK_F5, 0, 1.0, high)) << "a key no field uses";
    auto insert = ui::translate_message(WM_KEYDOWN, VK_INSERT, 0, 1.0, high);
    ASSERT_TRUE(insert && std::holds_alternative<ui::KeyDown>(*insert));
    EXPECT_EQ(std::get<ui::KeyDown>(*insert).key.key, ui::Key::Insert);
    auto space = ui::translate_message(WM_KEYDOWN, VK_SPACE, 0, 1.0, high);
    ASSERT_TRUE(space && std::holds_alternative<ui::KeyDown>(*space));
    EXPECT_EQ(std::get<ui::KeyDown>(*space).key.key, ui::Key::Space);
    auto f11 = ui::translate_message(WM_KEYDOWN, VK_F11, 0, 1.0, high);
    ASSERT_TRUE(f11 && std::holds_alternative<ui::KeyDown>(*f11));
    EXPECT_EQ(std::get<ui::KeyDown>(*f11).key.key, ui::Key::F11);
    EXPECT_TRUE(ui::translate_message(WM_MOUSELEAVE, 0, 0, 1.0, high));
}

TEST(win32_input, PressesCloseInTimeAndPlaceCountUpToATripleClick) {
    // One state serves all presses below, since the click count depends on the press before. The
    // order of the checks therefore matters.
    ui::InputState state;
    // Gives the click count of one press, or 0 when no event came, which matches none of the
    // expected counts.
    auto clicks = [&](unsigned message, int x, int y, WPARAM keys = 0) {
        auto event = ui::translate_message(message, keys, MAKELPARAM(x, y), 1.0, state);
        EXPECT_TRUE(event && std::holds_alternative<ui::ButtonDown>(*event));
        return event ? std::get<ui::ButtonDown>(*event).clicks : 0;
    };
    // Outside a message loop every message has the same time: all are close in time.
    EXPECT_EQ(clicks(WM_LBUTTONDOWN, 10, 10), 1);
    EXPECT_EQ(clicks(WM_LBUTTONDOWN, 11, 10), 2);
    EXPECT_EQ(clicks(WM_LBUTTONDOWN, 11, 11), 3);
    EXPECT_EQ(clicks(WM_LBUTTONDOWN, 11, 11), 1) << "a fourth press starts again";
    EXPECT_EQ(clicks(WM_LBUTTONDOWN, 200, 11), 1) << "far away";
    // The point is the same as in the press before, so only the change of button can restart the
    // count.
    EXPECT_EQ(clicks(WM_RBUTTONDOWN, 200, 11), 1) << "another button";
    // MK_LBUTTON only says that the button is held. It must not show up among the modifiers, where
    // Shift alone is expected.
    auto shifted = ui::translate_message(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(50, 50),
                                         1.0, state);
    ASSERT_TRUE(shifted && std::holds_alternative<ui::ButtonDown>(*shifted));
    EXPECT_EQ(std::get<ui::ButtonDown>(*shifted).modifiers, ui::kShift);
}

TEST(win32_clipboard, TextGoesThroughTheSystemClipboardAndTheSelectionStaysInTheProgram) {
    ui::Win32Backend writer;
    ASSERT_NE(writer.clipboard(), nullptr);
    // This replaces whatever the user's real clipboard held when the test started.
    writer.clipboard()->set_text(ui::Selection::Clipboard, "привет, 7");
    writer.clipboard()->set_text(ui::Selection::Primary, "selected");
    // Another backend, as another program would: the clipboard is the system's.
    ui::Win32Backend reader;
    EXPECT_EQ(reader.clipboard()->text(ui::Selection::Clipboard), "привет, 7");
    // The primary selection stays inside the backend that set it, so a second backend sees it
    // empty while the first still returns its text.
    EXPECT_EQ(reader.clipboard()->text(ui::Selection::Primary), "");
    EXPECT_EQ(writer.clipboard()->text(ui::Selection::Primary), "selected");
}

} // namespace
