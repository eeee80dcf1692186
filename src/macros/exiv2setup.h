#pragma once
// One-time set-up of exiv2 for every reader in the process: the XMP toolkit
// is initialised before threads share it, and exiv2's messages about damaged
// metadata go to the "orlisk.exiv2" logging category (at info level, off by
// default) instead of the terminal.

void initializeExiv2();
