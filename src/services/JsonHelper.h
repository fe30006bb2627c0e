#pragma once
// Reads a bare JSON array ("[\"a\", \"b\"]"). The text is parsed as it stands, never pasted into
// a wrapper document, so a crafted value cannot add keys; anything but an array of T throws.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> array;
    };

    template <class T>
    static std::vector<T> FromJson(std::string_view json) {
        nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_array()) throw std::runtime_error("not a JSON list");
        Wrapper<T> wrapper;
        for (const auto& item : parsed) {
            if (!IsA<T>(item)) throw std::runtime_error("a JSON list entry of the wrong kind");
            wrapper.array.push_back(item.get<T>());
        }
        return wrapper.array;
    }

private:
    template <class T>
    static bool IsA(const nlohmann::json& item) {
        if constexpr (std::is_same_v<T, std::string>) return item.is_string();
        else if constexpr (std::is_same_v<T, bool>) return item.is_boolean();
        else if constexpr (std::is_arithmetic_v<T>) return item.is_number();
        else return true;
    }
};

}  // namespace services
