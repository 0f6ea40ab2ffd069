/*
 * Plays a text script against one stage, one command per line, with answers going to `out` and
 * errors to `err`. run() reads a line of limited length, hands it to execute() and then prints the
 * script errors the stage collected; the first failing line ends the run with 1. execute() takes
 * words off the front of `rest` through small parsers that either give a value or an error. Apart
 * from `text` and `clipboard`, which take their line as typed, commands check their whole line
 * before they act, so a malformed one leaves the stage untouched. Stage and clipboard live on
 * between lines, so each command builds on the earlier ones.
 */
#include "tools/davizo-headless/Runner.h"

#include "platform/ui/Key.h"
#include "player/avm/Convert.h"
#include "player/stage/EditKeys.h"
#include "tools/davizo-headless/Report.h"

#include <cmath>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace headless {

namespace {

// Only the reason matters here: run() puts the script's line number in front of it when printing.
base::Error fail(std::string reason) {
    return base::Error{std::move(reason), 0};
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // A carriage return is dropped at the end only, so that scripts with CR LF line ends work.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the first word of `rest`.
std::string_view next_word(std::string_view& rest) {
    // An empty word means that nothing is left, which is how callers detect a missing argument.
    // From "  10 20" it returns "10" and leaves " 20" in `rest`.
    rest = trim(rest);
    std::size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    // substr(npos) would throw, so the last word needs its own case.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    return word;
}

// Drops a comment: '#' at the start of a word, outside double quotes.
std::string_view strip_comment(std::string_view line) {
    // In `get a#b # note` the first '#' stays, as it stands inside a word, and the second starts
    // the comment.
    bool in_quotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && in_quotes) {
            // Skips the escaped character, so that \" inside a string does not end it and expose a
            // later '#'.
            ++i;
        } else if (line[i] == '"') {
            in_quotes = !in_quotes;
        } else if (line[i] == '#' && !in_quotes &&
                   (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

base::Result<double> parse_double(std::string_view word, const char* what) {
    auto n = avm::parse_number(word);
    // Infinity, NaN and a leading 0x are refused here even where parse_number accepts them.
    if (word.empty() || !n || !std::isfinite(*n) || word.starts_with("0x") ||
        word.starts_with("0X"))
        return fail(std::string("bad ") + what + ": \"" + std::string(word) + "\"");
    return *n;
}

base::Result<uint64_t> parse_count(std::string_view word, const char* what) {
    double n = TRY(parse_double(word, what));
    // 2.5 differs from its truncated value and is refused. The upper bound keeps the number exact
    // as a double and within range of the cast.
    if (n < 0 || n != std::trunc(n) || n > 1e12)
        return fail(std::string("bad ") + what + ": \"" + std::string(word) +
                    "\" (a whole number is needed)");
    return static_cast<uint64_t>(n);
}

base::Result<uint64_t> parse_tick_count(std::string_view word, const char* what) {
    uint64_t n = TRY(parse_count(word, what));
    // Catches a mistyped count before it starts a run that would seem to hang.
    if (n > kMaxTickCount)
        return fail(std::string(what) + " " + std::to_string(n) + " is more than a day of play (" +
                    std::to_string(kMaxTickCount) + " ticks)");
    return n;
}

// Called after the last expected argument, so that surplus words are an error and not silently
// ignored.
base::Status no_more(std::string_view rest) {
    if (!trim(rest).empty())
        return fail("unexpected \"" + std::string(trim(rest)) + "\"");
    return {};
}

// A double-quoted string with \" and \\ escapes, from the front of `rest`.
base::Result<std::string> parse_quoted(std::string_view& rest) {
    rest = trim(rest);
    if (rest.empty() || rest.front() != '"')
        return fail("a double-quoted string is needed");
    std::string out;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        // A backslash keeps the next character just as it is, so \n gives the letter n and not a
        // newline.
        if (rest[i] == '\\' && i + 1 < rest.size()) {
            out += rest[++i];
        } else if (rest[i] == '"') {
            // `rest` moves past the closing quote only on success, and whatever follows is left
            // for the caller to parse.
            rest.remove_prefix(i + 1);
            return out;
        } else {
            out += rest[i];
        }
    }
    return fail("the string has no closing quote");
}

// A key by its name in the keyboard's table; only keys that edit.
std::optional<stage::EditKey> key_named(std::string_view name) {
    // A name the table does not know and a key that does not edit both end as no value, and so
    // give the same "unknown key" message.
    auto key = ui::parse_key_name(name);
    if (key.is_error())
        return std::nullopt;
    return stage::edit_key(*key);
}

// `until`'s comparison, of numbers or of texts alike.
template <typename T> bool compare(const T& a, std::string_view op, const T& b) {
    // `op` must already be one of the six operators, because anything unmatched falls through to
    // >=. Texts compare character by character, so "10" < "9" holds for texts but not for numbers.
    if (op == "==")
        return a == b;
    if (op == "!=")
        return a != b;
    if (op == "<")
        return a < b;
    if (op == "<=")
        return a <= b;
    if (op == ">")
        return a > b;
    return a >= b;
}

} // namespace

// m_stage is built from m_options.seed, so m_options has to be declared before it in the class:
// members are initialised in the order of declaration. The stage is then given pointers to the
// runner's own clipboard and text measure.
Runner::Runner(std::shared_ptr<const movie::Movie> movie, RunnerOptions options)
    : m_options(std::move(options)), m_stage(std::move(movie), m_options.seed) {
    m_stage.set_clipboard(&m_clipboard);
    m_stage.set_text_measure(m_options.measure.get());
}

// The rest of the line after `command` as typed: one separating blank is
// dropped, nothing else.
std::string_view Runner::rest_of_line(std::string_view line, std::string_view command) const {
    // Only blanks can precede the command, so the first match is the command itself. "text  a "
    // gives " a ": one blank is taken as the separator and the others are part of the text.
    std::string_view typed = line.substr(line.find(command) + command.size());
    if (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t'))
        typed.remove_prefix(1);
    if (!typed.empty() && typed.back() == '\r')
        typed.remove_suffix(1);
    return typed;
}

base::Status Runner::click(movie::Point at) {
    // The pointer moves first, so that the press and the release both happen at the new point.
    m_stage.pointer_move(at);
    m_stage.pointer_press();
    m_stage.pointer_release();
    return {};
}

base::Status Runner::execute(std::string_view line, std::ostream& out) {
    std::string_view rest = trim(line);
    if (rest.empty() || rest.front() == '#')
        return {};
    const std::string_view command = next_word(rest);
    // `text` and `clipboard` are handled before comments are stripped, since a '#' or a trailing
    // blank belongs to what they carry.
    if (command == "text") {
        m_stage.type_text(rest_of_line(line, command));
        return {};
    }
    if (command == "clipboard") {
        // Put there as another program's copy would: the text as it is.
        m_clipboard.set_text(ui::Selection::Clipboard, rest_of_line(line, command));
        return {};
    }
    rest = strip_comment(rest);

    if (command == "tick") {
        // Without a count the command plays one frame, and "tick 0" plays none.
        uint64_t n = 1;
        if (auto word = next_word(rest); !word.empty())
            n = TRY(parse_tick_count(word, "tick count"));
        TRY(no_more(rest));
        for (uint64_t i = 0; i < n; ++i)
            m_stage.frame_tick();
        return {};
    }
    if (command == "pointer" || command == "click") {
        double x = TRY(parse_double(next_word(rest), "x"));
        double y = TRY(parse_double(next_word(rest), "y"));
        TRY(no_more(rest));
        if (command == "click")
            return click({x, y});
        m_stage.pointer_move({x, y});
        return {};
    }
    if (command == "drag") {
        // The start point comes first, then the end point, each as x and y.
        double coordinates[4];
        for (double& c : coordinates)
            c = TRY(parse_double(next_word(rest), "coordinate"));
        TRY(no_more(rest));
        const movie::Point from{coordinates[0], coordinates[1]};
        const movie::Point to{coordinates[2], coordinates[3]};
        m_stage.pointer_move(from);
        m_stage.pointer_press();
        for (int step = 1; step <= kDragSteps; ++step) {
            // t reaches exactly 1 in the last step, so the drag ends on the target before the
            // release. Between x 10 and x 30, a t of 0.5 gives 20.
            const double t = static_cast<double>(step) / kDragSteps;
            m_stage.pointer_move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        m_stage.pointer_release();
        return {};
    }
    if (command == "double-click") {
        double x = TRY(parse_double(next_word(rest), "x"));
        double y = TRY(parse_double(next_word(rest), "y"));
        TRY(no_more(rest));
        m_stage.pointer_move({x, y});
        // The first press reports one click and the second reports two, with a release after each,
        // as a window system would deliver them.
        for (int clicks = 1; clicks <= 2; ++clicks) {
            m_stage.pointer_press(clicks);
            m_stage.pointer_release();
        }
        return {};
    }
    // With press and release as separate commands, a script can run ticks or move the pointer
    // while the button is down.
    if (command == "press" || command == "release") {
        TRY(no_more(rest));
        if (command == "press")
            m_stage.pointer_press();
        else
            m_stage.pointer_release();
        return {};
    }
    if (command == "click-on" || command == "bounds") {
        std::string path(next_word(rest));
        TRY(no_more(rest));
        if (path.empty())
            return fail(std::string(command) + " needs a path");
        // A missing instance is an error for `click-on`, while `bounds` answers "none" and lets
        // the script go on.
        const stage::Instance* instance = m_stage.find(path);
        if (command == "click-on") {
            if (!instance)
                return fail("there is no instance " + path);
            // Clicks where the instance's own origin falls on the stage, which need not be the
            // middle of its bounds or even inside them.
            return click(m_stage.full_matrix(*instance).apply(movie::Point{0, 0}));
        }
        auto box = instance ? m_stage.stage_bounds(*instance) : std::nullopt;
        if (!box)
            out << path << " bounds none\n";
        else
            out << path << " bounds " << avm::number_to_text(box->xmin) << ' '
                << avm::number_to_text(box->ymin) << ' ' << avm::number_to_text(box->xmax) << ' '
                << avm::number_to_text(box->ymax) << '\n';
        return {};
    }
    if (command == "key") {
        std::string_view name = next_word(rest);
        TRY(no_more(rest));
        auto key = key_named(name);
        if (!key)
            return fail("unknown key \"" + std::string(name) + "\"");
        m_stage.press_key(*key);
        return {};
    }
    if (command == "get") {
        std::string path(next_word(rest));
        TRY(no_more(rest));
        if (path.empty())
            return fail("get needs a path");
        // The word "clipboard" is reserved: it shows the clipboard's text and is not looked up as
        // a path on the stage.
        const avm::Value value =
            path == "clipboard" ? avm::Value(m_stage.clipboard()) : m_stage.read(path);
        out << path << " = " << describe_value(m_stage, value) << '\n';
        return {};
    }
    if (command == "until") {
        std::string path(next_word(rest));
        std::string_view op = next_word(rest);
        // compare() relies on this check. It also catches a missing operator, which arrives as an
        // empty word.
        if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
            return fail("bad comparison \"" + std::string(op) + "\"");
        std::optional<std::string> text;
        double number = 0;
        // The form of the literal picks the comparison: a quoted value compares as text, a bare
        // one as a number. The value read from the stage is converted to match.
        if (trim(rest).starts_with("\""))
            text = TRY(parse_quoted(rest));
        else
            number = TRY(parse_double(next_word(rest), "value"));
        uint64_t max = kDefaultUntilTicks;
        if (auto word = next_word(rest); !word.empty()) {
            if (word != "max")
                return fail("unexpected \"" + std::string(word) + "\"");
            max = TRY(parse_tick_count(next_word(rest), "max"));
        }
        TRY(no_more(rest));
        // Reads the path anew on every call, since each tick may change the value.
        auto holds = [&] {
            avm::Value v = m_stage.read(path);
            return text ? compare(avm::display_text(v), op, *text)
                        : compare(avm::to_number(v), op, number);
        };
        // The condition is tested before the first tick, so one that already holds reports 0
        // ticks. With max 5 there are up to six tests and five ticks.
        for (uint64_t ticks = 0;; ++ticks) {
            if (holds()) {
                out << "until: " << ticks << " ticks\n";
                return {};
            }
            if (ticks == max)
                return fail("until: " + path + " " + std::string(op) + " ... did not hold within " +
                            std::to_string(max) + " ticks");
            m_stage.frame_tick();
        }
    }
    if (command == "shot") {
        std::string file(next_word(rest));
        if (file.empty())
            return fail("shot needs a file name");
        // The size may be left out as a whole, but a width needs a height after it, because
        // parse_count refuses the empty word.
        int width = 400, height = 400;
        if (auto w = next_word(rest); !w.empty()) {
            width = static_cast<int>(TRY(parse_count(w, "width")));
            height = static_cast<int>(TRY(parse_count(next_word(rest), "height")));
            if (width < 1 || height < 1 || width > 16384 || height > 16384)
                return fail("bad picture size");
        }
        TRY(no_more(rest));
        // Drawing comes in through the options as a callback, and may be absent. The check sits
        // after the parsing, so a malformed line is reported as such either way.
        if (!m_options.render)
            return fail("drawing is not available in this build");
        return m_options.render(m_stage, file, width, height);
    }
    if (command == "state") {
        TRY(no_more(rest));
        out << state_json(m_stage) << '\n';
        return {};
    }
    return fail("unknown command \"" + std::string(command) + "\"");
}

void Runner::report_script_errors(std::ostream& err) {
    for (const stage::ScriptError& e : m_stage.take_errors()) {
        // Trace output shares the list with real errors, and is printed without a place.
        if (e.kind == stage::ScriptError::Kind::Trace)
            err << "trace: " << e.reason << '\n';
        else
            err << "script error: " << e.where << ": " << e.reason << '\n';
    }
}

namespace {

// End means that no characters were left. A last line without a newline still counts as Line.
enum class LineRead : uint8_t { Line, End, TooLong, Failed };

// The next line of `in` into `line` (without its newline), at most
// kMaxLineBytes of it.
LineRead read_line(std::istream& in, std::string& line) {
    line.clear();
    // The second argument stops the sentry from skipping white space. Otherwise blank lines and
    // leading blanks would vanish, and the line numbers in error messages would drift.
    std::istream::sentry sentry(in, true);
    if (!sentry)
        return in.bad() ? LineRead::Failed : LineRead::End;
    std::streambuf& buffer = *in.rdbuf();
    while (true) {
        const int c = buffer.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading straight from the buffer does not update the stream's state, so the end is
            // recorded by hand. The next call's sentry then fails and gives End.
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n')
            return LineRead::Line;
        // Tested before the character is added, so a line of exactly kMaxLineBytes passes if its
        // newline follows, and an endless line cannot fill the memory.
        if (line.size() == kMaxLineBytes)
            return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

} // namespace

base::Result<std::vector<uint8_t>> read_movie_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return base::Error{"cannot open the movie " + path, 0};
    std::vector<uint8_t> bytes;
    char chunk[64 * 1024];
    while (in) {
        // The last read usually falls short and ends the loop, but its bytes still count, so
        // gcount() decides how many to keep.
        in.read(chunk, sizeof chunk);
        const auto got = static_cast<std::size_t>(in.gcount());
        // Checked before the chunk is added, so the vector never grows past the limit. The shift
        // by 20 turns bytes into MiB for the message.
        if (bytes.size() + got > kMaxMovieBytes)
            return base::Error{"the movie " + path + " is larger than " +
                                   std::to_string(kMaxMovieBytes >> 20) + " MiB",
                               0};
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // Running into the end of the file also stops the loop, so only bad() tells a real read error
    // from a complete file.
    if (in.bad())
        return base::Error{"cannot read the movie " + path, 0};
    return bytes;
}

int Runner::run(std::istream& script, std::ostream& out, std::ostream& err) {
    // Errors the stage already holds before the first command are shown first, and not blamed on a
    // script line.
    report_script_errors(err);
    std::string line;
    // Blank lines and comments are counted too, so the number matches the line in the script.
    for (int number = 1;; ++number) {
        const LineRead read = read_line(script, line);
        if (read == LineRead::End)
            return 0;
        if (read != LineRead::Line) {
            // Flushed before writing to `err`, so that the answers given so far appear ahead of
            // the error when both streams go to the same place.
            out.flush();
            err << "error: " << number << ": "
                << (read == LineRead::TooLong
                        ? "the line is longer than " + std::to_string(kMaxLineBytes >> 20) + " MiB"
                        : std::string("the script cannot be read"))
                << '\n';
            return 1;
        }
        base::Status status = execute(line, out);
        // Comes before the status check, so that script errors raised by a failing command are
        // still printed.
        report_script_errors(err);
        if (status.is_error()) {
            out.flush();
            err << "error: " << number << ": " << status.error().reason << '\n';
            return 1;
        }
    }
}

} // namespace headless
