// make-fuzz-seeds MOVIE_DIR OUT_DIR
//
// Writes the seed corpora of the fuzz targets from this build's artefacts
// (davizo.swf, controldata.bin and TFORM1.bin in MOVIE_DIR), one directory
// per target under OUT_DIR: the real files, a few truncations of them,
// smaller movies cut from the real one, the movie inside a state record,
// and for fuzz_play event scripts that walk through the game and scripts
// that build large data (HostileScripts.h). The output
// depends only on the artefacts, so the corpora are as deterministic as
// the build.

#include "platform/vcl/ComponentStream.h"
#include "player/movie/LoadedMovie.h"
#include "player/stage/Stage.h"
#include "player/state/PlayerState.h"
#include "swf/Read.h"
#include "swf/Write.h"
#include "tests/fuzz/HostileMovies.h"
#include "tests/fuzz/HostileScripts.h"
#include "tests/fuzz/PlayScript.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

std::optional<Bytes> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool write_file(const fs::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

Bytes prefix(const Bytes& bytes, std::size_t n) {
    return Bytes(bytes.begin(),
                 bytes.begin() + static_cast<std::ptrdiff_t>(std::min(n, bytes.size())));
}

// The file whole, and cut at a few places: inside the header, half way,
// one byte short.
void write_with_truncations(const fs::path& dir, const std::string& name, const Bytes& bytes,
                            bool& ok) {
    ok &= write_file(dir / (name + "-whole"), bytes);
    for (std::size_t n : {std::size_t{6}, bytes.size() / 2, bytes.size() - 1})
        if (n < bytes.size())
            ok &= write_file(dir / (name + "-first-" + std::to_string(n)), prefix(bytes, n));
}

// A component of every value kind the stream knows, so the reader's rarer
// paths have a seed of their own.
vcl::Component every_value_kind() {
    using vcl::Value;
    using vcl::ValueType;
    vcl::Component root{"TSample", "Sample1", {}, {}};
    auto add = [&](std::string name, Value v) { root.properties.push_back({std::move(name), v}); };
    add("Small", Value::integer_value(-5));
    add("Medium", Value::integer_value(3000));
    add("Large", Value::integer_value(70000));
    add("Huge", Value::integer_value(int64_t{1} << 40));
    add("Caption", Value::string_value("davizo"));
    add("Long", Value::string_value(std::string(300, 'x')));
    add("Color", Value::ident("clBtnFace"));
    add("Enabled", Value::boolean(true));
    add("Visible", Value::boolean(false));
    add("Style", Value::set({"fsBold", "fsItalic"}));
    const uint8_t blob[] = {1, 2, 3, 0, 255};
    add("Data", Value::binary(blob));
    add("Nothing", Value::of(ValueType::Nil));
    Value wide = Value::of(ValueType::WString);
    wide.wide = u"\u00e9t\u00e9";
    add("Wide", wide);
    Value utf8 = Value::of(ValueType::Utf8String);
    utf8.text = "\xc3\xa9t\xc3\xa9";
    add("Utf8", utf8);
    Value single = Value::of(ValueType::Single);
    single.bytes = {0, 0, 128, 63};
    add("Ratio", single);
    Value list = Value::of(ValueType::List);
    list.list = {Value::integer_value(1), Value::string_value("two")};
    add("Strings.Items", list);
    Value collection = Value::of(ValueType::Collection);
    vcl::CollectionItem item;
    item.has_order = true;
    item.order = 2;
    item.properties.push_back({"Width", Value::integer_value(64)});
    collection.items.push_back(item);
    add("Columns", collection);
    root.children.push_back(
        vcl::Component{"TButton", "Button1", {{"Left", Value::integer_value(8)}}, {}});
    return root;
}

// The first `tags` tags of the main timeline, with the frame count they hold.
Bytes movie_prefix(const swf::Movie& movie, std::size_t tags) {
    swf::Movie cut = movie;
    cut.tags.resize(std::min(tags, cut.tags.size()));
    cut.frame_count = 0;
    for (const swf::Tag& t : cut.tags)
        if (std::holds_alternative<swf::ShowFrame>(t.body))
            ++cut.frame_count;
    return swf::write_movie(cut);
}

// A point of a character of the main timeline, given in its own pixels, in
// stage pixels now.
std::optional<movie::Point> position_of(stage::Stage& s, uint16_t character, movie::Point local) {
    for (const auto& [key, child] : s.root_instance().children)
        if (child->character && child->character->id == character)
            return s.full_matrix(*child).apply(local);
    return std::nullopt;
}

void click(stage::Stage& s, movie::Point at) {
    s.pointer_move(at);
    s.pointer_press();
    s.pointer_release();
}

// The game's path to a round, played once to find where its buttons are:
// the title runs for 75 ticks, the start arrow (character 29, its body
// right of its origin) opens the prompt, the count goes into the field,
// the confirm button (34) starts.
struct GamePath {
    movie::Point start{480, 350};
    movie::Point field{250, 140};
    movie::Point confirm{300, 200};
};

GamePath find_game_path(const Bytes& swf_bytes) {
    GamePath path;
    auto loaded = movie::load_movie_bytes(swf_bytes);
    if (loaded.is_error())
        return path;
    stage::Stage s(*loaded, 1);
    for (int i = 0; i < 75; ++i)
        s.frame_tick();
    path.start = position_of(s, 29, {35, 0}).value_or(path.start);
    click(s, path.start);
    s.frame_tick();
    s.frame_tick();
    path.confirm = position_of(s, 34, {10, 0}).value_or(path.confirm);
    return path;
}

void write_play_seeds(const fs::path& dir, const Bytes& swf_bytes, const swf::Movie& parsed,
                      bool& ok) {
    using fuzzing::MovieChoice;
    using fuzzing::PlayScriptWriter;
    using K = stage::EditKey;

    PlayScriptWriter idle(MovieChoice::Game);
    idle.ticks(fuzzing::kMaxTicks);
    ok &= write_file(dir / "game-idle", idle.bytes());

    const GamePath path = find_game_path(swf_bytes);
    PlayScriptWriter round(MovieChoice::Game);
    round.ticks(75);
    round.click(path.start);
    round.ticks(2);
    round.click(path.field);
    round.key(K::SelectAll);
    round.key(K::Delete);
    round.text("7");
    round.look();
    round.click(path.confirm);
    for (int i = 0; i < 12; ++i) {
        round.ticks(8);
        round.click({40.0 + 40 * i, 60.0 + 25 * i});
        round.look();
    }
    ok &= write_file(dir / "game-round", round.bytes());

    // Keys and odd text in the prompt: invalid UTF-8, controls, a long run.
    PlayScriptWriter prompt(MovieChoice::Game);
    prompt.ticks(75);
    prompt.click(path.start);
    prompt.ticks(2);
    prompt.click(path.field);
    prompt.text(std::string("\xff\xfe\t\r\n\x7f"
                            "12",
                            8));
    for (K k : {K::Home, K::Right, K::Backspace, K::End, K::Left, K::Copy, K::Paste, K::Cut, K::Tab,
                K::Enter, K::Escape})
        prompt.key(k);
    prompt.text(std::string(100, '9'));
    prompt.look();
    prompt.ticks(20);
    ok &= write_file(dir / "game-prompt", prompt.bytes());

    // The pointer everywhere, held down while it moves, off the stage too.
    PlayScriptWriter sweep(MovieChoice::Game);
    sweep.ticks(75);
    for (int y = -50; y <= 450; y += 100)
        for (int x = -50; x <= 600; x += 130) {
            sweep.move({double(x), double(y)});
            sweep.press();
            sweep.move({double(x) + 65, double(y) + 50});
            sweep.release();
            sweep.ticks(1);
        }
    ok &= write_file(dir / "game-sweep", sweep.bytes());

    for (std::size_t tags : {std::size_t{4}, std::size_t{20}, parsed.tags.size() / 2}) {
        PlayScriptWriter own(MovieChoice::Own);
        own.own_movie(movie_prefix(parsed, tags));
        own.ticks(30);
        own.click({275, 200});
        own.look();
        ok &= write_file(dir / ("own-first-" + std::to_string(tags) + "-tags"), own.bytes());
    }

    // The game's own frame scripts, run again at odd moments: after the
    // title, in the prompt, in a round.
    std::size_t scripts = 0;
    for (const swf::Tag& t : parsed.tags) {
        const auto* action = std::get_if<swf::DoAction>(&t.body);
        if (!action || action->actions.empty() || scripts == 6)
            continue;
        PlayScriptWriter rerun(MovieChoice::Script);
        rerun.script(swf::write_actions(action->actions));
        rerun.run_script();
        rerun.ticks(75);
        rerun.run_script();
        rerun.click(path.start);
        rerun.ticks(2);
        rerun.run_script();
        rerun.click(path.field);
        rerun.text("3");
        rerun.click(path.confirm);
        rerun.ticks(10);
        rerun.run_script();
        rerun.look();
        ok &= write_file(dir / ("script-" + std::to_string(++scripts)), rerun.bytes());
    }

    // Scripts that build large data, run in the title, and again ticks later.
    for (const auto& [name, actions] : fuzzing::hostile_scripts()) {
        PlayScriptWriter hostile(MovieChoice::Script);
        hostile.script(swf::write_actions(actions));
        hostile.run_script();
        hostile.ticks(2);
        hostile.run_script();
        hostile.look();
        ok &= write_file(dir / name, hostile.bytes());
    }

    // Movies of their own that reach work no action counts: nested hit
    // areas under the pointer and away from it, a clip duplicating itself
    // in a button, fields of one 4 MiB text, wide strokes.
    for (const auto& [name, movie] : fuzzing::hostile_movies()) {
        const Bytes bytes = swf::write_movie(movie);
        if (bytes.size() > 0xFFFF) {
            ok = false;
            continue;
        }
        PlayScriptWriter own(MovieChoice::Own);
        own.own_movie(bytes);
        own.ticks(3);
        own.move({275, 200});
        own.ticks(2);
        own.move({20, 20});
        own.click({275, 200});
        own.ticks(2);
        own.look();
        ok &= write_file(dir / name, own.bytes());
    }

    PlayScriptWriter patched(MovieChoice::Patched);
    patched.patches(2);
    patched.patch(static_cast<uint16_t>(swf_bytes.size() / 3), 0x10);
    patched.patch(static_cast<uint16_t>(swf_bytes.size() * 2 / 3), 0x01);
    patched.ticks(80);
    patched.click({275, 200});
    ok &= write_file(dir / "patched", patched.bytes());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make-fuzz-seeds MOVIE_DIR OUT_DIR\n";
        return 1;
    }
    fs::path in = argv[1];
    fs::path out = argv[2];
    auto swf_bytes = read_file(in / "davizo.swf");
    auto control = read_file(in / "controldata.bin");
    auto form = read_file(in / "TFORM1.bin");
    if (!swf_bytes || !control || !form) {
        std::cerr << "error: " << in << " lacks davizo.swf, controldata.bin or TFORM1.bin\n";
        return 1;
    }
    auto parsed = swf::read_movie(*swf_bytes);
    if (parsed.is_error()) {
        std::cerr << "error: davizo.swf does not read: " << parsed.error().describe() << "\n";
        return 1;
    }

    for (const char* target :
         {"fuzz_component_stream", "fuzz_player_state", "fuzz_movie", "fuzz_play"})
        fs::create_directories(out / target);
    bool ok = true;

    fs::path streams = out / "fuzz_component_stream";
    write_with_truncations(streams, "TFORM1", *form, ok);
    auto sample = vcl::write_component_stream(every_value_kind());
    if (sample.is_error()) {
        std::cerr << "error: the sample component does not write: " << sample.error().describe()
                  << "\n";
        return 1;
    }
    ok &= write_file(streams / "every-value-kind", *sample);

    fs::path states = out / "fuzz_player_state";
    write_with_truncations(states, "controldata", *control, ok);
    state::PlayerSettings other;
    other.playing = false;
    other.scale = u"NoScale";
    other.flash_vars = u"a=1&b=\u00e9";
    ok &= write_file(states / "small-movie-other-settings",
                     state::write_record(movie_prefix(*parsed, 4), other));

    fs::path movies = out / "fuzz_movie";
    write_with_truncations(movies, "davizo", *swf_bytes, ok);
    for (std::size_t tags :
         {std::size_t{1}, std::size_t{4}, std::size_t{20}, parsed->tags.size() / 2})
        ok &= write_file(movies / ("first-" + std::to_string(tags) + "-tags"),
                         movie_prefix(*parsed, tags));

    write_play_seeds(out / "fuzz_play", *swf_bytes, *parsed, ok);

    if (!ok) {
        std::cerr << "error: cannot write the seeds under " << out << "\n";
        return 1;
    }
    return 0;
}
