#pragma once

#include <cstddef>

// The question before opening many items at once, shared by both windows.

/// "Открыть" and "Открыть содержащую объект папку" on more items than this ask first.
inline constexpr std::size_t kOpenWithoutAsking = 10;

/// "объект", "объекта" or "объектов" (UTF-8), as the number `count` asks in Russian.
inline const char* ObjectsWord(std::size_t count) {
    const std::size_t lastTwo = count % 100;
    const std::size_t last = count % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return "объектов";
    if (last == 1)
        return "объект";
    if (last >= 2 && last <= 4)
        return "объекта";
    return "объектов";
}
