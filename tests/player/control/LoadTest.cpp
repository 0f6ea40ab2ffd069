// Loading the stored state: a good record starts the movie, a damaged one
// is refused with a reason, and the extents come from the record.

#include "PlayerHarness.h"

#include "platform/com/Himetric.h"
#include "player/avm/Convert.h"
#include "player/control/PlayerClass.h"

namespace controltest {
namespace {

using namespace com;

// Frame 1's script stops the timeline and sets `started`, so a test can tell from `_root.started`
// that the script ran.
fixture::MovieBuilder one_frame_movie() {
    fixture::MovieBuilder movie;
    movie.definitions = {fixture::rectangle(1, 10, 10, 60, 60)};
    movie.frames = {{fixture::place(1, 1), fixture::script("stop(); started = 1;")}};
    return movie;
}

using PlayerLoad = PlayerHarness;

TEST_F(PlayerLoad, GoodRecordStartsTheMovieAtFrameOne) {
    // `load` alone is enough here: the stage exists and frame 1 has run before any activation, so
    // this test needs no player window.
    ASSERT_EQ(load(record_of(one_frame_movie())), S_OK) << player().load_error();
    ASSERT_NE(player().stage(), nullptr);
    EXPECT_EQ(avm::display_text(stage().read("_root._currentframe")), "1");
    EXPECT_EQ(avm::display_text(stage().read("_root.started")), "1")
        << "frame 1's script ran on load";
    EXPECT_EQ(player().settings().scale, u"ShowAll");
    EXPECT_TRUE(player().load_error().empty());
}

// One successful load settles the object's state for good. Neither another `Load` nor an `InitNew`
// is accepted afterwards, even with an identical record.
TEST_F(PlayerLoad, SecondLoadIsRefused) {
    ASSERT_EQ(load(record_of(one_frame_movie())), S_OK);
    EXPECT_EQ(load(record_of(one_frame_movie())), E_UNEXPECTED);
    EXPECT_EQ(m_player.as<IPersistStreamInit>()->InitNew(), E_UNEXPECTED);
}

struct Damage {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*apply)(std::vector<uint8_t>& record);
    const char* reason; // a word the reason must contain
};

// The edits index into the record's layout: the magic from byte 0, the movie's length up to byte
// 7, the movie itself from byte 8. Its first byte is the signature, where 'C' marks a compressed
// movie. The garbling case skips the movie's 8 header bytes and overwrites bytes 16 to 47 at most,
// so the signature and length still read well and the failure comes from the body. A change to the
// record's layout must move these offsets too.
const Damage kDamages[] = {
    {"wrong magic", [](std::vector<uint8_t>& r) { r[1] = 'X'; }, "dOdU"},
    {"empty stream", [](std::vector<uint8_t>& r) { r.clear(); }, ""},
    {"cut in the movie", [](std::vector<uint8_t>& r) { r.resize(40); }, ""},
    {"cut in the property block", [](std::vector<uint8_t>& r) { r.resize(r.size() - 3); }, ""},
    {"trailing byte", [](std::vector<uint8_t>& r) { r.push_back(0); }, ""},
    {"movie length past the end", [](std::vector<uint8_t>& r) { r[7] = 0x7F; }, ""},
    {"compressed movie signature", [](std::vector<uint8_t>& r) { r[8] = 'C'; }, ""},
    {"movie body garbled",
     [](std::vector<uint8_t>& r) {
         // Everything after the movie's header: its records no longer parse.
         for (std::size_t i = 8 + 8; i < 8 + 40 && i < r.size(); ++i)
             r[i] = 0xFF;
     },
     ""},
};

TEST_F(PlayerLoad, DamagedRecordsAreRefusedWithAReason) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // A fresh player for each damage: one that failed to load stays unloaded.
        ASSERT_EQ(CoCreateInstance(control::kPlayerClassId, nullptr, CLSCTX_INPROC_SERVER,
                                   IOleObject::kIid, m_player.put_void()),
                  S_OK);
        // `player()` reads this raw pointer, so it has to follow `m_player` to the new object;
        // otherwise the checks below would look at the previous round's player.
        m_player_object = static_cast<control::Player*>(m_player.get());
        // Built anew in each round because `apply` edits the record in place.
        std::vector<uint8_t> record = record_of(one_frame_movie());
        damage.apply(record);
        EXPECT_TRUE(FAILED(load(record)));
        // Asked of the player directly: the harness's `stage()` dereferences the pointer, which is
        // null here.
        EXPECT_EQ(player().stage(), nullptr);
        EXPECT_FALSE(player().load_error().empty());
        EXPECT_NE(player().load_error().find(damage.reason), std::string::npos)
            << player().load_error();
        // Nothing to activate: the container reports the failed load instead.
        EXPECT_TRUE(FAILED(activate()));
        EXPECT_EQ(player().window(), ui::kNoWindow);
    }
}

// HIMETRIC units are 0.01 mm, 2540 to the inch. At 96 dpi 400 px give 400 * 2540 / 96 = 10583.3,
// stored as 10583; 200 px give 5291.7, rounded to 5292, and 300 px give 7937.5, rounded to 7938.
// Converting back rounds to the same pixel counts.
TEST_F(PlayerLoad, ExtentsComeFromTheRecord) {
    SIZEL extent;
    ASSERT_EQ(m_player->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent, (SIZEL{10583, 10583})) << "before loading, the player's stored size";
    EXPECT_EQ(com::himetric_to_px(extent.cx, 96), 400);

    state::PlayerSettings settings;
    settings.width_himetric = com::px_to_himetric(200, 96);
    settings.height_himetric = com::px_to_himetric(300, 96);
    ASSERT_EQ(load(record_of(one_frame_movie(), settings)), S_OK);
    ASSERT_EQ(m_player->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent, (SIZEL{5292, 7938}));
    EXPECT_EQ(com::himetric_to_px(extent.cx, 96), 200);
    EXPECT_EQ(com::himetric_to_px(extent.cy, 96), 300);
}

TEST_F(PlayerLoad, SetExtentTakesSizesAndRefusesEmptyOnes) {
    SIZEL const wanted{com::px_to_himetric(600, 144), com::px_to_himetric(600, 144)};
    ASSERT_EQ(m_player->SetExtent(DVASPECT_CONTENT, &wanted), S_OK);
    SIZEL extent;
    m_player->GetExtent(DVASPECT_CONTENT, &extent);
    EXPECT_EQ(extent, wanted);
    EXPECT_EQ(com::himetric_to_px(extent.cx, 144), 600);

    // One zero width and one negative height, each beside a valid other side: a single bad
    // dimension is enough to refuse the whole size.
    for (SIZEL refused : {SIZEL{0, 100}, SIZEL{100, -1}}) {
        EXPECT_EQ(m_player->SetExtent(DVASPECT_CONTENT, &refused), E_INVALIDARG);
        m_player->GetExtent(DVASPECT_CONTENT, &extent);
        EXPECT_EQ(extent, wanted) << "a refused size is not taken";
    }
}

TEST_F(PlayerLoad, InitNewPlaysNothingOnABlankPlayer) {
    ASSERT_EQ(m_player.as<IPersistStreamInit>()->InitNew(), S_OK);
    ASSERT_EQ(activate(), S_OK);
    // Activation succeeds without a stage here, unlike after a failed load, so code that uses the
    // stage of an active player must allow for null.
    EXPECT_EQ(player().stage(), nullptr);
    run_for(std::chrono::milliseconds(200));
    const ui::Image& frame = m_backend.last_frame();
    ASSERT_EQ(frame.size, (ui::Size{400, 400}));
    EXPECT_EQ(frame.at(200, 200), (ui::Rgba{0xFF, 0xFF, 0xFF, 0xFF}));
    // Nothing changes after the first white paint, so 200 ms of clock time add no second picture.
    EXPECT_EQ(player().pictures(), 1);
}

} // namespace
} // namespace controltest
