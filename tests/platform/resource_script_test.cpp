/*
 * Checks the parser through its one result, which carries both the node tree and an error text,
 * and checks how resource names compare.
 */
#include "platform/resource_script.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceScriptTest, ReadsNestedBlocksAndQuotedWords)
{
    const ResourceScript script = ParseResourceScript("# menus\n"
                                                      "menu MENU1 {\n"
                                                      "    popup \"Time Period\" {\n"
                                                      "        item 101 \"  100 Draws\"\n"
                                                      "    }\n"
                                                      "    popup \"Help\" right {\n"
                                                      "        item 109 \"say \\\"hi\\\"\"\n"
                                                      "    }\n"
                                                      "}\n");
    // An empty error means the parse succeeded; the fatal asserts stop the test before the
    // indexing below could run past an empty list.
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.resources.size(), 1u);
    const ResourceNode& menu = script.resources[0];
    EXPECT_EQ(menu.kind, "menu");
    EXPECT_EQ(menu.Word(0), "MENU1");
    ASSERT_EQ(menu.children.size(), 2u);
    // Words count from 0 after the kind, and numbers share that index: in this item 101 is at 0
    // and its text at 1.
    EXPECT_EQ(menu.children[0].children[0].Number(0), 101);
    // Blanks inside quotes are kept.
    EXPECT_EQ(menu.children[0].children[0].Word(1), "  100 Draws");
    EXPECT_EQ(menu.children[1].Word(1), "right");
    EXPECT_EQ(menu.children[1].children[0].Word(1), "say \"hi\"");
}

TEST(ResourceScriptTest, NamesTheLineOfAFault)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines count from 1, and an unclosed quote or block is reported on the line that opens it.
    for (const Case& c : {Case{"menu A {\n  item 1 \"open\n}\n", "2: unclosed quote"},
                          Case{"menu A {\n", "1: block not closed"}, Case{"}\n", "1: \"}\" without a block"}})
        EXPECT_EQ(ParseResourceScript(c.text).error, c.error) << c.text;
}

TEST(ResourceScriptTest, NamesMatchWithoutRegardToCase)
{
    EXPECT_TRUE(SameResourceName("menu1", "MENU1"));
    EXPECT_TRUE(SameResourceName("DIALOG_5a", "DIALOG_5A"));
    // A shared prefix is not enough.
    EXPECT_FALSE(SameResourceName("MENU1", "MENU10"));
}

}  // namespace
