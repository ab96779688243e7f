#pragma once

// Content shared to the app by other mobile apps; it has no behaviour on the desktop and exists so
// that shared code can take it from the service locator.
class ShareIntentManager
{ };
