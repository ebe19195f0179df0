#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

struct QuoteCase {
    const wchar_t* commandLine;
    const wchar_t* path;
};

TEST(CommandLine, OuterQuoteRunsAreRemoved) {
    const QuoteCase cases[] = {
        {LR"("C:\My Documents\report.pdf")", LR"(C:\My Documents\report.pdf)"},
        {LR"(""name"")", L"name"},
        {LR"("a"b.pdf")", LR"(a"b.pdf)"},            // inner quotes stay
        {LR"(C:\plain path.txt)", LR"(C:\plain path.txt)"},
        {LR"( "x.pdf" )", LR"( "x.pdf" )"},          // white space outside the quotes keeps them
        {LR"(""")", L""},
        {L"", L""},
    };
    for (const QuoteCase& c : cases)
        EXPECT_EQ(app::DocumentPathFromCommandLine(c.commandLine), c.path) << c.commandLine;
}

TEST(CommandLine, TrimLeavesOnlyTheInnerText) {
    EXPECT_EQ(app::TrimWhitespace(L" \t C:\\a b.pdf \r\n"), L"C:\\a b.pdf");
    EXPECT_EQ(app::TrimWhitespace(L" \t \n"), L"");
    // A quoted path with white space outside the quotes still begins with a quote.
    EXPECT_EQ(app::TrimWhitespace(app::DocumentPathFromCommandLine(LR"( "x.pdf" )")), LR"("x.pdf")");
}

}  // namespace
