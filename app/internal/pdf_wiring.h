#pragma once

#include "features/pdf/pdf_export_body.h"
#include "features/pdf/pdf_export_sources.h"

class ServiceLocator;

// The PDF export's sources and document maker from the program's services.
namespace PdfWiring {
PdfExportSources sources();
// The `generatePdf` of the program's manager in `locator`.
PdfExportBody::Generate generate(ServiceLocator &locator);
} // namespace PdfWiring
