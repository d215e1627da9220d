#pragma once
// The base of a request's data record. generatePara() is the record's public fields as JSON;
// a record with fields writes them with the engine's JSON writer:
//
//   struct LoginParam : BaseRequestParam {
//       std::string name;
//       template <class V> void Fields(V& v) { v("name", name); }
//       std::string generatePara() const override { return km::json::Write(*this); }
//   };

#include <string>

namespace Qel::Network {

class BaseRequestParam {
public:
    virtual ~BaseRequestParam() = default;
    // The base has no fields.
    virtual std::string generatePara() const { return "{}"; }
};

}  // namespace Qel::Network
