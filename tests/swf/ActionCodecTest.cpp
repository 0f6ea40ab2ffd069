/*
 * Checks the action reader and writer against each other and against bytes written out by hand.
 * One test sends a list of varied records through both and back, one fixes the exact bytes of a
 * short list, and one makes sure that records with unknown codes survive unchanged. The last feeds
 * broken lists to the reader and compares the position each error reports.
 */
#include "swf/Read.h"
#include "swf/Write.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using swf::Action;
using swf::ActionCode;
using swf::PushValue;
namespace ap = swf::action_payload;

// The values are picked to reach different encodings: constants 7 and 300 need a one-byte and a
// two-byte index, and GotoFrame2 appears with and without its bias. Codes from 0x80 up are
// followed by a length and a payload, lower ones stand alone, hence an unknown code of each sort.
swf::ActionList every_kind() {
    return {
        Action::simple(ActionCode::Stop),
        Action::simple(ActionCode::GetVariable),
        {ActionCode::Push,
         ap::Push{{PushValue::string("cell2"), PushValue::float32(1.5f), PushValue::null(),
                   PushValue::undefined(), PushValue::reg(3), PushValue::boolean(true),
                   PushValue::float64(-0.1), PushValue::int32(-70000), PushValue::constant(7),
                   PushValue::constant(300), PushValue::string("")}}},
        {ActionCode::ConstantPool, ap::ConstantPool{{"p", "p1", "_root"}}},
        {ActionCode::Jump, ap::Branch{-12}},
        {ActionCode::If, ap::Branch{300}},
        {ActionCode::GotoFrame, ap::Frame{76}},
        {ActionCode::GotoFrame2, ap::GotoFrame2{true, std::nullopt}},
        {ActionCode::GotoFrame2, ap::GotoFrame2{false, 2}},
        {ActionCode::GetURL, ap::GetUrl{"http://example.org/", "_blank"}},
        {ActionCode::StoreRegister, ap::Register{2}},
        {ActionCode::WaitForFrame, ap::WaitForFrame{10, 3}},
        {ActionCode::WaitForFrame2, ap::SkipCount{4}},
        {ActionCode::SetTarget, ap::Text{"cell2"}},
        {ActionCode::GoToLabel, ap::Text{"start"}},
        {ActionCode::GetURL2, ap::Byte{0x40}},
        {ActionCode::DefineFunction, ap::Raw{{'f', 0, 0, 0, 2, 0}}},
        {ActionCode::DefineFunction2, ap::Raw{{1, 2, 3}}},
        {ActionCode::With, ap::Raw{{4, 0}}},
        {ActionCode::Try, ap::Raw{}},
        {ActionCode::Call, ap::None{}},
        {static_cast<ActionCode>(0xC5), ap::Raw{{9, 8, 7}}}, // unknown long code
        {static_cast<ActionCode>(0x7E), ap::None{}},         // unknown short code
    };
}

TEST(SwfActions, EveryKindRoundTrips) {
    auto actions = every_kind();
    Bytes bytes = swf::write_actions(actions);
    auto back = swf::read_actions(bytes);
    ASSERT_FALSE(back.is_error()) << back.error().describe();
    EXPECT_EQ(back.value(), actions);
    // Writing the list that was read must give the same bytes again, which also catches a
    // difference that the comparison of actions would not see.
    EXPECT_EQ(swf::write_actions(back.value()), bytes);

    // The end flag belongs to no action, so the sizes of the records alone come out one byte short
    // of the written list.
    std::size_t total = 1; // the end flag
    for (const auto& a : actions)
        total += swf::encoded_size(a);
    EXPECT_EQ(total, bytes.size());
}

TEST(SwfActions, BytesFollowThePublishedLayout) {
    swf::ActionList actions{
        {ActionCode::Push, ap::Push{{PushValue::string("cell2"), PushValue::int32(0)}}},
        Action::simple(ActionCode::GetVariable),
        {ActionCode::If, ap::Branch{12}},
        {ActionCode::GotoFrame2, ap::GotoFrame2{true, std::nullopt}},
        {ActionCode::GotoFrame2, ap::GotoFrame2{false, 0x0102}},
        {ActionCode::GotoFrame, ap::Frame{78}},
        {ActionCode::Push, ap::Push{{PushValue::float64(1.0)}}},
        {ActionCode::Call, ap::None{}},
    };
    // The first Push has length 12: a type byte, "cell2" and its zero make 7, and a type byte with
    // a four-byte integer makes 5. The second GotoFrame2 has flags 2 for the bias alone, then
    // 0x0102 with its low byte first. Call has a length field even though it is empty, and the
    // final zero is the end flag.
    const Bytes expected{
        0x96, 0x0C, 0x00, 0x00, 'c',  'e',  'l',  'l',  '2',  0x00, 0x07, 0x00, 0x00,
        0x00, 0x00, 0x1C, 0x9D, 0x02, 0x00, 0x0C, 0x00, 0x9F, 0x01, 0x00, 0x01, 0x9F,
        0x03, 0x00, 0x02, 0x02, 0x01, 0x81, 0x02, 0x00, 78,   0x00, 0x96, 0x09, 0x00,
        0x06, 0x00, 0x00, 0xF0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x9E, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(swf::write_actions(actions), expected);
    // One byte of code, two of length and 12 of payload; GetVariable below is a bare code.
    EXPECT_EQ(swf::encoded_size(actions[0]), 15u);
    EXPECT_EQ(swf::encoded_size(actions[1]), 1u);
}

TEST(SwfActions, UnknownCodesKeepTheirBytes) {
    // 0x7E takes one byte, 0xC5 is followed by the length 2 and two payload bytes, and the last
    // zero ends the list.
    const Bytes bytes{0x7E, 0xC5, 0x02, 0x00, 0xAA, 0xBB, 0x00};
    auto back = swf::read_actions(bytes);
    ASSERT_FALSE(back.is_error()) << back.error().describe();
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ(static_cast<int>((*back)[0].code), 0x7E);
    EXPECT_TRUE(std::holds_alternative<ap::None>((*back)[0].payload));
    EXPECT_EQ(std::get<ap::Raw>((*back)[1].payload).bytes, (Bytes{0xAA, 0xBB}));
    EXPECT_EQ(swf::write_actions(*back), bytes);
}

TEST(SwfActions, MalformedListsFailAtTheFaultyByte) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t offset; // base offset 1000 is added
    };
    // An offset marks where reading could not go on. The cut Push has its payload in bytes 3 to 5,
    // and its string, starting at 4, meets no zero there. A Jump of length 1 fails at its operand,
    // byte 3, while an If of length 3 reads two bytes and stops at the spare one, byte 5. The
    // constant pool claims 65535 strings with one byte left, and is refused at 5, right after the
    // count.
    const Case cases[] = {
        {"Push length cuts its string", {0x96, 0x03, 0x00, 0x00, 'a', 'b', 'c', 0x00, 0x00}, 4},
        {"Jump length 1", {0x99, 0x01, 0x00, 0x05, 0x00}, 3},
        {"If length 3", {0x9D, 0x03, 0x00, 0x05, 0x00, 0x00, 0x00}, 5},
        {"GotoFrame length 3", {0x81, 0x03, 0x00, 0x05, 0x00, 0x00, 0x00}, 5},
        {"record length past the list", {0x96, 0x10, 0x00, 0x07, 0x00}, 0},
        {"length field cut", {0x06, 0x96, 0x01}, 2},
        {"no end flag", {0x06, 0x07}, 2},
        {"bytes after the end flag", {0x06, 0x00, 0x07}, 2},
        {"unknown Push type", {0x96, 0x02, 0x00, 0x0A, 0x00, 0x00}, 3},
        {"Call with a payload", {0x9E, 0x01, 0x00, 0x05, 0x00}, 3},
        {"GotoFrame2 bias cut", {0x9F, 0x02, 0x00, 0x02, 0x01, 0x00}, 4},
        {"constant pool count too large", {0x88, 0x03, 0x00, 0xFF, 0xFF, 0x00, 0x00}, 5},
        {"empty list", {}, 0},
    };
    for (const auto& c : cases) {
        // The second argument is the position of the list's first byte, so an error at byte 4 must
        // be reported as 1004.
        auto result = swf::read_actions(c.bytes, 1000);
        ASSERT_TRUE(result.is_error()) << c.what;
        EXPECT_EQ(result.error().offset, 1000 + c.offset)
            << c.what << ": " << result.error().reason;
        EXPECT_FALSE(result.error().reason.empty());
    }
}

} // namespace
