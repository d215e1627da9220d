/*
 * Keeps a chosen index and a caption in step with a list of texts: changes made through these
 * methods end in RefreshShownValue.
 */
#include "engine/ui/form/Dropdown.h"

#include <algorithm>

#include "engine/ui/Text.h"

namespace km {

int Dropdown::Clamp(int index) const {
    // std::clamp needs an upper bound that is not below the lower one, and an empty list would
    // give -1.
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    options.insert(options.end(), texts.begin(), texts.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    const int v = Clamp(index);
    // Compared after clamping: at index 2 of three options, SetValue(9) becomes 2 and notifies
    // nobody.
    if (v == value) return;
    value = v;
    RefreshShownValue();
    onValueChanged_.Invoke(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = Clamp(index);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.Get();
    if (!caption) return;
    const bool inRange = value >= 0 && value < static_cast<int>(options.size());
    caption->SetText(inRange ? options[static_cast<size_t>(value)] : std::string());
}

}  // namespace km
