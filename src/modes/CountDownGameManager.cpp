#include "modes/CountDownGameManager.h"

#include <utility>

void CountDownGameManager::AddTimeChange(std::function<void(float)> listener) {
    if (!listener) return;
    if (!onTimeChange) {
        onTimeChange = std::move(listener);
        return;
    }
    onTimeChange = [first = std::move(onTimeChange), next = std::move(listener)](float secondsLeft) {
        first(secondsLeft);
        next(secondsLeft);
    };
}
