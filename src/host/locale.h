// The character set the user's terminal and logs take.
#pragma once

namespace velmorix {

// True when the locale's character set is UTF-8: the first of LC_ALL,
// LC_CTYPE and LANG that is set names UTF-8 (or utf8) as its character set.
bool localeIsUtf8();

}  // namespace velmorix
