#include "CompareTool.h"

#include "app/ProfileStore.h"

#include <sys/stat.h>

#include <filesystem>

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
    const std::string tool = CompareToolFromRunValue(GetProfileString("windiff", "Run"));
    if (tool.empty() || tool.front() == '/')
        return tool;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(tool, error);
    return error ? std::string() : absolute.string();
}
