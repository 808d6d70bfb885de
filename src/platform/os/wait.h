#pragma once

namespace os {

// Waits that long while the window system keeps running: events are dispatched meanwhile.
void waitKeepingEvents(int milliseconds);

} // namespace os
