/*
 * Turns a stored command line into something that can be executed without a shell.
 * SplitCommandLine breaks the text into words, FindProgram resolves the first word to an
 * executable file, and ExpandFileArguments puts the two paths into the words that follow. The
 * three share no state; a caller passes the result of one to the next. Failure is reported by
 * value: no word list for malformed text, an empty string for a program that was not found.
 */
#include "CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Inside double quotes a backslash escapes only these.
bool IsEscapableInDoubleQuotes(char c) {
    return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n';
}

// Appends the text of the double-quoted part opening at `i` to `word` and leaves `i` at its
// closing quote; false when it is not closed.
bool AppendDoubleQuoted(std::string_view text, std::size_t& i, std::string& word) {
    // The caller's loop steps past the closing quote, so `i` must stop on it and not after it.
    for (++i; i < text.size(); ++i) {
        if (text[i] == '"')
            return true;
        const bool escape =
            text[i] == '\\' && i + 1 < text.size() && IsEscapableInDoubleQuotes(text[i + 1]);
        if (escape)
            ++i;
        // An escaped line break adds nothing, while a plain one inside the quotes is kept. In
        // "a\n" (backslash, letter n) nothing is escaped, so both characters stay.
        if (!escape || text[i] != '\n')
            word += text[i];
    }
    return false;
}

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    // The regular-file test is needed because folders usually pass X_OK too.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // Avoids a doubled slash: "/" and "ls" give "/ls".
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

// Empty when `path` is relative and the current folder is not known.
std::string Absolute(const std::string& path, const std::string& currentFolder) {
    if (!path.empty() && path.front() == '/')
        return path;
    return currentFolder.empty() ? std::string() : JoinPath(currentFolder, path);
}

} // namespace

std::optional<std::vector<std::string>> SplitCommandLine(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false; // also true for a word that is only "" so far
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsBlank(c)) {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word.
            word.clear();
            inWord = false;
            continue;
        }
        // Tested before inWord is set, so joined lines neither start nor end a word: "ab",
        // backslash, line break, "cd" gives "abcd".
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i; // a backslash before a line break joins the lines
            continue;
        }
        // Set before the quotes are read, so that '' yields an empty word instead of vanishing.
        inWord = true;
        if (c == '\\') {
            if (++i == text.size())
                return std::nullopt;
            word += text[i];
        } else if (c == '\'') {
            const std::size_t end = text.find('\'', i + 1);
            if (end == std::string_view::npos)
                return std::nullopt;
            word.append(text.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '"') {
            if (!AppendDoubleQuoted(text, i, word))
                return std::nullopt;
        } else {
            word += c;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::string FindProgram(const std::string& word, std::string_view searchPath,
                        const std::string& currentFolder) {
    if (word.empty())
        return std::string();
    if (word.find('/') != std::string::npos) {
        const std::string path = Absolute(word, currentFolder);
        return !path.empty() && IsExecutableFile(path) ? path : std::string();
    }
    // "/bin::/opt" is cut at begin 0, 5 and 6 into "/bin", "" and "/opt". An empty search path
    // still makes one pass, with an empty entry.
    for (std::size_t begin = 0;;) {
        const std::size_t colon = searchPath.find(':', begin);
        const std::string_view folder =
            searchPath.substr(begin, colon == std::string_view::npos ? colon : colon - begin);
        const std::string dir =
            folder.empty() ? currentFolder : Absolute(std::string(folder), currentFolder);
        // `dir` is empty when the entry depends on an unknown current folder; such an entry is
        // skipped.
        if (!dir.empty() && IsExecutableFile(JoinPath(dir, word)))
            return JoinPath(dir, word);
        if (colon == std::string_view::npos)
            return std::string();
        begin = colon + 1;
    }
}

std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& words,
                                             const std::string& left, const std::string& right) {
    std::vector<std::string> arguments;
    arguments.reserve(words.size() + 2);
    bool substituted = false;
    for (const std::string& word : words) {
        std::string argument;
        // Each word is scanned once and inserted text is not scanned again, so a path that
        // contains "%2" stays intact.
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char next = i + 1 < word.size() ? word[i + 1] : '\0';
            if (word[i] != '%' || (next != '1' && next != '2' && next != '%')) {
                argument += word[i];
                continue;
            }
            argument += next == '1' ? left : next == '2' ? right : std::string("%");
            // "%%" does not count as a substitution: the lone word "%%1" becomes "%1", and both
            // paths are still appended.
            substituted = substituted || next != '%';
            ++i;
        }
        arguments.push_back(std::move(argument));
    }
    if (!substituted) {
        arguments.push_back(left);
        arguments.push_back(right);
    }
    return arguments;
}
