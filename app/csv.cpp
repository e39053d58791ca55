/*
 * Builds the field in two steps: the formula guard is prepended first, so the quoting test sees
 * the apostrophe rather than the text's own first character, and only then is the result wrapped
 * in quotes.
 */
#include "app/csv.h"

namespace voltaris {

std::string CsvField(std::string_view text) {
    std::string field;
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        field.push_back('\'');
    field.append(text);
    const bool quoted = field.find_first_of(",\"\r\n") != std::string::npos ||
                        (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quoted) return field;
    std::string out = "\"";
    for (const char c : field) {
        // The text a"b comes out as "a""b".
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

}  // namespace voltaris
