// Slot names are generated from method signatures when the program is built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hotfix/HotFixSlot.h"

namespace SlotNameFixture {
// The methods of these types have no bodies. Only their signatures are used, inside decltype, so
// nothing needs to be defined or linked.
struct BinaryReader {};
struct CounterManager {
    void RemoveCounter(int64_t id);
};
struct DataSaver {
    BinaryReader* GetReader(int32_t id);
};
struct CallPlatform {
    static std::string callFunc(std::string methodName, std::string strData);
};
struct RenderAPI {
    static Variant CallGameDllFunction(const std::string& func, const VariantArray& data);
};
struct Shapes {
    int32_t Mixed(bool flag, float ratio, const std::vector<int32_t>& ids, double scale) const;
    std::vector<std::string> Names();
    static void Nothing();
    uint16_t Small(uint8_t a, int16_t b, uint32_t c);
};
}  // namespace SlotNameFixture

TM_HOTFIX_TYPE_NAME(SlotNameFixture::BinaryReader, "System.IO.BinaryReader");
TM_HOTFIX_TYPE_NAME(SlotNameFixture::CounterManager, "GameDll.CounterManager");
TM_HOTFIX_TYPE_NAME(SlotNameFixture::DataSaver, "GameDll.DataSaver");
TM_HOTFIX_TYPE_NAME(SlotNameFixture::CallPlatform, "ZEL.CallPlatform");
TM_HOTFIX_TYPE_NAME(SlotNameFixture::RenderAPI, "RenderAPI");
// Punctuation in a type name turns into underscores. The opening bracket gives one, the comma with
// its space gives one together, and the closing bracket gives one more, which then meets the two
// that separate owner from method. That is why three underscores stand before "Mixed".
TM_HOTFIX_TYPE_NAME(SlotNameFixture::Shapes, "GameDll.Generic<System.Int32, System.String>");

namespace {
using namespace SlotNameFixture;

// The method's name is a template argument next to its signature, so the whole slot name can be
// built as a constant.
template <class Owner, class Fn, HotFix::MethodLiteral Method>
constexpr std::string_view NameOf() {
    return HotFix::SlotNameFor<Owner, Fn, Method>.View();
}

// Fails the build, not just the test run, if the name cannot be formed at compile time or comes
// out differently.
static_assert(NameOf<CounterManager, decltype(&CounterManager::RemoveCounter), "RemoveCounter">() ==
              "__GameDll_CounterManager__RemoveCounter_System_Int64_System_Void__Delegate");

struct Case {
    std::string_view actual;
    std::string_view expected;
};

TEST(SlotNameTest, NamesFollowTheSignature) {
    // References and const leave no trace in a name, and neither does a static method. A vector is
    // written as its element type with _arr_ added, so std::vector<int32_t> gives
    // System_Int32_arr_, and VariantArray gives System_Object_arr_. A method without parameters
    // has only its return type after its name. Small covers the narrow and unsigned integers, each
    // of which keeps its own width and sign.
    const Case cases[] = {
        {NameOf<CounterManager, decltype(&CounterManager::RemoveCounter), "RemoveCounter">(),
         "__GameDll_CounterManager__RemoveCounter_System_Int64_System_Void__Delegate"},
        {NameOf<DataSaver, decltype(&DataSaver::GetReader), "GetReader">(),
         "__GameDll_DataSaver__GetReader_System_Int32_System_IO_BinaryReader__Delegate"},
        {NameOf<CallPlatform, decltype(&CallPlatform::callFunc), "callFunc">(),
         "__ZEL_CallPlatform__callFunc_System_String_System_String_System_String__Delegate"},
        {NameOf<RenderAPI, decltype(&RenderAPI::CallGameDllFunction), "CallGameDllFunction">(),
         "__RenderAPI__CallGameDllFunction_System_String_System_Object_arr__System_Object__Delegate"},
        {NameOf<Shapes, decltype(&Shapes::Mixed), "Mixed">(),
         "__GameDll_Generic_System_Int32_System_String___Mixed_System_Boolean_System_Single_System_Int32_arr_"
         "_"
         "System_Double_System_Int32__Delegate"},
        {NameOf<Shapes, decltype(&Shapes::Names), "Names">(),
         "__GameDll_Generic_System_Int32_System_String___Names_System_String_arr___Delegate"},
        {NameOf<Shapes, decltype(&Shapes::Nothing), "Nothing">(),
         "__GameDll_Generic_System_Int32_System_String___Nothing_System_Void__Delegate"},
        {NameOf<Shapes, decltype(&Shapes::Small), "Small">(),
         "__GameDll_Generic_System_Int32_System_String___Small_System_Byte_System_Int16_System_UInt32_System_"
         "UInt16__Delegate"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

}  // namespace
