#pragma once

#include "features/pdf/pdf_export_body.h"
#include "features/pdf/pdf_export_sources.h"

// The PDF export's sources and document maker from the registrations.
namespace PdfWiring {
PdfExportSources sources();
// The registered manager's `generatePdf`, or none without a manager.
PdfExportBody::Generate generate();
} // namespace PdfWiring
