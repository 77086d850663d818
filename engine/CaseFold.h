#pragma once

/// The case fold of one Unicode code point for wildcard matching: through upper case and back
/// to lower case, so that letters with two lower-case forms (final sigma) or an upper-case form
/// of their own (capital sharp s) meet. Independent of the process locale. The system's own
/// case tables are used (platform/linux and platform/windows), so the rare letters they differ
/// on fold as each system folds them.
char32_t FoldCase(char32_t c);
