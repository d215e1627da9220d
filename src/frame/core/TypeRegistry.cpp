/*
 * Keeps a list of type descriptions in one resettable registry and answers queries on it by
 * namespace prefix or interface name. A flag in the same registry gates the queries but not
 * RegisterType, so types can be added before or after initialize and stay in the table through
 * deInitialize.
 */
#include "frame/core/TypeRegistry.h"

#include "engine/core/Resettable.h"

namespace {

std::vector<ExportedType> FrameworkTypes() {
    return {
        {"Core", "QelCore", {}},
        {"DeviceFSM", "Qel.FSM", {}},
        {"GamePlayFSM", "Qel.FSM", {}},
        {"DataCore", "Qel.Data", {}},
        {"PlayerProxy", "Qel.Data", {"IModelNetwork"}},
        {"OrvexFacade", "", {"IFacade"}},
        {"StartupCommand", "", {"ICommand"}},
        {"ReadCfgCommand", "", {"ICommand"}},
        {"DeviceStateCommand", "", {"ICommand", "IDeviceState"}},
        {"MediatorPlug", "", {"IMediatorPlug"}},
        {"MonoAsyncTask", "", {}},
        {"AsyncTask", "", {}},
    };
}

struct Registry {
    std::vector<ExportedType> table = FrameworkTypes();
    bool initialized = false;
};

Registry& R() {
    static km::Resettable<Registry> r("iocContainer", km::ResetLayer::Game);
    return *r;
}

}  // namespace

void iocContainer::initialize() {
    R().initialized = true;
}

void iocContainer::deInitialize() {
    R().initialized = false;
}

const std::vector<ExportedType>* iocContainer::exportedType() {
    // This points at the live table, so a later RegisterType may change or move the elements
    // behind it; the scans return copies instead.
    return R().initialized ? &R().table : nullptr;
}

std::optional<std::vector<ExportedType>> iocContainer::ScanForAnnotatedClasses(std::string_view prefix) {
    if (!R().initialized) return std::nullopt;
    std::vector<ExportedType> out;
    // An empty prefix matches every string, so global types need their own test. The match is on
    // text, not whole components: "Qel.D" finds "Qel.Data".
    for (const auto& t : R().table)
        if (!t.nameSpace.empty() && std::string_view(t.nameSpace).starts_with(prefix)) out.push_back(t);
    return out;
}

std::optional<std::vector<ExportedType>> iocContainer::ScanForImplementClasses(
    std::string_view interfaceName) {
    if (!R().initialized) return std::nullopt;
    std::vector<ExportedType> out;
    for (const auto& t : R().table)
        for (const auto& i : t.interfaces)
            if (i == interfaceName) {
                out.push_back(t);
                // A type that lists the interface twice is still returned once.
                break;
            }
    return out;
}

void iocContainer::RegisterType(ExportedType type) {
    auto& table = R().table;
    for (auto& t : table)
        if (t.FullName() == type.FullName()) {
            // Replacing in place keeps the entry's position, and so the order of scan results.
            t = std::move(type);
            return;
        }
    table.push_back(std::move(type));
}
