/*
 * Reads the integer at the start of a text in one forward pass, clamping instead of overflowing.
 */
#include "settings/LeadingInt.h"

#include <algorithm>
#include <climits>

int ParseLeadingInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Accumulated up to one past INT_MAX, which is -INT_MIN: enough for both limits.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    // Clamping at each digit keeps the product small however many digits follow; "2147483648" ends
    // as 2147483647, and with a minus sign as -2147483648.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    return static_cast<int>(negative ? -value : std::min(value, kLimit - 1));
}
