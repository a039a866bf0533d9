/*
 * Tests access to fields and methods by type and member name through a registry filled at run
 * time. SetUp registers the members of Sample, and the tests reach them through a handle that
 * carries the object's address and its type name. Values travel as Variant and are converted on
 * the way in. Failed lookups and conversions are expected as std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/util/ClassPrivateTool.h"

namespace {

using Visibility = ClassPrivateTool::Visibility;
using MemberKind = ClassPrivateTool::MemberKind;

struct Sample {
    int32_t m_Count = 3;
    std::string m_Name = "sample";
    static inline float s_Scale = 1.5f;
};

class ClassPrivateToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClassPrivateTool::RegisterField("Test.Sample", "m_Count", Visibility::NonPublic, &Sample::m_Count);
        ClassPrivateTool::RegisterField("Test.Sample", "m_Name", Visibility::Public, &Sample::m_Name);
        ClassPrivateTool::Member scale;
        scale.kind = MemberKind::Field;
        scale.visibility = Visibility::NonPublic;
        scale.isStatic = true;
        // A static member has no object, so the pointer argument is ignored here and in the
        // setter.
        scale.get = [](void*) { return Variant(Sample::s_Scale); };
        scale.set = [](void*, const Variant& value) {
            // The checked conversion refuses a value of the wrong type before the assignment, so a
            // failed write leaves the field as it was.
            Sample::s_Scale = ClassPrivateTool::CheckedValue<float>(value);
        };
        ClassPrivateTool::Register("Test.Sample", "s_Scale", scale);
        ClassPrivateTool::Member twice;
        twice.kind = MemberKind::Method;
        twice.visibility = Visibility::NonPublic;
        twice.call = [](void* self, const VariantArray& parameters) {
            // The handle's pointer arrives without a type, so the cast is right only for objects
            // registered as "Test.Sample".
            return Variant(static_cast<Sample*>(self)->m_Count * parameters.at(0).AsInt());
        };
        ClassPrivateTool::Register("Test.Sample", "Times", twice);
        ClassPrivateTool::Register("Test.Sample", "Both", twice);
        // Registering the name a second time keeps both entries, which makes a call to "Both"
        // ambiguous.
        ClassPrivateTool::Register("Test.Sample", "Both", twice);
    }
    // The registry is static. Without clearing it, the next SetUp would add each member again and
    // make all the names ambiguous.
    void TearDown() override { ClassPrivateTool::ClearRegistry(); }

    Sample sample;
    // The handle borrows the address of sample and does not own it. Sample is declared first, so
    // it is constructed before the handle and destroyed after it.
    Variant handle = Variant(ObjectHandle::Borrow(&sample, "Test.Sample"));
};

TEST_F(ClassPrivateToolTest, ReadsWritesAndCallsByName) {
    EXPECT_EQ(ClassPrivateTool::GetPrivateField(handle, "m_Count").AsInt(), 3);
    // The 64-bit value is converted to the field's 32-bit type.
    ClassPrivateTool::SetPrivateField(handle, "m_Count", Variant(int64_t{7}));
    EXPECT_EQ(sample.m_Count, 7);
    EXPECT_EQ(ClassPrivateTool::GetField(handle, "m_Name").AsString(), "sample");
    ClassPrivateTool::SetField(handle, "m_Name", Variant("renamed"));
    EXPECT_EQ(sample.m_Name, "renamed");
    // The count was set to 7 above, so the call returns 7 * 2 = 14.
    EXPECT_EQ(ClassPrivateTool::CallPrivateMethod(handle, "Times", {Variant(int64_t{2})}).AsInt(), 14);
    EXPECT_DOUBLE_EQ(ClassPrivateTool::GetStaticPrivateField("Test.Sample", "s_Scale").AsDouble(), 1.5);
    ClassPrivateTool::SetStaticPrivateField("Test.Sample", "s_Scale", Variant(2.0));
    EXPECT_EQ(Sample::s_Scale, 2.0f);
}

TEST_F(ClassPrivateToolTest, FailuresAreRaisedAndChangeNothing) {
    // The field exists but is registered as NonPublic, and GetField looks only at public members.
    EXPECT_THROW(ClassPrivateTool::GetField(handle, "m_Count"), std::invalid_argument);
    EXPECT_THROW(ClassPrivateTool::GetPrivateField(handle, "missing"), std::invalid_argument);
    EXPECT_THROW(ClassPrivateTool::SetPrivateField(handle, "m_Count", Variant("text")),
                 std::invalid_argument);
    EXPECT_EQ(sample.m_Count, 3);
    EXPECT_THROW(ClassPrivateTool::CallPrivateMethod(handle, "Both", {Variant(int64_t{1})}),
                 std::invalid_argument);
    // An empty Variant holds no object and so no type name to look up.
    EXPECT_THROW(ClassPrivateTool::GetPrivateField(Variant{}, "m_Count"), std::invalid_argument);
    EXPECT_THROW(ClassPrivateTool::GetStaticPrivateField("Test.Other", "s_Scale"), std::invalid_argument);
}

}  // namespace
