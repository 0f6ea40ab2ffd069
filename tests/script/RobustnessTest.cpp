// Damaged scripts: every one-character edit of the game's scripts either
// compiles or gives one well-formed error whose line and column agree with
// its byte offset. Nothing crashes and no error points past the text.

#include "script/Compile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kScripts[] = {
    "stop(); p = 0; p1 = 0;",
    "Mouse.hide();\n_root.attachMovie(\"cursor1\", \"cursor\", 1);\nstartDrag(\"cursor\", true, 0, "
    "50, 550, 380);\n",
    "num = p + p1;\nif (num == col) {\n    gotoAndStop(80);\n} else {\n    gotoAndPlay(78);\n}\n",
    ("if (!(col > 0) || col > 100) {\n    col = \"wrong number\";\n}\n/* two tests */\n"
     "if (col > 0 && !(col > 100)) {\n    nextFrame();\n}\n"),
    "stop();\nk = col / 3;\nif (p > k && p < 2 * k) {\n    result = \"нормально, чувак...\"; // "
    "okay\n}\n",
};

// Line and column of a byte offset, counted independently of the lexer:
// lines end at '\n', columns count UTF-8 sequences once.
std::string line_and_column(const std::string& source, std::size_t offset) {
    uint32_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(source[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

void expect_well_formed(const std::string& source) {
    auto result = script::compile(source, "edit.as");
    if (!result.is_error())
        return;
    const base::Error& e = result.error();
    ASSERT_LE(e.offset, source.size()) << source;
    const std::string prefix = "edit.as:" + line_and_column(source, e.offset) + ": ";
    EXPECT_EQ(e.reason.substr(0, prefix.size()), prefix) << "source:\n" << source;
    EXPECT_GT(e.reason.size(), prefix.size()) << "no message";
}

TEST(ScriptRobustness, OneCharacterEditsNeverCrashAndPointAtTheFault) {
    const std::string inserts = "(){};,.=!\"'/*\\\n#0a";
    for (const char* text : kScripts) {
        const std::string source = text;
        for (std::size_t at = 0; at <= source.size(); ++at) {
            if (at < source.size())
                expect_well_formed(source.substr(0, at) + source.substr(at + 1));
            for (char c : inserts)
                expect_well_formed(source.substr(0, at) + c + source.substr(at));
            expect_well_formed(source.substr(0, at)); // cut short
        }
    }
}

} // namespace
