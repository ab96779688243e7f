/*
 * Registers a BerlinZone environment with GoogleTest during static initialisation; GoogleTest owns
 * and deletes it.
 */
#include "support/timer_fixture.h"

[[maybe_unused]] static ::testing::Environment *const berlin =
    ::testing::AddGlobalTestEnvironment(new BerlinZone);
