#pragma once

#include <exception>

// Hands an error that a use case turned into its network-error answer to the application's
// handler of uncaught errors on the next turn of the event loop, so it is recorded while the
// screen shows its dialog. Nothing is thrown into the event loop.
void reportOnNextTurn(std::exception_ptr error);
