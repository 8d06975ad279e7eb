#pragma once
// The wait cursor while the program is blocked, e.g. while a save waits for
// another seat's lock (platform::Database::setLockWaitHook).
namespace platform {

// Shows the wait cursor from now until the event loop runs again, i.e. until
// the blocking work is over. Only on the thread of the windows; elsewhere
// it does nothing.
void showBusyCursorUntilIdle();

}  // namespace platform
