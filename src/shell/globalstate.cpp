/*
 * Hands out one function-local static, constructed on the first call.
 */
#include "globalstate.h"

MyGlobalInstance &GlobalState::instance()
{
    static MyGlobalInstance state;
    return state;
}
