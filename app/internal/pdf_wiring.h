#pragma once

#include "features/pdf/pdf_export_body.h"
#include "features/pdf/pdf_export_sources.h"

// The PDF export's sources and document maker from the program's services.
namespace PdfWiring {
PdfExportSources sources();
// The manager's `generatePdf`.
PdfExportBody::Generate generate();
} // namespace PdfWiring
