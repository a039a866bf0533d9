/*
 * Checks the filling of numbered {n} placeholders and the errors logged for faulty patterns: a
 * table compares text and error count under a fresh log capture per row, and a separate test calls
 * one faulty pattern twice.
 */
#include <gtest/gtest.h>

#include "app/util/TextTemplate.h"
#include "platform/core/Debug.h"

using Engine::LogCapture;
using Engine::LogLevel;
using GameDll::FormatTextTemplate;

namespace {

struct TemplateCase {
    const char* pattern;
    std::vector<std::string> parameters;
    const char* text;
    // Error lines for the whole call, not per fault: "{2}{3}" without parameters has two unfilled
    // placeholders and still counts 1.
    int errors;
};

class TextTemplateTable : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TextTemplateTable, Substitutes) {
    const auto& c = GetParam();
    LogCapture capture;
    EXPECT_EQ(FormatTextTemplate(c.pattern, c.parameters), c.text);
    EXPECT_EQ(static_cast<int>(capture.Texts(LogLevel::Error).size()), c.errors);
}

// Unfilled parts stay in the text unchanged, and inserted text is not scanned again: "{0}" filled
// with "{1}" gives "{1}" without an error.
INSTANTIATE_TEST_SUITE_P(Table, TextTemplateTable,
                         ::testing::Values(TemplateCase{"{0} FPS", {"58"}, "58 FPS", 0},
                                           TemplateCase{"{1}-{0}-{1}", {"a", "b"}, "b-a-b", 0},
                                           TemplateCase{"{{0}} is {0}", {"x"}, "{0} is x", 0},
                                           TemplateCase{"no braces", {}, "no braces", 0},
                                           TemplateCase{"{0} and {2}", {"a"}, "a and {2}", 1},
                                           TemplateCase{"{2}{3}", {}, "{2}{3}", 1},
                                           TemplateCase{"%s %d {x}", {"a"}, "%s %d {x}", 1},
                                           TemplateCase{"end {", {}, "end {", 1},
                                           TemplateCase{"a}b", {}, "a}b", 1},
                                           TemplateCase{"{0}", {"{1}"}, "{1}", 0}));

}  // namespace

// The two calls differ in their parameters, so the single report goes by the pattern alone.
TEST(TextTemplate, AFaultyTemplateIsReportedOnce) {
    LogCapture capture;
    EXPECT_EQ(FormatTextTemplate("once {5}", {}), "once {5}");
    EXPECT_EQ(FormatTextTemplate("once {5}", {"a"}), "once {5}");
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}
