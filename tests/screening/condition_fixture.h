#pragma once
// The template-dialog workspace with the condition dialog's texts as shipped (section 212 of
// Echines.txt, written into the test's program directory in GBK).
#include <gtest/gtest.h>

#include <string>

#include "core/file_util.h"
#include "screening/condition_catalogue.h"
#include "screening/template_dialogs_fixture.h"
#include "session/workspace_texts.h"

namespace wex::test {

class ConditionTest : public TemplateDialogsTest {
  protected:
    ConditionTest() {
        const auto source = ReadWholeFile(std::string(WEX_DIST_FILES) + "/Echines.txt");
        EXPECT_TRUE(source.has_value());
        dir.WriteGbk("Echines.txt", source.value_or(""));
        EXPECT_TRUE(LoadTextSection(ws, kConditionTextSection));
        EXPECT_EQ(ws.texts.Dialog(cond_text::kDefaultName), "用户自定义选股条件");
    }
};

}  // namespace wex::test
