#pragma once
// The request layer's sequence numbers as a framework data file ("htn.bin", account-relevant),
// stored as JSON {"httpNo":[{"no":12,"act":3},...]} (readers go by key; an absent or null
// "httpNo" reads as no numbers).

#include <cstdint>
#include <vector>

#include "data/tables/DataObject.h"

namespace Qel::Network {

struct HttpDataNoElement {
    int32_t no = 0;
    int32_t act = 0;

    bool operator==(const HttpDataNoElement&) const = default;
};

class HttpData_No : public Qel::Data::DataObject {
public:
    std::vector<HttpDataNoElement> httpNo;

    Relevant KindOfRelevant() const override { return Relevant::AccountRelevant; }
    std::string localFileName() const override { return "htn.bin"; }
    std::string ToJson() const override;
    // Error texts name keys only, never values.
    bool FromJson(std::string_view json, std::string& error) override;
    std::unique_ptr<DataObject> NewOfSameType() const override { return std::make_unique<HttpData_No>(); }
};

}  // namespace Qel::Network
