/*
 * Drives the movie through text commands given to a headless runner, and reads the game's state
 * back from the stage. Higher steps such as confirming a count are built from clicks and keys that
 * all pass through run(), so a failed command or a script error in any of them fails the current
 * test. The steps depend on order: the prompt is reached from a fresh session's title, and a count
 * is confirmed only from the prompt. The loaded movie is shared by all sessions, while each
 * session has its own runner.
 */
#include "GameSession.h"

#include "player/picture/FieldMeasure.h"

#include "host/Resources.h"
#include "player/avm/Convert.h"

#include <sstream>

namespace gameplay {

int pixels_differing(const raster::Bitmap& a, const raster::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.at(x, y) == b.at(x, y) ? 0 : 1;
    return n;
}

namespace {

constexpr uint16_t kStartButton = 29;
constexpr uint16_t kConfirmButton = 34;

} // namespace

std::shared_ptr<const movie::Movie> embedded_movie() {
    // The static is set on the first call, and a null result is kept too. A movie that fails to
    // load is therefore reported once, in the test that asks first.
    static const std::shared_ptr<const movie::Movie> movie =
        []() -> std::shared_ptr<const movie::Movie> {
        auto bytes = host::find_resource("MOVIE");
        // No failure is added here, so REQUIRE_MOVIE() can skip the test.
        if (!bytes)
            return nullptr;
        auto loaded = movie::load_movie_bytes(*bytes);
        if (loaded.is_error()) {
            ADD_FAILURE() << "the embedded movie does not load: " << loaded.error().describe();
            return nullptr;
        }
        return loaded.release_value();
    }();
    return movie;
}

GameSession::GameSession(uint64_t seed) {
    headless::RunnerOptions options;
    options.seed = seed;
    // Fields measured as the window measures them, so clicks and scrolling
    // land where the glyphs are drawn.
    if (auto movie = embedded_movie())
        options.measure = std::make_shared<picture::FieldMeasure>(*movie);
    m_runner = std::make_unique<headless::Runner>(embedded_movie(), options);
}

std::string GameSession::run(const std::string& commands) {
    std::istringstream in(commands);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        base::Status status = m_runner->execute(line, out);
        // A failed command does not stop the lines after it. The message is evaluated only when
        // the check fails, so error() is not asked of a good status.
        EXPECT_FALSE(status.is_error()) << line << ": " << status.error().reason;
    }
    for (const auto& e : stage().take_errors())
        ADD_FAILURE() << "script error: " << e.where << ": " << e.reason;
    return out.str();
}

double GameSession::number(const std::string& path) {
    return avm::to_number(stage().read(path));
}
std::string GameSession::text(const std::string& path) {
    return avm::display_text(stage().read(path));
}

void GameSession::click_character(uint16_t character, double dx, double dy) {
    // Only direct children of the root are searched. The matrix takes the offset from the object's
    // own space to the stage, so it follows the object's scale and position.
    for (const auto& [key, child] : stage().root_instance().children)
        if (child->character && child->character->id == character) {
            movie::Point at = stage().full_matrix(*child).apply(movie::Point{dx, dy});
            run("click " + std::to_string(at.x) + " " + std::to_string(at.y));
            return;
        }
    ADD_FAILURE() << "nothing on the main timeline shows character " << character;
}

void GameSession::to_start_screen() {
    run("tick 75");
}

void GameSession::to_prompt() {
    to_start_screen();
    // The start arrow's origin lies in its swept tail; its body is to the right.
    click_character(kStartButton, 35, 0);
}

void GameSession::confirm(const std::string& count) {
    // The click puts the focus in the field, and the two keys clear an old count or refusal
    // message that would otherwise stay in front of the new text.
    run("click 250 140\nkey Ctrl+A\nkey Delete\ntext " + count);
    click_character(kConfirmButton, 10, 0);
}

void GameSession::finish_game(int count, int hits) {
    for (int plate = 0; plate < count; ++plate) {
        const stage::Instance* flight = stage().find("_root.cell2");
        ASSERT_NE(flight, nullptr) << "plate " << plate;
        // The id outlives the plate, so it is kept for comparison while the instance is looked up
        // afresh after every tick.
        const uint32_t id = flight->id;
        run("tick 8");
        if (plate < hits)
            run("click-on _root.cell2.cell");
        // Ends at the next plate or at the results, whichever comes first. Ticks with no plate on
        // the stage just go on, up to 40.
        for (int t = 0; t < 40 && frame() != 80; ++t) {
            const stage::Instance* now = stage().find("_root.cell2");
            if (now && now->id != id)
                break;
            run("tick");
        }
    }
    // A fatal check leaves only this function, so a caller that relies on the results screen has
    // to check the frame itself.
    ASSERT_EQ(frame(), 80);
}

} // namespace gameplay
