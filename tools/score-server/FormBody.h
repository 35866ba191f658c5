#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace scoreserver {

// The decoded fields of an application/x-www-form-urlencoded body.
class FormBody {
public:
    // None when the body is not a form (a bad percent escape, a field given twice); `error` says
    // which.
    static std::optional<FormBody> Parse(std::string_view body, std::string* error);

    const std::string* Find(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> fields_;
};

}  // namespace scoreserver
