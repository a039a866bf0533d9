#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WireFixture.h"
#include "battle/host/InputEventCodec.h"
#include "battle/host/InputEvents.h"
#include "battle/host/WireForms.h"
#include "framework/net/FileForm.h"

using namespace BattleDll;

namespace {

// Gives every field of a command a distinct value that uses all of its width.
class Filler final : public InputFieldVisitor {
public:
    void Field(uint8_t& value) override { value = static_cast<uint8_t>(0xF0 + next++); }
    void Field(int32_t& value) override { value = -0x01020304 * ++next; }
    void Field(int64_t& value) override { value = -0x0102030405060708LL * ++next; }
    int next = 0;
};

// Collects every field as an int64 for comparison.
class Collector final : public InputFieldVisitor {
public:
    void Field(uint8_t& value) override { values.push_back(value); }
    void Field(int32_t& value) override { values.push_back(value); }
    void Field(int64_t& value) override { values.push_back(value); }
    std::vector<int64_t> values;
};

std::vector<int64_t> FieldsOf(IInputEvent& command) {
    Collector collector;
    command.VisitFields(collector);
    return collector.values;
}

std::vector<uint8_t> FileBytes(IInputEvent& command) {
    FileFormWriter writer;
    writer.Write(static_cast<uint16_t>(command.m_type));
    WriteInputEventBody(command, writer);
    return writer.Bytes();
}

TEST(InputEventsTest, FactoryMakesEveryKindWithZeroFieldsAndRefusesOtherIds) {
    for (int32_t id = 0; id < kInputEventCount; ++id) {
        auto command = CreateInputEvent(id);
        ASSERT_NE(command, nullptr) << id;
        EXPECT_EQ(command->m_type, id);
        EXPECT_EQ(command->BodySize(), InputEventBodySize(id));
        for (int64_t value : FieldsOf(*command)) EXPECT_EQ(value, 0) << id;
    }
    for (int32_t id : {22, -1, 65535}) EXPECT_EQ(CreateInputEvent(id), nullptr) << id;
}

TEST(InputEventsTest, WorkedExampleInBothForms) {
    InputEvent_Move move;
    move.m_EntityId = 7;
    move.m_x = 1000;
    move.m_z = -500;
    EXPECT_EQ(WireTest::Hex(WireTest::CommandWireBytes(move)), "00 01 00 00 00 07 00 00 03 E8 FF FF FE 0C");
    EXPECT_EQ(WireTest::Hex(FileBytes(move)), "01 00 07 00 00 00 E8 03 00 00 0C FE FF FF");

    InputEvent_UseJoystickSkill joystick;
    joystick.m_Slot = 2;
    joystick.m_EntityId = 7;
    joystick.m_x = 0;
    joystick.m_y = 1000;
    EXPECT_EQ(WireTest::Hex(WireTest::CommandWireBytes(joystick)),
              "00 0A 02 00 00 00 00 00 00 00 07 00 00 03 E8");
}

TEST(InputEventsTest, FieldOrderWidthsAndSignedness) {
    InputEvent_UseKeySkill key;
    key.m_EntityId = 7;
    key.m_TargetId = kNoTargetId;
    key.m_Slot = 255;
    EXPECT_EQ(WireTest::Hex(WireTest::CommandWireBytes(key)), "00 03 00 00 00 07 80 00 00 00 FF");
    EXPECT_EQ(WireTest::Hex(FileBytes(key)), "03 00 07 00 00 00 00 00 00 80 FF");

    InputEvent_Giveup giveup;
    giveup.m_Group = 1;
    giveup.m_PlayerId = -2;
    EXPECT_EQ(WireTest::Hex(WireTest::CommandWireBytes(giveup)), "00 0B 00 00 00 01 FF FF FF FF FF FF FF FE");
}

TEST(InputEventsTest, EveryCommandRoundTripsInBothForms) {
    for (int32_t id = 0; id < kInputEventCount; ++id) {
        auto original = CreateInputEvent(id);
        Filler filler;
        original->VisitFields(filler);

        const std::vector<uint8_t> wire = WireTest::CommandWireBytes(*original);
        ASSERT_EQ(wire.size(), 2u + original->BodySize()) << id;
        auto fromWire = WireTest::DecodeCommandBody(wire);
        ASSERT_NE(fromWire, nullptr) << id;
        EXPECT_EQ(FieldsOf(*fromWire), FieldsOf(*original)) << id;

        const std::vector<uint8_t> file = FileBytes(*original);
        FileFormReader reader(file);
        uint16_t type = 0;
        reader.Read(type);
        auto fromFile = CreateInputEvent(type);
        ReadInputEventBody(*fromFile, reader);
        EXPECT_TRUE(reader.Ok() && reader.IsReadEnd()) << id;
        EXPECT_EQ(FieldsOf(*fromFile), FieldsOf(*original)) << id;
    }
}

TEST(InputEventsTest, MalformedCommandBodiesAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"half a type", {0x00}},
        {"unknown type 22", {0x00, 0x16, 0, 0, 0, 7}},
        {"unknown type 65535", {0xFF, 0xFF}},
        {"move cut after its entity", {0x00, 0x01, 0, 0, 0, 7}},
        {"key skill without its slot", {0x00, 0x03, 0, 0, 0, 7, 0x80, 0, 0, 0}},
        {"give-up cut inside its player id", {0x00, 0x0B, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) EXPECT_EQ(WireTest::DecodeCommandBody(c.bytes), nullptr) << c.name;
}

}  // namespace
