// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The copyright and licence notice that both programs' --version prints
// below their name and version, as GNU programs do.

namespace romwire {

// Four lines, the last without its line end.
inline constexpr char LicenceNotice[] =
    "Copyright (C) 2026 The romwire authors\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.";

} // namespace romwire
