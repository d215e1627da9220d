// The state-only form widgets: the drop-down list's options, chosen index and caption, and the
// text input's text with its listeners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/form/Dropdown.h"
#include "engine/ui/form/InputField.h"
#include "support/EngineTest.h"

namespace km {
namespace {

// Uses the plain engine fixture, since these widgets keep their state without a canvas or a
// layout.
class FormTest : public test::EngineTest {};

TEST_F(FormTest, TheDropdownClampsItsIndexShowsItsCaptionAndTellsOnlyChanges) {
    Text* caption = GameObject::Create("caption")->AddComponent<Text>();
    Dropdown* d = GameObject::Create("list")->AddComponent<Dropdown>();
    d->captionText = caption->GetHandleAs<Text>();
    std::vector<int> told;
    d->OnValueChanged().Add([&](int i) { told.push_back(i); });
    // Adding options refreshes the caption for index 0 but calls no listener, which is why the
    // list checked below holds just the 2.
    d->AddOptions({"a", "b", "c"});
    EXPECT_EQ(caption->GetText(), "a");
    d->SetValue(2);
    d->SetValue(2);  // no change, no call
    d->SetValue(9);  // clamped to the last: still 2
    EXPECT_EQ(told, std::vector<int>{2});
    EXPECT_EQ(caption->GetText(), "c");
    // A negative index is clamped to 0, and the listener count stays at one.
    d->SetValueWithoutNotify(-3);
    EXPECT_EQ(d->value, 0);
    EXPECT_EQ(told.size(), 1u);
    d->ClearOptions();
    EXPECT_EQ(caption->GetText(), "");
    // With an empty list the upper bound would be -1; the index must stay at 0 instead.
    d->SetValue(4);
    EXPECT_EQ(d->value, 0) << "no options: 0";
}

TEST_F(FormTest, TheInputFieldShowsItsTextAndTellsChangesAndTheEndOfAnEdit) {
    Text* shown = GameObject::Create("shown")->AddComponent<Text>();
    InputField* f = GameObject::Create("field")->AddComponent<InputField>();
    f->textComponent = shown->GetHandleAs<Text>();
    std::vector<std::string> changed, ended;
    f->OnValueChanged().Add([&](const std::string& t) { changed.push_back(t); });
    f->OnEndEdit().Add([&](const std::string& t) { ended.push_back(t); });
    f->SetText("2|5");
    // Setting the same text again is no change, so the listener hears of it once.
    f->SetText("2|5");
    f->SetTextWithoutNotify("7");
    // Ending the edit passes on the current text, including one that was set silently.
    f->EndEdit();
    EXPECT_EQ(changed, std::vector<std::string>{"2|5"});
    EXPECT_EQ(ended, std::vector<std::string>{"7"});
    // The silent setter skips the listeners but still updates the shown text.
    EXPECT_EQ(shown->GetText(), "7");
    EXPECT_EQ(f->GetText(), "7");
}

}  // namespace
}  // namespace km
