#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

/// The parts joined into one string. Used instead of chains of operator+ on strings: at -O3,
/// GCC 12 inlines those into memcpy calls it then wrongly warns about (-Wrestrict).
inline std::string JoinText(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts)
        size += part.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts)
        text.append(part);
    return text;
}
