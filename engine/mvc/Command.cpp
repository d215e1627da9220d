/*
 * Fills the sub-command list on the first Execute, then runs the factories in order, skipping
 * empty ones and null results.
 */
#include "engine/mvc/Command.h"

namespace km {

void MacroCommand::Execute(const Notification& notification) {
    if (!initialized_) {
        initialized_ = true;
        InitializeMacroCommand();
    }
    for (auto& factory : subCommands_) {
        if (!factory) continue;
        if (auto command = factory()) command->Execute(notification);
    }
}

}  // namespace km
