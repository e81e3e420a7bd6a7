#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace gr {

// Reads the known keys of small configuration files. Keeps the first problem as "<file>: <pointer>: <what>"
// ("<file>: <what>" for the whole document); once failed, the typed reads do nothing. Absent keys keep
// their defaults.
class ConfigJsonReader {
public:
    using Json = nlohmann::json;

    explicit ConfigJsonReader(std::string_view file) : file(file) {}

    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }

    void Fail(const std::string& pointer, std::string_view what);

    // The document when it is a JSON object; otherwise fails with "expected JSON: syntax error" or
    // "expected an object" and gives a discarded value (check Failed()).
    Json ParseObject(std::string_view json);

    // Unknown keys are typos; "_" keys are comments.
    bool OnlyKeys(const Json& object, const std::string& pointer,
                  std::initializer_list<std::string_view> keys);

    // The member, or nullptr after failing with "missing, expected <expected>".
    const Json* Required(const Json& object, const std::string& pointer, const char* key,
                         std::string_view expected);

    void Bool(const Json& object, const std::string& pointer, const char* key, bool& out);
    // A finite number of at least 0.
    void Seconds(const Json& object, const std::string& pointer, const char* key, float& out);
    void String(const Json& object, const std::string& pointer, const char* key, std::string& out);
    // An array of non-empty strings.
    void Strings(const Json& object, const std::string& pointer, const char* key,
                 std::vector<std::string>& out);

private:
    std::string file;
    std::string error;
};

}  // namespace gr
