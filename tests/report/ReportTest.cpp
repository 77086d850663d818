// The pieces of the record formats: quoting for terminals and JSON strings.

#include "report/JsonText.h"
#include "report/TerminalQuote.h"

#include <gtest/gtest.h>

namespace {

struct QuoteCase {
    const char* path;
    const char* quoted;
};

TEST(TerminalQuote, ControlBytesAreQuotedAsAShellReadsThem) {
    const QuoteCase cases[] = {
        {"/a/plain name.txt", "/a/plain name.txt"}, // spaces alone need nothing
        {"/a/кириллица", "/a/кириллица"},
        {"/a/back\\slash \"dq\"", "/a/back\\slash \"dq\""},
        {"/a/n\nl", "'/a/n'$'\\n''l'"},
        {"\nlead", "$'\\n''lead'"},
        {"trail\n", "'trail'$'\\n'"},
        {"/a/esc\x1b[31mred", "'/a/esc'$'\\033''[31mred'"},
        {"t\tr\rb\bd\x7f", "'t'$'\\t''r'$'\\r''b'$'\\b''d'$'\\177'"},
        {"two\n\n", "'two'$'\\n\\n'"},
        {"c1\xc2\x9b", "'c1'$'\\302\\233'"},   // a C1 control encoded in UTF-8
        {"bad\xff\xfe", "'bad'$'\\377\\376'"}, // bytes that are no UTF-8
        {"cut\xd0", "'cut'$'\\320'"},          // a sequence cut short
        {"Don't", "'Don'\\''t'"},              // a quote makes the rest unambiguous
        {"'", "\\'"},
    };
    for (const QuoteCase& c : cases) {
        std::string out;
        AppendTerminalQuoted(c.path, out);
        EXPECT_EQ(out, c.quoted) << c.path;
        EXPECT_EQ(NeedsTerminalQuoting(c.path), out != c.path) << c.path;
    }
}

TEST(JsonText, StringsEscapeControlsAndReplaceBadBytes) {
    const QuoteCase cases[] = {
        {"plain", "\"plain\""},
        {"q\"b\\", "\"q\\\"b\\\\\""},
        {"n\nt\tr\r", "\"n\\nt\\tr\\r\""},
        {"esc\x1b\x7f", "\"esc\\u001b\\u007f\""},
        {"c1\xc2\x9b", "\"c1\\u009b\""},
        {"я€😀", "\"я€😀\""},
        {"bad\xff", "\"bad\xef\xbf\xbd\""},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""}, // a surrogate is no UTF-8
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},                 // nor an overlong form
    };
    for (const QuoteCase& c : cases) {
        std::string out;
        const bool exact = AppendJsonString(c.path, out);
        EXPECT_EQ(out, c.quoted) << c.path;
        EXPECT_EQ(exact, out.find("\xef\xbf\xbd") == std::string::npos) << c.path;
    }
}

} // namespace
