#pragma once
// The one global state object of the process, made by the start-up sequence.

#include "document/myglobalinstance.h"

class GlobalState {
public:
    static MyGlobalInstance &instance();
};
