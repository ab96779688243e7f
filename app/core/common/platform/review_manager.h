#pragma once

// The store review prompt of mobile builds; it has no behaviour on the desktop and exists so
// that shared code can take it from the service locator.
class ReviewManager
{ };
