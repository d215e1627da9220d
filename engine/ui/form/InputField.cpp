/*
 * Stores a text and shows it in the linked component before listeners run, so a listener finds
 * both already up to date.
 */
#include "engine/ui/form/InputField.h"

#include "engine/ui/Text.h"

namespace km {

void InputField::SetText(std::string_view value) {
    if (text == value) return;
    text = value;
    Show();
    onValueChanged_.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    text = value;
    Show();
}

void InputField::EndEdit() {
    onEndEdit_.Invoke(text);
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->SetText(text);
}

}  // namespace km
