/*
 * Tests the text listing of a movie, mostly through the built swf-dump program. A test writes a
 * movie file into the build directory, runs the tool on it and compares the exit status and the
 * captured output with the expected text. The last test calls the action formatter directly, with
 * no file or process involved.
 */
#include "Samples.h"

#include "swf/Dump.h"
#include "swf/Write.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

struct ToolRun {
    // Stays -1 when the pipe cannot be opened, and is -1 too when the tool did not exit normally,
    // so it cannot be taken for an exit code.
    int status = -1;
    std::string output; // stdout and stderr
};

std::string build_dir() {
    // The environment comes first, so a run can be pointed at another build tree without compiling
    // again; then the compiled-in path, then the working directory.
    if (const char* dir = std::getenv("DAVIZO_BUILD_DIR"))
        return dir;
#ifdef DAVIZO_BUILD_DIR
    return DAVIZO_BUILD_DIR;
#else
    return ".";
#endif
}

ToolRun run_dump(const std::string& file) {
    // popen captures only standard output, so the shell folds the error stream into it; the error
    // test depends on that. The quotes keep a path with spaces in one argument.
    std::string command = build_dir() + "/bin/swf-dump '" + file + "' 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    // Reads until the tool closes its end, so it cannot stall on a full pipe. A read may return
    // less than the buffer holds, so only n bytes are appended.
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
        run.output.append(buf.data(), n);
    int status = pclose(pipe);
    // pclose waits for the process and returns a wait status, which holds an exit code only if the
    // process ended by exiting.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Closed when the function returns, so the bytes are written out before the tool opens the
    // file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

swf::Movie small_movie() {
    std::vector<swf::Tag> tags;
    // Tags keep the order in which sample_tags() gives them, not that of the names below, and the
    // order checks in the listing test rely on this. They make up frame 1; the label added
    // afterwards falls into frame 2.
    for (const auto& sample : swf_test::sample_tags())
        if (sample.name == "SetBackgroundColor" || sample.name == "DefineShape" ||
            sample.name == "DefineText" || sample.name == "DefineEditText with every option" ||
            sample.name == "DefineButton2" || sample.name == "DoAction" ||
            sample.name == "DefineSprite")
            tags.push_back(sample.tag);
    tags.push_back(swf::Tag{swf::ShowFrame{}});
    tags.push_back(swf::Tag{swf::FrameLabel{"prompt"}});
    tags.push_back(swf::Tag{swf::ShowFrame{}});
    return swf_test::movie_with(tags);
}

TEST(SwfDump, ToolListsHeaderTagsAndActions) {
    std::string path = build_dir() + "/swf_dump_test.swf";
    auto bytes = swf::write_movie(small_movie());
    write_file(path, bytes);
    ToolRun run = run_dump(path);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& out = run.output;
    // Each entry only has to occur somewhere in the output. Leading spaces and line breaks pin the
    // indentation and the start of a line, and an entry that spans several lines also fixes their
    // order.
    const char* expected_lines[] = {
        "FWS version 6, file length ",
        "frame size 550 x 400 px",
        "frame rate 20 fps",
        "frame count 1",
        "\nframe 1\n",
        "  SetBackgroundColor #6699CC\n",
        "  DefineShape id 5 bounds x -10..10 y -5..5 px\n",
        "    fill 1 solid #FF9900\n",
        "    line 1 width 1 px #333333\n",
        "    style move (-10, 5) fill1 1 line 1\n",
        "    curve (-0.5, 1) (0.15, -15)\n",
        "    record font 10 height 20 px color #000000 y 17.8 px\n",
        "      glyph 3 advance 15.55 px\n",
        "    flags word-wrap multiline read-only no-select border html\n",
        "    variable \"_root.p\"\n",
        "    on conditions 0x0008 (release)\n",
        "      Push \"_root\", \"p\"\n",
        "    Push \"cell2\", 0\n    GetVariable\n    If +12\n    GotoFrame2 play\n",
        ("  DefineSprite id 41, 2 frames\n    frame 1\n      PlaceObject2 depth 7\n        "
         "character 15\n"
         "        matrix -1.8387603759765625 0 0 -1.8387603759765625 50 -1\n"),
        "    frame 2\n      FrameLabel \"end\"\n",
        "\nframe 2\n  FrameLabel \"prompt\"\n  ShowFrame\n",
    };
    for (const char* line : expected_lines)
        EXPECT_NE(out.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << out;
    // Ties the printed length to the number of bytes really written, which the header line above
    // leaves open.
    EXPECT_NE(out.find("file length " + std::to_string(bytes.size()) + " bytes"),
              std::string::npos);
    // Listed in the order stored: the shape before the text, the sprite before the label.
    EXPECT_LT(out.find("DefineShape id 5"), out.find("DefineText id 36"));
    EXPECT_LT(out.find("DefineSprite id 41"), out.find("FrameLabel \"prompt\""));
}

TEST(SwfDump, ToolReportsAReadErrorWithItsOffset) {
    std::string path = build_dir() + "/swf_dump_bad.swf";
    auto bytes = swf::write_movie(small_movie());
    bytes.push_back(0xAA); // trailing byte; the length field no longer matches
    write_file(path, bytes);
    ToolRun run = run_dump(path);
    EXPECT_EQ(run.status, 1);
    // The length field still holds the size before the extra byte, hence size() - 1. It follows
    // the three signature letters and the version byte, so the error is at byte 4.
    EXPECT_EQ(run.output, "swf-dump: " + path + ": header file length " +
                              std::to_string(bytes.size() - 1) + " does not match the " +
                              std::to_string(bytes.size()) + " bytes of the file (at byte 4)\n");

    ToolRun missing = run_dump(build_dir() + "/no_such_movie.swf");
    EXPECT_EQ(missing.status, 1);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the rest of the message free.
    EXPECT_EQ(missing.output.rfind("swf-dump: ", 0), 0u);
}

TEST(SwfDump, ActionsReadAsWritten) {
    namespace ap = swf::action_payload;
    using swf::ActionCode;
    struct Case {
        swf::Action action;
        const char* text;
    };
    // The text keeps apart values that would otherwise look alike: a double 3 prints as 3.0 and a
    // float 0.5 as 0.5f, while register 1 and constant 2 become r1 and c2. A quote inside a string
    // is escaped. Raw payloads show their byte count and then the bytes in hex.
    const Case cases[] = {
        {{ActionCode::Push, ap::Push{{swf::PushValue::string("a\"b"), swf::PushValue::float64(3),
                                      swf::PushValue::float32(0.5f), swf::PushValue::boolean(false),
                                      swf::PushValue::reg(1), swf::PushValue::constant(2),
                                      swf::PushValue::null(), swf::PushValue::undefined()}}},
         "Push \"a\\\"b\", 3.0, 0.5f, false, r1, c2, null, undefined"},
        {{ActionCode::Jump, ap::Branch{-7}}, "Jump -7"},
        {{ActionCode::GotoFrame2, ap::GotoFrame2{false, 3}}, "GotoFrame2 stop bias 3"},
        {{ActionCode::GotoFrame, ap::Frame{77}}, "GotoFrame 77"},
        {{ActionCode::GetURL2, ap::Byte{0x40}}, "GetURL2 0x40"},
        {{ActionCode::ConstantPool, ap::ConstantPool{{"x", "y"}}}, "ConstantPool \"x\", \"y\""},
        {{ActionCode::DefineFunction, ap::Raw{{0x66, 0x00}}}, "DefineFunction 2 bytes 66 00"},
        {{static_cast<ActionCode>(0x7E), ap::None{}}, "unknown 0x7E"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(swf::format_action(c.action), c.text);
}

} // namespace
