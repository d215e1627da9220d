#pragma once
// InputField: a one-line text input, state only (headless nothing is typed into it but what the
// code sets). SetText changes the text and, when it changed, tells the value listeners;
// SetTextWithoutNotify changes it silently; EndEdit tells the end-edit listeners with the text.
// `textComponent`, when set, shows the text.
//
// In documents: "interactable", "textComponent" and "text".

#include <string>
#include <string_view>

#include "engine/core/CallbackList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"

namespace km {

class Text;

class InputField : public Selectable {
public:
    Handle<Text> textComponent;
    std::string text;

    const std::string& GetText() const { return text; }
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    void EndEdit();
    CallbackList<const std::string&>& OnValueChanged() { return onValueChanged_; }
    CallbackList<const std::string&>& OnEndEdit() { return onEndEdit_; }

    void Start() override { Show(); }

private:
    void Show();
    CallbackList<const std::string&> onValueChanged_;
    CallbackList<const std::string&> onEndEdit_;
};

}  // namespace km
