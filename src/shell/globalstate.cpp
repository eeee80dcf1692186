/*
 * Builds the shared state on first use and returns that object.
 */
#include "globalstate.h"

GlobalState &GlobalState::instance()
{
    static GlobalState state;
    return state;
}
