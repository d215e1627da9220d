#pragma once
// The program's own exported types, as a static registration table of type names (the framework
// looks types up by namespace and by interface while it is set up).
//
// The table holds the framework's types; a subsystem adds its own with RegisterType at start-up
// (the reset puts the table back to the framework's types). `initialize` exposes the table as the
// exported-type list and `deInitialize` withdraws it; the scans answer none while it is
// withdrawn. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ExportedType {
    std::string name;                     // simple name, e.g. "PlayerProxy"
    std::string nameSpace;                // e.g. "Qel.Data"; empty for the global namespace
    std::vector<std::string> interfaces;  // interface names it implements
    std::string FullName() const { return nameSpace.empty() ? name : nameSpace + "." + name; }
};

class iocContainer {
public:
    static void initialize();
    static void deInitialize();
    // The exported types while initialised, else null.
    static const std::vector<ExportedType>* exportedType();

    // None when not initialised; else the types whose namespace is not empty and starts with
    // the prefix, in table order.
    static std::optional<std::vector<ExportedType>> ScanForAnnotatedClasses(std::string_view prefix);
    // None when not initialised; else the types that implement the interface, in table order.
    static std::optional<std::vector<ExportedType>> ScanForImplementClasses(std::string_view interfaceName);

    // Adds a type to the table (a type of the same full name is replaced).
    static void RegisterType(ExportedType type);
};
