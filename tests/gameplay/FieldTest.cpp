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
#include "player/stage/DisplayWalk.h"
#include "player/stage/EditBuffer.h"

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

// The prompt field holding as much as a field holds (4 MiB) against one
// holding a box-full: the same keys, clicks and blinks lay out no more of
// the long line than of the short one, and the long line shows what the
// short one does where their texts agree.
class GameplayLongField : public ::testing::Test {
  protected:
    // "12345 678 " over and over, 4 MiB of it less room for a few keys,
    // ending in `tail`.
    static std::string long_text(const std::string& tail) {
        std::string text;
        while (text.size() < stage::kMaxFieldBytes)
            text += "12345 678 ";
        text.resize(stage::kMaxFieldBytes - 64 - tail.size());
        return text + tail;
    }
    // A field holding `text`, the caret at its end, measured by `measure`.
    GameSession field_with(const std::string& text) {
        GameSession game = prompt_with("");
        game.stage().set_text_measure(&measure);
        game.stage().type_text(text);
        return game;
    }
    // The characters the drawing lays out for the focused field as it
    // stands, as the picture's drawer asks for them.
    std::size_t drawn_characters(GameSession& game) {
        std::size_t characters = 0;
        fonts::FontLibrary fonts;
        stage::walk_display(game.stage(), [&](const stage::DrawItem& item) {
            if (!item.focused)
                return;
            render::TextFieldView view;
            view.definition = item.character->edit_text;
            picture::describe_font(*gameplay::embedded_movie(), *view.definition, view);
            view.text = item.text;
            view.focus = render::Focus::Focused;
            view.caret = item.caret;
            view.selection_anchor = item.selection_begin;
            view.scroll = item.scroll;
            view.scroll_anchor = item.scroll_anchor;
            characters += render::layout_text_field(view, fonts).at.size();
        });
        return characters;
    }
    picture::FieldMeasure measure{*gameplay::embedded_movie()};
};

TEST_F(GameplayLongField, KeysClicksAndBlinksCostWhatABoxFullDoes) {
    REQUIRE_MOVIE();
    const char* steps[] = {"key Left",
                           "key Left\nkey Left\nkey Left",
                           "key Ctrl+Left",
                           "text x",
                           "key Backspace",
                           "key Home",
                           "key Right",
                           "click 250 140",
                           "key End",
                           "key Shift+Home",
                           "key Ctrl+A\nkey Right"};
    const std::string box_full = "12345 678 12345 678 12345 678 end";
    GameSession shorter = field_with(box_full);
    GameSession longer = field_with(long_text("end"));
    ASSERT_EQ(longer.text("_root.col").size(), stage::kMaxFieldBytes - 64);
    for (const char* step : steps) {
        std::size_t const short_before = measure.characters_measured();
        shorter.run(step);
        std::size_t const short_cost = measure.characters_measured() - short_before;
        std::size_t const long_before = measure.characters_measured();
        longer.run(step);
        std::size_t const long_cost = measure.characters_measured() - long_before;
        EXPECT_GT(short_cost, 0u) << step;
        EXPECT_LE(long_cost, short_cost) << step;
        EXPECT_LE(drawn_characters(longer), drawn_characters(shorter)) << step;
    }
}

TEST_F(GameplayLongField, TheLongLineShowsWhatTheShortOneShowsAtEitherEnd) {
    REQUIRE_MOVIE();
    const std::string tail = "12345 678 12345 678 12345 678 end";
    GameSession shorter = field_with(tail);
    GameSession longer = field_with(long_text(tail));
    picture::FrameDrawer short_picture(*gameplay::embedded_movie());
    picture::FrameDrawer long_picture(*gameplay::embedded_movie());
    constexpr int kSide = 400;
    // At the end the caret stands at the box's right edge in both; at the
    // start (Home) both lines start at its left edge; a click there lands
    // on the same character.
    const char* steps[] = {"tick", "key Home", "click 215 140", "key Right\nkey Right"};
    for (const char* step : steps) {
        shorter.run(step);
        longer.run(step);
        short_picture.draw(shorter.stage(), kSide, kSide);
        long_picture.draw(longer.stage(), kSide, kSide);
        EXPECT_LE(gameplay::pixels_differing(short_picture.picture(), long_picture.picture()), 4)
            << step;
        EXPECT_EQ(shorter.stage().focused_field()->field.caret() == 0,
                  longer.stage().focused_field()->field.caret() == 0)
            << step;
    }
    EXPECT_EQ(longer.stage().focused_field()->field.caret(),
              shorter.stage().focused_field()->field.caret());
    // Typed there, the character goes where the click put the caret.
    longer.run("text x");
    EXPECT_EQ(longer.text("_root.col").substr(0, 12), "12345x 678 1");
}

TEST_F(GameplayLongField, ALineCrossingTheWholeLineLengthKeepsItsCaretInPlace) {
    REQUIRE_MOVIE();
    // Just past the length a line is measured whole at: laid out around its
    // box. The caret 30 characters back from the end (300 px, twice what
    // the box shows); Deletes bring the line under that length, measured
    // whole again, and the caret stays where it is shown.
    GameSession game = field_with(std::string(render::kWholeLineBytes + 4, '7'));
    for (int i = 0; i < 30; ++i)
        game.run("key Left");
    const stage::Instance& field = *game.stage().focused_field();
    std::optional<double> shown_before;
    for (int erased = 0; erased <= 8; ++erased) {
        SCOPED_TRACE(erased);
        const std::string& text = field.field.text();
        stage::LineLayout const line =
            measure.measure_around(field, text, {field.field_scroll_anchor, field.field_scroll}, 0);
        EXPECT_EQ(field.field_scroll_anchor.has_value(), text.size() > render::kWholeLineBytes);
        auto const caret = stage::entry_of(line, text, field.field.caret());
        ASSERT_TRUE(caret.has_value());
        double const shown = line.x[*caret] - field.field_scroll;
        EXPECT_NEAR(shown, line.left, 1e-6) << "at the left edge, where Left took it";
        if (shown_before) {
            EXPECT_NEAR(shown, *shown_before, 1e-6);
        }
        shown_before = shown;
        game.run("key Delete");
    }
}

} // namespace
