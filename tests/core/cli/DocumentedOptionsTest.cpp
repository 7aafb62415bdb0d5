// SPDX-License-Identifier: GPL-3.0-or-later
// Every option of q5's option table is named in the man page and in the manual, so an
// option added to the table cannot stay unknown to the two documents users read.
#include "cli/OptionTable.h"
#include "tests/core/TableRows.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// roff writes a minus sign as "\-"; as plain text the page says "-".
std::string WithoutRoffEscapes(std::string page)
{
    for (std::size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) page.erase(at, 1);
    return page;
}

bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }

// The option as a word of its own: "-j" is not found in "-jobs", "--trace" not in "--trace-last".
bool NamesOption(const std::string& text, const std::string& option)
{
    for (std::size_t at = text.find(option); at != std::string::npos; at = text.find(option, at + 1)) {
        const std::size_t end = at + option.size();
        if ((at == 0 || !IsNamePart(text[at - 1])) && (end == text.size() || !IsNamePart(text[end]))) return true;
    }
    return false;
}

TEST(DocumentedOptions, EveryOptionIsInTheManPageAndTheManual)
{
    const std::string manPage = WithoutRoffEscapes(ReadFile(Q5_MAN_PAGE));
    const std::string manual = ReadFile(Q5_MANUAL);
    ASSERT_FALSE(manPage.empty()) << Q5_MAN_PAGE;
    ASSERT_FALSE(manual.empty()) << Q5_MANUAL;
    std::set<std::string> options;
    for (const CommandRow& command : Commands())
        for (const OptionGroup* group : command.Groups)
            for (const OptionRow& row : group->Rows) options.insert(row.Name);
    ASSERT_GT(options.size(), 20u);  // the table was read

    TableRows checked;
    for (const std::string& option : options)
        checked.Row(option, [&] {
            EXPECT_TRUE(NamesOption(manPage, option)) << "not in " << Q5_MAN_PAGE;
            EXPECT_TRUE(NamesOption(manual, option)) << "not in " << Q5_MANUAL;
        });
}

}  // namespace
