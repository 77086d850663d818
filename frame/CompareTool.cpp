#include "CompareTool.h"

#include "app/ProfileStore.h"

#include <sys/stat.h>

std::string CompareToolFromRunValue(const std::string& runValue)
{
    std::string tool = runValue;
    const std::size_t space = tool.find(' ');
    if (space != std::string::npos && space != 0)
        tool.resize(space);
    struct stat info {};
    if (tool.empty() || ::stat(tool.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::string();
    return tool;
}

std::string ReadCompareTool()
{
    return CompareToolFromRunValue(GetProfileString("windiff", "Run"));
}
