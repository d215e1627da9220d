#pragma once
// Dropdown: a drop-down list of text options, state only (no list is drawn headless). It holds
// the options and the chosen index; `captionText`, when set, shows the chosen option's text.
// SetValue clamps the index into the options (0 with none) and, when it changed, tells the
// listeners with the new index; SetValueWithoutNotify changes it silently. AddOptions appends,
// ClearOptions empties the list and the caption (the index stays, as typed values do until the
// next SetValue).
//
// In documents: "interactable", "captionText", "options" (list of texts) and "value".

#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"

namespace km {

class Text;

class Dropdown : public Selectable {
public:
    Handle<Text> captionText;
    std::vector<std::string> options;
    int value = 0;

    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // Shows the chosen option's text in captionText (empty when out of range).
    void RefreshShownValue();
    CallbackList<int>& OnValueChanged() { return onValueChanged_; }

    void Start() override { RefreshShownValue(); }

private:
    int Clamp(int index) const;
    CallbackList<int> onValueChanged_;
};

}  // namespace km
