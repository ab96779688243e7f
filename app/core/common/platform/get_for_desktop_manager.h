#pragma once

// The invitation to the desktop version, shown on mobile builds only; it has no behaviour on the desktop and
// exists so that shared code can take it from the service locator.
class GetForDesktopManager
{ };
