#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Appends `text` as a JSON string (with its quotes). Control characters (C0 and C1) are
/// written as escapes, so the text is safe on a terminal; a byte that is not part of
/// well-formed UTF-8 becomes U+FFFD. Returns false when such a byte was replaced.
bool AppendJsonString(std::string_view text, std::string& out);

/// Writes one JSON object into a text, member by member: `{"a":1,"b":"x"}`.
class CJsonObject {
public:
    /// Starts the object at the end of `out` (not owned; must outlive this object).
    explicit CJsonObject(std::string& out);
    /// A string member; returns false when bytes of `value` had to be replaced (AppendJsonString).
    bool String(std::string_view key, std::string_view value);
    /// An unsigned number member.
    void Number(std::string_view key, std::uint64_t value);
    /// A member whose value is null.
    void Null(std::string_view key);
    /// A member whose value is JSON text made elsewhere (an array of objects, say).
    void Raw(std::string_view key, std::string_view json);
    /// Ends the object with "}".
    void Close();

private:
    void Key(std::string_view key);

    std::string& out;
    bool first = true;
};
