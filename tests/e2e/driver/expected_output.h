#pragma once
// What the list must show after a command, computed by the program's own reports for the
// same field texts, and the comparison of the list's rows with it.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/driver/check_log.h"

using Rows = std::vector<std::string>;

// Loads the locus table once; call before the first expectation.
void PrepareExpectations();
Rows ExpectedCharacterisation(std::string_view textX, std::string_view textY,
                              std::string_view textZ);
Rows ExpectedReferenceTests();
Rows Joined(const Rows& first, const Rows& second);

// Checks that `actual` equals `expected`; on a difference names the first differing row.
bool CheckRows(CheckLog& log, std::string_view name, const Rows& actual, const Rows& expected);
// Waits until the list holds at least `count` rows (or `milliseconds` pass), lets it settle
// and returns all rows.
Rows WaitForRows(HWND list, size_t count, int milliseconds = 10000);
