/*
 * Fills the local calendar fields with localtime_r and the offset from tm_gmtoff.
 */
#include "report/platform/LocalTime.h"

bool ToLocalTime(std::time_t time, LocalTime& local) {
    if (localtime_r(&time, &local.fields) == nullptr)
        return false;
    local.offsetSeconds = local.fields.tm_gmtoff;
    return true;
}
