// The catalogue this build has: its hand-built games, its enabled family entries and the families that
// remote games may use. The program hands it to the container.
#pragma once

#include "core/providers/catalog_assembly.h"

namespace tavlorin {

// The sources of this build's catalogue.
CatalogSources defaultCatalogSources();

// Starts making the built-in family modules on a pool thread, so the first registry (wanted by the first
// frame) finds them made. Safe to call any number of times, and from any thread.
void prepareDefaultCatalog();

} // namespace tavlorin
