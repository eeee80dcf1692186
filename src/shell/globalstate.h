#pragma once
// The one global state object of the process, made by the start-up sequence:
// the settings folder found at start-up and the tips, read when first shown.

#include "tips.h"

#include <QString>

struct GlobalState {
    static GlobalState &instance();

    QString settingDirectory;
    Tips tips;
};
