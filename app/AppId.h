#pragma once
// The application identifier of config.json names the data folder, so it must be a plain
// reverse-domain name ("com.studio.game"): dot-separated parts of letters, digits, '_' and
// '-'. Anything else ("../x", "a/b", "") could put the data folder outside the data tree.

#include <string_view>

bool IsAppId(std::string_view id);
