#pragma once

// Installs the row records and mappers of every stored kind into ObjectRowMappings. It runs when
// the library loads; calling it again installs the same mappings again.
void installRowMappings();
