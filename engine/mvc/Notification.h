#pragma once
// A framework notification: a name (short lower-case word), an optional body of any type and an
// optional type text.

#include <any>
#include <string>
#include <utility>

namespace km {

class Notification {
public:
    explicit Notification(std::string name, std::any body = {}, std::string type = {})
        : name_(std::move(name)), body_(std::move(body)), type_(std::move(type)) {}

    const std::string& GetName() const { return name_; }
    const std::any& GetBody() const { return body_; }
    const std::string& GetType() const { return type_; }
    void SetBody(std::any body) { body_ = std::move(body); }
    void SetType(std::string type) { type_ = std::move(type); }

    // The body as a T, or null when the body is empty or holds another type.
    template <class T>
    const T* BodyAs() const {
        return std::any_cast<T>(&body_);
    }

private:
    std::string name_;
    std::any body_;
    std::string type_;
};

}  // namespace km
