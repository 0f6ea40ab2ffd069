// The prompt field of the real movie edited through the headless runner's
// commands, as a user edits a native field: clicks, drags, double clicks,
// Shift and Ctrl keys, the clipboard, the scrolling line and the blinking
// caret, with the prompt's own rules kept (Enter does not confirm, a
// refused count shows "wrong number" and the field keeps the focus).

#include "GameSession.h"

#include "base/Utf8.h"
#include "player/picture/FieldMeasure.h"
#include "player/picture/FrameDrawer.h"
#include "player/render/ShowAll.h"

#include <gtest/gtest.h>

namespace {

using gameplay::GameSession;

constexpr uint16_t kConfirmButton = 34;
// The prompt field's line starts at stage x 184 (its origin); its digits
// are 10 px wide (20 px bold Times New Roman metrics), its blank 5 px.
GameSession prompt_with(const std::string& typed) {
    GameSession game;
    game.to_prompt();
    game.run("click 250 140\ntext " + typed);
    return game;
}

TEST(GameplayField, ClicksDragsAndKeysSelectWhatTheUserPointsAt) {
    REQUIRE_MOVIE();
    const struct {
        const char* commands;
        const char* copied;
    } cases[] = {
        {"double-click 190 140", "12345"},
        {"double-click 250 140", "678"},
        {"drag 184 140 300 140", "12345 678"},
        {"drag 300 140 234 140", " 678"},
        {"click 300 140\nkey Shift+Home", "12345 678"},
        {"click 184 140\nkey Ctrl+Shift+Right", "12345 "},
        {"click 300 140\nkey Ctrl+Shift+Left", "678"},
        {"click 300 140\nkey Shift+Left\nkey Shift+Left", "78"},
        {"click 205 140\nclick 225 140\nkey Shift+Right", "5"},
    };
    for (const auto& c : cases) {
        GameSession game = prompt_with("12345 678");
        game.run("clipboard nothing yet");
        game.run(c.commands);
        EXPECT_EQ(game.run("key Ctrl+C\nget clipboard"),
                  std::string("clipboard = string \"") + c.copied + "\"\n")
            << c.commands;
        EXPECT_EQ(game.text("_root.col"), "12345 678") << c.commands;
    }
}

TEST(GameplayField, AClickPutsTheCaretBetweenGlyphsAndCtrlEditsByWords) {
    REQUIRE_MOVIE();
    const struct {
        const char* commands;
        const char* col;
    } cases[] = {
        {"click 195 140\ntext x", "1x2345 678"},
        {"click 203 140\ntext x", "12x345 678"},
        {"click 183 140\ntext x", "x12345 678"},
        {"click 320 140\ntext x", "12345 678x"},
        {"click 300 140\nkey Ctrl+Backspace", "12345 "},
        {"click 184 140\nkey Ctrl+Delete", "678"},
        {"click 300 140\nkey Ctrl+Left\ntext x", "12345 x678"},
        {"click 184 140\nkey Ctrl+Right\nkey Ctrl+Right\ntext x", "12345 678x"},
        {"click 300 140\nkey Home\nkey Shift+End\ntext 9", "9"},
    };
    for (const auto& c : cases) {
        GameSession game = prompt_with("12345 678");
        game.run(c.commands);
        EXPECT_EQ(game.text("_root.col"), c.col) << c.commands;
    }
}

TEST(GameplayField, CopyCutAndPasteGoThroughTheClipboard) {
    REQUIRE_MOVIE();
    GameSession game = prompt_with("");
    // Another program's copy, pasted with Ctrl+V and with Shift+Insert.
    game.run("clipboard 37\nkey Ctrl+V\nkey Shift+Insert");
    EXPECT_EQ(game.text("_root.col"), "3737");
    // Ctrl+Insert copies; Shift+Delete and Ctrl+X cut.
    game.run("key Shift+Left\nkey Ctrl+Insert");
    EXPECT_EQ(game.run("get clipboard"), "clipboard = string \"7\"\n");
    game.run("key Shift+Delete");
    EXPECT_EQ(game.text("_root.col"), "373");
    game.run("key Ctrl+A\nkey Ctrl+X");
    EXPECT_EQ(game.text("_root.col"), "");
    EXPECT_EQ(game.run("get clipboard"), "clipboard = string \"373\"\n");
    // The clipboard's text prints as the contract's strings do, escaped.
    game.run(R"(clipboard say "hi" \ ok)");
    EXPECT_EQ(game.run("get clipboard"), R"(clipboard = string "say \"hi\" \\ ok")"
                                         "\n");
    // A paste is typed text: control characters go.
    game.run("clipboard 4\t2\nkey Ctrl+V");
    EXPECT_EQ(game.text("_root.col"), "42");
}

TEST(GameplayField, APastedCountStartsAGameAndTheRulesOfThePromptHold) {
    REQUIRE_MOVIE();
    GameSession game;
    game.to_prompt();
    // Refused: "wrong number" in the field, which keeps the focus.
    game.run("clipboard 500\nclick 250 140\nkey Ctrl+V");
    game.click_character(kConfirmButton, 10, 0);
    EXPECT_EQ(game.text("_root.col"), "wrong number");
    EXPECT_EQ(game.frame(), 77);
    game.run("key Ctrl+A\nclipboard 3\nkey Shift+Insert\nkey Enter\ntick 3");
    EXPECT_EQ(game.text("_root.col"), "3");
    EXPECT_EQ(game.frame(), 77) << "Enter does not confirm";
    game.click_character(kConfirmButton, 10, 0);
    EXPECT_EQ(game.frame(), 78);
    EXPECT_EQ(game.number("_root.col"), 3);
}

// The scroll offset the field was drawn with keeps the caret inside the
// shown part of the line, with the faces the window draws with.
TEST(GameplayField, TheLineScrollsToTheCaretAtBothEnds) {
    REQUIRE_MOVIE();
    GameSession game = prompt_with("");
    picture::FieldMeasure measure(*gameplay::embedded_movie());
    const stage::Instance* field = game.stage().focused_field();
    ASSERT_NE(field, nullptr);
    const char* steps[] = {"text 1234567890 plates are far too many for one evening",
                           "key Home",
                           "key Ctrl+Right\nkey Ctrl+Right\nkey Ctrl+Right",
                           "key End",
                           "key Ctrl+Backspace\nkey Ctrl+Backspace",
                           "drag 300 140 150 140\ntick 40",
                           "key Ctrl+A\ntext 5"};
    for (const char* step : steps) {
        game.run(step);
        const stage::LineLayout line = measure.measure(*field, field->field.text());
        const std::size_t caret =
            base::count_characters(field->field.text().substr(0, field->field.caret()));
        const double shown_at = line.x[caret] - field->field_scroll;
        EXPECT_GE(shown_at, line.left - 1e-9) << step;
        EXPECT_LE(shown_at, line.right + 1e-9) << step;
        EXPECT_LE(field->field_scroll, std::max(0.0, line.x.back() - line.right) + 1e-9) << step;
        EXPECT_GE(field->field_scroll, 0) << step;
    }
    EXPECT_EQ(field->field_scroll, 0) << "a short text is shown from its start";
    // The long text did scroll: at its end the start was out of sight.
    game.run("key Ctrl+A\ntext 1234567890 plates are far too many for one evening");
    EXPECT_GT(field->field_scroll, 200);
    game.run("key Home");
    EXPECT_EQ(field->field_scroll, 0);
}

// A blink draws the caret's box again and nothing else of the field, and
// the pictures stay what a whole redraw gives. (The confirm button next to
// it animates on its own.)
TEST(GameplayField, TheCaretBlinksInItsOwnBoxOnTheFrameTicks) {
    REQUIRE_MOVIE();
    GameSession game = prompt_with("12");
    picture::FrameDrawer kept(*gameplay::embedded_movie());
    picture::FrameDrawer whole(*gameplay::embedded_movie());
    constexpr int kSide = 400;
    kept.draw(game.stage(), kSide, kSide);
    const raster::Bitmap on = kept.picture();
    auto bounds = game.stage().stage_bounds(*game.stage().focused_field());
    ASSERT_TRUE(bounds.has_value());
    movie::Matrix const view = render::show_all(kSide, kSide);
    movie::Point const a = view.apply({bounds->xmin, bounds->ymin});
    movie::Point const b = view.apply({bounds->xmax, bounds->ymax});
    raster::PixelBox const field_box{static_cast<int>(a.x), static_cast<int>(a.y),
                                     static_cast<int>(b.x) + 1, static_cast<int>(b.y) + 1};
    std::string phases;
    for (int tick = 1; tick <= 40; ++tick) {
        game.run("tick");
        phases += game.stage().caret_shown() ? '1' : '0';
        const auto boxes = kept.draw(game.stage(), kSide, kSide);
        whole.draw(game.stage(), kSide, kSide, picture::Redraw::Always);
        ASSERT_EQ(gameplay::pixels_differing(kept.picture(), whole.picture()), 0) << tick;
        bool field_drawn = false;
        for (const raster::PixelBox& box : boxes) {
            if (!box.overlaps(field_box))
                continue;
            field_drawn = true;
            EXPECT_LE(box.xmax - box.xmin, 8) << "tick " << tick;
            EXPECT_LE(box.ymax - box.ymin, 24) << "tick " << tick;
        }
        EXPECT_EQ(field_drawn, tick % 10 == 0) << "tick " << tick;
        if (tick == 10) {
            // Off: inside the field only the caret's pixels differ.
            int differing = 0;
            for (int y = field_box.ymin; y < field_box.ymax; ++y)
                for (int x = field_box.xmin; x < field_box.xmax; ++x)
                    differing += !(on.at(x, y) == kept.picture().at(x, y));
            EXPECT_GT(differing, 10);
            EXPECT_LT(differing, 40);
        }
    }
    EXPECT_EQ(phases, std::string(9, '1') + std::string(10, '0') + std::string(10, '1') +
                          std::string(10, '0') + "1");
    // Not while the window is inactive.
    game.stage().set_window_active(false);
    EXPECT_FALSE(game.stage().caret_shown());
}

} // namespace
