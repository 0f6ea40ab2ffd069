/*
 * Movies built in memory are loaded here, and the tests check either the dictionary, timelines and
 * exports that come out or the reason for a refusal. Nearly all of them start from small_movie(),
 * a valid movie of two frames, and each refusal case spoils one thing in a copy of it. Some cases
 * change the builder before build(); others patch the built swf::Movie, so that a stored count or
 * the tag order no longer agrees with the rest. A load result holds a value or an error, so each
 * test asks is_error() before it reads either. The last test takes the same movie through written
 * bytes.
 */
#include "FixtureMovie.h"

#include "player/movie/LoadedMovie.h"
#include "swf/Write.h"

#include <gtest/gtest.h>

namespace {

using fixture::MovieBuilder;

// The refusal cases depend on these details: characters 1 and 2 are taken, the clip is the second
// definition, and both the movie and the clip have two frames. A change here can make a case fail
// for another reason than the one it names.
MovieBuilder small_movie() {
    MovieBuilder b;
    b.definitions = {fixture::rectangle(1, 0, 0, 10, 10),
                     fixture::sprite(2, {{fixture::place(1, 1)}, {fixture::script("stop();")}})};
    b.exports = {{2, "clip"}};
    b.frames = {{fixture::place(1, 2, 5, 5, "a")}, {fixture::script("stop();")}};
    return b;
}

TEST(PlayerLoadMovie, DictionaryTimelinesAndExports) {
    auto loaded = movie::load_movie(small_movie().build());
    ASSERT_FALSE(loaded.is_error()) << loaded.error().reason;
    // A reference into the loaded result, which has to stay alive as long as `m` is used.
    const movie::Movie& m = *loaded.value();
    // small_movie() sets no size, frame rate or background, so these four values are the builder's
    // defaults.
    EXPECT_EQ(m.width(), 550);
    EXPECT_EQ(m.height(), 400);
    EXPECT_EQ(m.frame_rate(), 20);
    EXPECT_EQ(m.background(), (swf::Rgba{0xF2, 0xFF, 0xFF, 255}));
    ASSERT_NE(m.find(1), nullptr);
    EXPECT_EQ(m.find(1)->kind, movie::CharacterKind::Shape);
    ASSERT_TRUE(m.find(1)->geometry.has_value());
    ASSERT_NE(m.find(2), nullptr);
    EXPECT_EQ(m.find(2)->kind, movie::CharacterKind::Sprite);
    // A sprite character does not hold its frames itself; it names a timeline, which the movie
    // looks up.
    EXPECT_EQ(m.timeline(m.find(2)->timeline).frame_count(), 2);
    EXPECT_EQ(m.main_timeline().frame_count(), 2);
    // Placements and scripts go to separate lists: frame 1 has just the placement and frame 2 just
    // the script.
    EXPECT_EQ(m.main_timeline().frames[0].ops.size(), 1u);
    EXPECT_EQ(m.main_timeline().frames[1].scripts.size(), 1u);
    // An unknown export name gives an empty optional and not an error.
    EXPECT_EQ(m.find_export("clip"), std::optional<uint16_t>(2));
    EXPECT_FALSE(m.find_export("nothing"));
}

TEST(PlayerLoadMovie, FrameScriptsAreKeptApartFromPlacementsInStoredOrder) {
    MovieBuilder b;
    b.definitions = {fixture::rectangle(1, 0, 0, 10, 10)};
    // Scripts stand before the placements, as the movie writes them.
    b.frames = {{fixture::script("a = 1;"), fixture::remove(3), fixture::script("b = 2;"),
                 fixture::place(1, 1)}};
    auto loaded = movie::load_movie(b.build());
    ASSERT_FALSE(loaded.is_error());
    const movie::Frame& f = loaded.value()->main_timeline().frames[0];
    // Four tags were stored as script, remove, script, place. Taking out the scripts must leave
    // the removal before the placement, because swapping the two would change what a depth holds.
    ASSERT_EQ(f.ops.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<const swf::RemoveObject2*>(f.ops[0]));
    EXPECT_TRUE(std::holds_alternative<const swf::PlaceObject2*>(f.ops[1]));
    ASSERT_EQ(f.scripts.size(), 2u);
}

// The reasons are fragments, enough to show that the loader refused the movie for the intended
// fault and not for some other one.
TEST(PlayerLoadMovie, MalformedMoviesAreRefusedWithAReason) {
    struct Case {
        const char* what;
        swf::Movie movie;
        const char* reason;
    };
    std::vector<Case> cases;
    {
        MovieBuilder b = small_movie();
        b.definitions.push_back(fixture::rectangle(1, 0, 0, 5, 5));
        cases.push_back({"duplicate id", b.build(), "defined twice"});
    }
    {
        MovieBuilder b = small_movie();
        // Character 9 is placed in frame 2, so the check has to cover frames after the first.
        b.frames[1].push_back(fixture::place(4, 9));
        cases.push_back({"undefined placement", b.build(), "not defined"});
    }
    {
        MovieBuilder b = small_movie();
        // Replaces the clip by its index with one that places the unknown character 7. The main
        // timeline is still correct, so the loader has to look inside clips as well.
        b.definitions[1] = fixture::sprite(2, {{fixture::place(1, 7)}});
        cases.push_back({"undefined placement in a clip", b.build(), "not defined"});
    }
    {
        swf::Movie m = small_movie().build();
        // Only the stored count changes; the tags still make two frames.
        m.frame_count = 5;
        cases.push_back({"frame count", m, "declares 5 frames but has 2"});
    }
    {
        swf::Movie m = small_movie().build();
        // The movie has a single sprite, clip 2, and its tags keep two frames while the stored
        // count says 1.
        for (swf::Tag& t : m.tags)
            if (auto* s = std::get_if<swf::DefineSprite>(&t.body))
                s->frame_count = 1;
        cases.push_back({"clip frame count", m, "clip 2: declares 1 frames"});
    }
    {
        MovieBuilder b = small_movie();
        // Replaces the export list, so the unknown character 40 is the only export left to
        // complain about.
        b.exports = {{40, "ghost"}};
        cases.push_back({"export of nothing", b.build(), "export \"ghost\""});
    }
    {
        MovieBuilder b = small_movie();
        // Button 5 itself is defined properly, but it shows character 33, which does not exist.
        // The reason names the button, where the faulty reference stands.
        b.definitions.push_back(fixture::button(5, 33, "stop();"));
        cases.push_back({"button of nothing", b.build(), "button 5"});
    }
    {
        swf::Movie m = small_movie().build();
        // Appended behind the tag that ends frame 2, so the script belongs to no frame.
        m.tags.emplace_back(fixture::script("stop();"));
        cases.push_back({"tags after the last frame", m, "after the last frame"});
    }
    {
        swf::Movie m = small_movie().build();
        m.frame_size = {0, 0, 0, 0};
        cases.push_back({"no stage", m, "no area"});
    }
    {
        MovieBuilder b = small_movie();
        // Only the depth is set, and nothing in the movie stands at depth 3, so there is no object
        // that the tag could be changing either.
        swf::PlaceObject2 p;
        p.depth = 3;
        b.frames[0].push_back(p);
        cases.push_back({"placement without character", b.build(), "without a character"});
    }
    // Not a const loop, because each movie is moved into the loader.
    for (Case& c : cases) {
        auto loaded = movie::load_movie(std::move(c.movie));
        // Stops at the first movie that loads, since there would be no error to read on the next
        // line.
        ASSERT_TRUE(loaded.is_error()) << c.what;
        EXPECT_NE(loaded.error().reason.find(c.reason), std::string::npos)
            << c.what << ": " << loaded.error().reason;
    }
}

TEST(PlayerLoadMovieBytes, ReadsWrittenMoviesAndRefusesDamagedBytes) {
    const std::vector<uint8_t> bytes = swf::write_movie(small_movie().build());
    auto loaded = movie::load_movie_bytes(bytes);
    ASSERT_FALSE(loaded.is_error()) << loaded.error().reason;
    EXPECT_EQ(loaded.value()->main_timeline().frame_count(), 2);

    // A cut at 0 leaves no bytes and one at 7 ends inside the 8-byte file header. The other two
    // keep the header but lose tags, the last one just the final three bytes.
    for (std::size_t cut : {std::size_t{0}, std::size_t{7}, bytes.size() / 2, bytes.size() - 3}) {
        std::vector<uint8_t> truncated(bytes.begin(),
                                       bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_TRUE(movie::load_movie_bytes(truncated).is_error()) << "cut at " << cut;
    }
    // Longer than a header, so it has to be refused for what it contains and not for being short.
    std::vector<uint8_t> garbage(64, 0xFF);
    EXPECT_TRUE(movie::load_movie_bytes(garbage).is_error());
}

} // namespace
