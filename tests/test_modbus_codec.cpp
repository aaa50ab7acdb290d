// SPDX-License-Identifier: GPL-3.0-or-later
// Request and reply frames, CRC-16/MODBUS.
#include "link/modbus_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Bitwise CRC-16/MODBUS, written independently of the table-driven one.
uint16_t ReferenceCrc(const uint8_t* p, size_t n) {
    // Starts from 0xFFFF and shifts right with the reflected polynomial 0xA001.
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc; // low byte is sent first
}

// Stands in for the transport: it keeps the last frame and the call count, and `connected` is what
// the send reports.
struct Sent {
    Bytes frame;
    int calls = 0;
    bool connected = true;
};

// Matches the codec's SendCallback shape; it copies `count` bytes from TxBuffer.
bool Capture(void* data, CModbus& codec, uint8_t count) {
    auto* sent = static_cast<Sent*>(data);
    sent->frame.assign(codec.TxBuffer, codec.TxBuffer + count);
    ++sent->calls;
    return sent->connected;
}

// Appends the reference CRC low byte first, as a frame carries it.
Bytes WithCrc(Bytes body) {
    const uint16_t crc = ReferenceCrc(body.data(), body.size());
    body.push_back(static_cast<uint8_t>(crc & 0xFF));
    body.push_back(static_cast<uint8_t>(crc >> 8));
    return body;
}

TEST(Crc16, KnownAnswer) {
    const Bytes digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // 0x4B37, sent as 37 4B: the result is first byte sent * 256 + second.
    EXPECT_EQ(CModbus::Crc16(digits.data(), digits.size()), 0x374B);
    // With no bytes the starting value comes back unchanged.
    EXPECT_EQ(CModbus::Crc16(nullptr, 0), 0xFFFF);
}

TEST(Crc16, MatchesBitwiseOnRandomFrames) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 129.
        Bytes frame(rng() % 130);
        for (auto& b : frame)
            b = static_cast<uint8_t>(rng());
        const uint16_t ref = ReferenceCrc(frame.data(), frame.size());
        const uint16_t table = CModbus::Crc16(frame.data(), frame.size());
        // Crc16 returns the two bytes swapped against the reference, so 0x4B37 from the reference
        // must equal 0x374B.
        ASSERT_EQ(table, static_cast<uint16_t>((ref & 0xFF) << 8 | ref >> 8)) << "round " << round;
    }
}

struct RequestCase {
    uint8_t slave, function;
    uint16_t address;
    uint8_t quantity;
    Bytes frame;
};

class SendRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(SendRequestTest, BuildsFrameAndCallsTransport) {
    const RequestCase& c = GetParam();
    CModbus codec;
    Sent sent;
    codec.SendCallback = Capture;
    codec.CallbackData = &sent;
    // A request is always 8 bytes: slave, function, address high and low, quantity high and low,
    // then the CRC; address 100 goes out as 00 64.
    EXPECT_TRUE(codec.SendRequest(c.slave, c.function, c.address, c.quantity));
    EXPECT_EQ(sent.calls, 1);
    EXPECT_EQ(codec.TxLength, 8);
    EXPECT_EQ(sent.frame, c.frame);
}

// The third case takes its CRC from the reference, and address 0xFFFF checks that the high byte
// survives.
INSTANTIATE_TEST_SUITE_P(
    Frames, SendRequestTest,
    ::testing::Values(RequestCase{1, 3, 0, 1, {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}},
                      RequestCase{10, 3, 100, 2, {0x0A, 0x03, 0x00, 0x64, 0x00, 0x02, 0x84, 0xAF}},
                      RequestCase{247, 4, 0xFFFF, 2,
                                  WithCrc({0xF7, 0x04, 0xFF, 0xFF, 0x00, 0x02})}));

TEST(SendRequest, ReturnsTransportResult) {
    CModbus codec;
    // With no SendCallback, SendRequest reports failure.
    EXPECT_FALSE(codec.SendRequest(1, 3, 0, 1)) << "no transport wired";
    Sent sent;
    sent.connected = false;
    codec.SendCallback = Capture;
    codec.CallbackData = &sent;
    // The frame is still handed over once, and the callback's false becomes the result.
    EXPECT_FALSE(codec.SendRequest(1, 3, 0, 1));
    EXPECT_EQ(sent.calls, 1);
}

// `result` is 0 for a good reply, the exception code for an exception reply, and -1 for a short
// frame or a bad CRC.
struct ParseCase {
    const char* label;
    Bytes stored;
    int result;
    Bytes data; // expected bytes at the start of the area
};

class ParseReplyTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseReplyTest, Result) {
    const ParseCase& c = GetParam();
    CModbus codec;
    codec.StoreReply(c.stored.data(), c.stored.size());
    uint8_t slave = 0xEE, function = 0xEE, count = 0xEE;
    uint8_t area[64];
    // The 0xEE and 0xAA fills show what the parse did not write.
    std::fill(std::begin(area), std::end(area), 0xAA);
    EXPECT_EQ(codec.ParseReply(slave, function, count, area, sizeof area), c.result) << c.label;
    EXPECT_EQ(codec.RxLength, 0) << "a parse always consumes the reply";
    EXPECT_EQ(Bytes(area, area + c.data.size()), c.data) << c.label;
}

// Function 0x83 is the exception form of 3 and returns code 2 with the area untouched; a
// mismatched slave still parses; a byte count of 0x40 copies only the two bytes present.
INSTANTIATE_TEST_SUITE_P(
    Frames, ParseReplyTest,
    ::testing::Values(
        ParseCase{"normal", {0x01, 0x03, 0x02, 0x00, 0x0A, 0x38, 0x43}, 0, {0x00, 0x0A}},
        ParseCase{"two registers", WithCrc({0x01, 0x04, 0x04, 0x11, 0x22, 0x33, 0x44}), 0,
                  {0x11, 0x22, 0x33, 0x44}},
        ParseCase{"exception", {0x01, 0x83, 0x02, 0xC0, 0xF1}, 2, {0xAA}},
        ParseCase{"four bytes", {0x01, 0x83, 0x02, 0xC0}, -1, {}},
        ParseCase{"last byte altered", {0x01, 0x03, 0x02, 0x00, 0x0A, 0x38, 0x44}, -1, {0xAA}},
        ParseCase{"other slave and function still valid",
                  WithCrc({0x07, 0x04, 0x02, 0xBE, 0xEF}), 0, {0xBE, 0xEF}},
        ParseCase{"byte count past the frame is cut", WithCrc({0x01, 0x03, 0x40, 0x12, 0x34}), 0,
                  {0x12, 0x34, 0xAA}}),
    [](const auto& info) {
        // Labels contain spaces, so every character that is not a letter or digit becomes '_' to
        // form a valid test name.
        std::string name = info.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(ParseReply, NothingStoredSinceLastParse) {
    CModbus codec;
    const Bytes reply = {0x01, 0x03, 0x02, 0x00, 0x0A, 0x38, 0x43};
    codec.StoreReply(reply.data(), reply.size());
    uint8_t s, f, n, area[64];
    EXPECT_EQ(codec.ParseReply(s, f, n, area, sizeof area), 0);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(f, 3);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(codec.RxBuffer[4], 0x0A) << "bytes stay for the frame monitor";
    // A parse resets RxLength but keeps the bytes, so parsing again without a new StoreReply gives
    // -1.
    EXPECT_EQ(codec.ParseReply(s, f, n, area, sizeof area), -1);
}

TEST(ParseReply, CopyStopsAtTheCallersArea) {
    Bytes body = {0x01, 0x03, 100};
    for (int i = 0; i < 100; ++i)
        body.push_back(static_cast<uint8_t>(i));
    const Bytes frame = WithCrc(body);
    CModbus codec;
    codec.StoreReply(frame.data(), frame.size());
    uint8_t s, f, n;
    uint8_t area[8 + 4];
    std::fill(std::begin(area), std::end(area), 0xAA);
    // Only 8 of the 12 bytes are offered; n still reports all 100 data bytes, while the copy stops
    // at 8.
    EXPECT_EQ(codec.ParseReply(s, f, n, area, 8), 0);
    EXPECT_EQ(n, 100);
    EXPECT_EQ(area[7], 7);
    EXPECT_EQ(area[8], 0xAA) << "nothing written past the area";
}

TEST(StoreReply, KeepsUpTo128AndCutsLongerTo127) {
    CModbus codec;
    Bytes block(129, 0x5A);
    codec.StoreReply(block.data(), 128);
    EXPECT_EQ(codec.RxLength, 128);
    codec.StoreReply(block.data(), 129);
    // More than 128 bytes are cut to 127, not to 128.
    EXPECT_EQ(codec.RxLength, 127);
    codec.StoreReply(block.data(), 100000);
    EXPECT_EQ(codec.RxLength, 127);
    // Storing zero bytes empties the reply.
    codec.StoreReply(block.data(), 0);
    EXPECT_EQ(codec.RxLength, 0);
}

TEST(Codec, RandomBlocksNeverEscapeTheirBuffers) {
    // Random blocks of every length, some with a valid CRC, parsed into a tight area.
    std::mt19937 rng(777);
    CModbus codec;
    for (int round = 0; round < 20000; ++round) {
        // Lengths up to 139 pass the 128-byte limit of StoreReply.
        Bytes block(rng() % 140);
        for (auto& b : block)
            b = static_cast<uint8_t>(rng());
        // Half of the blocks get a valid CRC in their last two bytes, so the paths behind the CRC
        // check run as well.
        if (block.size() >= 3 && rng() % 2)
            block = WithCrc(Bytes(block.begin(), block.end() - 2));
        codec.StoreReply(block.data(), block.size());
        uint8_t s, f, n;
        // An area of 0 to 7 bytes is smaller than most byte counts.
        std::vector<uint8_t> area(rng() % 8);
        const int r = codec.ParseReply(s, f, n, area.data(), area.size());
        // Any result stays between -1 and 255, and none of it may write outside the area.
        ASSERT_GE(r, -1);
        ASSERT_LE(r, 255);
    }
}

} // namespace
