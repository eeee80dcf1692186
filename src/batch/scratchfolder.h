#pragma once
// The process's private folder for scratch files (links to photos, warm-up
// copies carrying a photo's metadata): readable by its user only, removed
// when the process exits, and swept at the next start when a process was
// killed before it could remove its own. Thread-safe.

#include <QString>

// The folder, made on first use (when the folders of processes that are gone
// are swept); empty when it cannot be made.
QString privateScratchFolder();
