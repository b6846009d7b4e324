#pragma once
// A value of the progress store: a number or a text, as the store's column type gave it back.

#include <string>
#include <variant>

namespace app {

class DbValue {
  public:
    DbValue(double number) : value_(number) {}
    DbValue(int number) : value_(static_cast<double>(number)) {}
    DbValue(std::string text) : value_(std::move(text)) {}
    DbValue(const char* text) : value_(std::string(text)) {}

    bool isNumber() const { return std::holds_alternative<double>(value_); }
    bool isText() const { return !isNumber(); }
    /// The number; 0 for a text (callers check isNumber() where a text would be wrong).
    double asNumber() const { return isNumber() ? std::get<double>(value_) : 0.0; }
    /// The text; "" for a number.
    const std::string& asText() const {
        static const std::string none;
        return isText() ? std::get<std::string>(value_) : none;
    }

    bool operator==(const DbValue&) const = default;

  private:
    std::variant<double, std::string> value_;
};

}  // namespace app
